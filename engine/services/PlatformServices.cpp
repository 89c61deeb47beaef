/*
 * Holds the process-wide service objects, each built on its first Get() and alive until exit. Most
 * calls just set flags or counters. Opening an address takes more steps: it is checked, passed to
 * the backend or logged, and only then recorded.
 */
#include "engine/services/PlatformServices.h"

#include <algorithm>
#include <cctype>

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

bool RatingPrompt::ShowAlert() {
    // A negative answer keeps blocking alerts until Reset(), which also drops the presenter.
    if (!m_presenter || m_declined) return false;
    m_presenter->ShowRatingAlert();
    return true;
}

void RatingPrompt::Answer(RatingAnswer answer) {
    ++m_answers[static_cast<int>(answer)];
    if (answer == RatingAnswer::Negative) m_declined = true;
    // Indexed by the enum's value like m_answers, so the order must follow RatingAnswer: Neutral
    // is 1, giving "later".
    static constexpr const char* kNames[] = {"rate now", "later", "never"};
    Log::Info(std::string("RatingPrompt - the player answered \"") + kNames[static_cast<int>(answer)] +
              "\" (no store on this platform)");
}

UrlOpener& UrlOpener::Get() {
    static UrlOpener u;
    return u;
}

bool UrlOpener::IsWebAddress(std::string_view url) {
    if (url.size() > 2048) return false;
    // Eight characters cover the longer scheme, and substr simply returns less for a shorter
    // address.
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t rest = 0;
    if (lower.starts_with("https://")) rest = 8;
    else if (lower.starts_with("http://")) rest = 7;
    else return false;
    // Some host must follow; a bare scheme or a path from nowhere is no address.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F;
    });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Error("UrlOpener - not a web address, nothing is opened");
        return false;
    }
    std::string address(url);
    if (m_backend) {
        // A backend failure returns before the push below, so opened() never lists an address the
        // browser refused.
        if (!m_backend(address)) {
            Log::Error("UrlOpener - the browser could not be started for " + address);
            return false;
        }
    } else {
        Log::Info("UrlOpener - no browser on this platform: " + address);
    }
    m_opened.push_back(std::move(address));
    return true;
}

}  // namespace engine
