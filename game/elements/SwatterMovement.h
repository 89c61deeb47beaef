#pragma once
// Slaps a swatter over its pivot: the pivot starts lying at -90 degrees about its local z axis;
// after each pause it turns by 180 degrees, one way and then back the other way, forever.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/elements/TrapMover.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class SwatterMovement : public engine::Component, public TrapMover {
public:
    engine::Ref<engine::GameObject> m_swatterTransformPivot;
    float m_swipeDuration = 0.4f;
    float m_timeBetweenSwipes = 1.0f;
    engine::Ease m_swipeEasing = engine::Ease::InQuad;
    float m_startDelay = 0.0f;
    engine::Tween m_slapTween;

    // A swipe one way and back, each followed by its rest.
    float motionPeriod() const override { return 2.0f * (m_swipeDuration + m_timeBetweenSwipes); }
    float startDelay() const override { return m_startDelay; }
    // Swings started so far (the one running included).
    int swipeCount() const { return m_swipes; }

    void Start() override;
    void OnDestroy() override;

private:
    void Swipe(float degrees);
    engine::Routine DelayedFirstSwipe();

    int m_swipes = 0;
};

}  // namespace Quillo
