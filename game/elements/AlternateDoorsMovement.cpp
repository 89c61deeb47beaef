/*
 * Swaps two doors with one looping yoyo sequence. Start places the left door at its sunk height
 * and builds the sequence; OnDestroy kills it. The random start delay is kept because startDelay
 * reports it.
 */
#include "game/elements/AlternateDoorsMovement.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/elements/MoverStart.h"

namespace Quillo {

// A y scale of 1.5 gives -3.1: the panel's 3 units plus 0.1 of clearance.
float AlternateDoorsMovement::SunkHeight(const engine::GameObject& door) {
    return -0.1f - 2.0f * door.transform()->localScale().y;
}

void AlternateDoorsMovement::Start() {
    engine::GameObject* left = m_leftDoor.get();
    engine::GameObject* right = m_rightDoor.get();
    if (!left || !right) {
        engine::Log::Error("AlternateDoorsMovement - " + gameObject()->name() + " needs a left and a right door");
        return;
    }
    glm::vec3 p = left->transform()->localPosition();
    p.y = SunkHeight(*left);
    left->transform()->SetLocalPosition(p);
    m_startDelay = Quillo::MoverStart::RandomStartDelay();

    // With m_speed 1 and m_pause 0.5 the right door sinks from 0 to 1 s, the left rises from 1 to
    // 2 s.
    m_sequence =
        engine::Tweens::CreateSequence()
            .Insert(0.0f, engine::Tweens::DOLocalMoveY(right->transform(), SunkHeight(*right), m_speed)
                              .SetEase(engine::Ease::InOutSine))
            .Insert(2.0f * m_pause,
                    engine::Tweens::DOLocalMoveY(left->transform(), 0.0f, m_speed).SetEase(engine::Ease::InOutSine));
    m_sequence.SetLoops(-1, engine::LoopType::Yoyo).SetDelay(m_startDelay);
}

void AlternateDoorsMovement::OnDestroy() {
    m_sequence.Kill();
}

}  // namespace Quillo
