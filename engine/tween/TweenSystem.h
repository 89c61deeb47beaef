#pragma once
// Runs the World's TweenManager in the frame loop, after Update and the routines, on
// Time::deltaTime (scaled) and Time::unscaledDeltaTime (real). The Tweens:: shortcuts add it to
// the World the first time they are used there.
#include "engine/core/System.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class TweenSystem : public EngineSystem {
public:
    void AfterUpdate() override;
    TweenManager& manager() { return m_manager; }

private:
    TweenManager m_manager;
};

}  // namespace engine
