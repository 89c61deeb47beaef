/*
 * Start lays the pivot down and calls Swipe, at once or after a delay. Each Swipe waits, turns the
 * pivot and on completion calls itself with the opposite angle, so the motion is a chain of single
 * tweens, not a loop. m_slapTween holds the current link, which OnDestroy kills to end the chain.
 */
#include "game/elements/SwatterMovement.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Quillo {

void SwatterMovement::Start() {
    engine::GameObject* pivot = m_swatterTransformPivot.get();
    if (!pivot) {
        engine::Log::Error("SwatterMovement - " + gameObject()->name() + " has no pivot to swing");
        return;
    }
    pivot->transform()->SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    if (m_startDelay != 0.0f) {
        StartCoroutine(DelayedFirstSwipe());
    } else {
        Swipe(180.0f);
    }
}

engine::Routine SwatterMovement::DelayedFirstSwipe() {
    co_await engine::WaitForSeconds(m_startDelay);
    Swipe(180.0f);
}

void SwatterMovement::Swipe(float degrees) {
    engine::GameObject* pivot = m_swatterTransformPivot.get();
    if (!pivot) return;
    engine::Transform* t = pivot->transform();
    // Counted before the tween's delay, so a swipe still waiting is included.
    ++m_swipes;
    // Half a turn is tweened as an angle: as a rotation its direction would be ambiguous.
    const glm::quat rest = t->localRotation();
    // The value is an offset from rest, hence the getter's 0: +180 from here, then -180 from
    // there, ends at the start.
    m_slapTween = engine::Tweens::To([] { return 0.0f; },
                                     [t, rest](float v) {
                                         t->SetLocalRotation(rest * engine::Quat::AngleAxis(v, engine::Vec3::forward));
                                     },
                                     degrees, m_swipeDuration)
                      .SetDelay(m_timeBetweenSwipes)
                      .SetEase(m_swipeEasing)
                      .SetTarget(pivot)
                      .OnComplete([this, degrees] { Swipe(-degrees); });
}

void SwatterMovement::OnDestroy() {
    m_slapTween.Kill();
}

}  // namespace Quillo
