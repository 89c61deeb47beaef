/*
 * Builds one endless swing at start-up and lets the tween engine run it, so there is no per-frame
 * code. The side and delay drawn in Start are kept for the TrapMover accessors.
 */
#include "game/elements/PendulumMovement.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/elements/MoverStart.h"

void PendulumMovement::Start() {
    engine::GameObject* body = m_body.get();
    if (!body) {
        engine::Log::Error("PendulumMovement - " + gameObject()->name() + " has no body to swing");
        return;
    }
    engine::Transform* t = body->transform();
    m_startedLeft = Quillo::MoverStart::CoinFlip();
    const float from = m_startedLeft ? m_minRotation : m_maxRotation;
    const float to = m_startedLeft ? m_maxRotation : m_minRotation;
    // Posed before the delay begins, so the body waits at the end it will swing from.
    t->SetLocalEulerAngles({0.0f, 0.0f, from});
    m_startDelay = Quillo::MoverStart::RandomStartDelay();

    // The duration covers both ways: with the defaults and a left start, -45 to 45 takes 2.5 s and
    // the way back another 2.5 s.
    const float half = m_rotationDuration * 0.5f;
    m_sequence =
        engine::Tweens::CreateSequence()
            .Append(engine::Tweens::DOLocalRotate(t, {0.0f, 0.0f, to}, half).SetEase(engine::Ease::InOutQuad))
            .Append(engine::Tweens::DOLocalRotate(t, {0.0f, 0.0f, from}, half).SetEase(engine::Ease::InOutQuad));
    // Restarting shows no jump because the second swing ends at the angle where the first began.
    m_sequence.SetLoops(-1, engine::LoopType::Restart).SetDelay(m_startDelay).SetTarget(body);
}

void PendulumMovement::OnDestroy() {
    // The sequence loops without end, so it has to be stopped by hand when the component goes.
    m_sequence.Kill();
}
