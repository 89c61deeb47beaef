/*
 * Start moves the body to one limit and loops a two-part sequence, out to the other limit and
 * back, until OnDestroy kills it.
 */
#include "game/elements/TrapMovement.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/elements/MoverStart.h"

void TrapMovement::Start() {
    engine::GameObject* body = m_body.get();
    if (!body) {
        engine::Log::Error("TrapMovement - " + gameObject()->name() + " has no body to move");
        return;
    }
    engine::Transform* t = body->transform();
    m_startedLeft = Quillo::MoverStart::CoinFlip();
    const float rest = t->localPosition().x;
    // A rest x of 1 with limits -2 and 2 and a left start gives from = -1 and to = 3.
    const float from = rest + (m_startedLeft ? m_minXPosition : m_maxXPosition);
    const float to = rest + (m_startedLeft ? m_maxXPosition : m_minXPosition);
    glm::vec3 p = t->localPosition();
    p.x = from;
    t->SetLocalPosition(p);
    m_startDelay = Quillo::MoverStart::RandomStartDelay();

    const float half = m_duration * 0.5f;
    // The second move ends at from, where the first begins, so a restart causes no jump.
    m_sequence = engine::Tweens::CreateSequence()
                     .Append(engine::Tweens::DOLocalMoveX(t, to, half).SetEase(engine::Ease::InOutSine))
                     .Append(engine::Tweens::DOLocalMoveX(t, from, half).SetEase(engine::Ease::InOutSine));
    m_sequence.SetLoops(-1, engine::LoopType::Restart).SetDelay(m_startDelay).SetTarget(body);
}

void TrapMovement::OnDestroy() {
    m_sequence.Kill();
}
