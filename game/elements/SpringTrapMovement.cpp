/*
 * Start checks the references and launches Run, which waits and then loops one yoyo sequence until
 * OnDestroy kills it.
 */
#include "game/elements/SpringTrapMovement.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Quillo {

void SpringTrapMovement::Start() {
    if (!m_spring || !m_target) {
        engine::Log::Error("SpringTrapMovement - " + gameObject()->name() + " needs a spring and a target");
        return;
    }
    StartCoroutine(Run());
}

engine::Routine SpringTrapMovement::Run() {
    if (m_delayed) {
        // With the defaults this is 2 s, half of the 4 s motionPeriod, so the delayed spring
        // pushes out while an undelayed one returns.
        co_await engine::WaitForSeconds(m_pause + m_speed);
    } else {
        co_await engine::NextFrame();
    }
    // Read again after the wait, since either object may have been destroyed meanwhile.
    engine::GameObject* spring = m_spring.get();
    engine::GameObject* target = m_target.get();
    if (!spring || !target) co_return;
    m_sequence =
        engine::Tweens::CreateSequence()
            .AppendInterval(m_pause * 0.5f)
            .Append(engine::Tweens::DOLocalMove(spring->transform(), target->transform()->localPosition(), m_speed)
                        .SetEase(engine::Ease::InOutSine))
            .AppendInterval(m_pause * 0.5f);
    m_sequence.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(spring);
}

void SpringTrapMovement::OnDestroy() {
    m_sequence.Kill();
}

}  // namespace Quillo
