#include "engine/services/PlatformServices.h"

#include "engine/core/Log.h"

namespace engine {

Analytics& Analytics::Get() {
    static Analytics a;
    return a;
}

void Analytics::Initialize() {
    if (!m_initialized) Log::Info("Analytics - local stand-in initialised, nothing is sent");
    m_initialized = true;
}

SocialSdk& SocialSdk::Get() {
    static SocialSdk s;
    return s;
}

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
    m_initialized = true;
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() { ++m_activations; }

RatingPrompt& RatingPrompt::Get() {
    static RatingPrompt r;
    return r;
}

}  // namespace engine
