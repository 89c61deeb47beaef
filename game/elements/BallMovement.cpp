/*
 * Turns the object endlessly with a looping tween that Start creates and OnDestroy kills. The
 * tween drives m_angle, and the rotation is derived from it.
 */
#include "game/elements/BallMovement.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/elements/MoverStart.h"

namespace Quillo {

void BallMovement::Start() {
    m_startDelay = Quillo::MoverStart::RandomStartDelay();
    // Written as a negation so that NaN stops here too, before the division by m_speed below.
    if (!(m_speed > 0.0f)) {
        engine::Log::Warning("BallMovement - " + gameObject()->name() + " has no speed and stays still");
        return;
    }
    engine::Transform* t = transform();
    const glm::quat rest = t->localRotation();
    // Turns are tweened as an angle, each loop going on from where the last one ended.
    m_roll = engine::Tweens::To([this] { return m_angle; },
                                [this, t, rest](float v) {
                                    m_angle = v;
                                    // Built from the rest rotation each time, so the authored tilt
                                    // stays and rounding does not pile up.
                                    t->SetLocalRotation(rest * engine::Quat::AngleAxis(v, engine::Vec3::up));
                                },
                                360.0f, 1.0f / m_speed)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Incremental)
                 .SetDelay(m_startDelay);
}

void BallMovement::OnDestroy() {
    m_roll.Kill();
}

}  // namespace Quillo
