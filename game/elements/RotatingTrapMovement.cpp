/*
 * Start puts the body at a random angle, then loops a linear tween that turns it a full circle,
 * and OnDestroy ends the loop.
 */
#include "game/elements/RotatingTrapMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void RotatingTrapMovement::Start() {
    engine::GameObject* body = m_body.get();
    if (!body) {
        engine::Log::Error("RotatingTrapMovement - " + gameObject()->name() + " has no body to turn");
        return;
    }
    engine::Transform* t = body->transform();
    m_yRotation = engine::Random::Range(0.0f, 270.0f);
    m_angle = m_yRotation;
    t->SetLocalEulerAngles({0.0f, m_yRotation, 0.0f});
    // The angle is tweened as a number: a full turn has the same start and end orientation.
    auto turn = engine::Tweens::To([this] { return m_angle; },
                                   [this, t](float v) {
                                       m_angle = v;
                                       t->SetLocalEulerAngles({0.0f, v, 0.0f});
                                   },
                                   m_yRotation - 360.0f, m_rotationDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(body);
    // A start of 90 runs down to -270, which is the same orientation, so the restart shows no
    // jump.
    m_sequence = engine::Tweens::CreateSequence().Append(turn);
    m_sequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(body);
}

void RotatingTrapMovement::OnDestroy() {
    // The tween's setter writes to this component's m_angle on each update, so it must stop with
    // the component.
    m_sequence.Kill();
}
