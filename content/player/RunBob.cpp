/*
 * Turns the parent controller's state into one pose per frame. Start caches the controller and the
 * body's rest height; Update picks running, airborne or idle, then writes limb angles and body
 * height. With no controller the speed is zero and the model simply idles.
 */
#include "content/player/RunBob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerController.h"

namespace Quillo::Content {

namespace {
void Swing(engine::GameObject* limb, float degrees) {
    if (limb) limb->transform()->SetLocalEulerAngles({degrees, 0.0f, 0.0f});
}
}  // namespace

void RunBob::Start() {
    m_controller = GetComponentInParent<PlayerController>();
    // Kept once, because Update sets the height as rest plus bob; adding to the current height
    // instead would pile the bobs up.
    if (bodyPivot) m_bodyRestY = bodyPivot->transform()->localPosition().y;
}

void RunBob::Update() {
    const PlayerController* pc = m_controller.get();
    const float dt = engine::Time::deltaTime();
    const bool alive = !pc || !pc->isDead();
    const float speed = pc && alive && pc->playing() && !pc->stopMoving ? pc->currentSpeed() : 0.0f;
    const bool airborne = pc && !pc->isGrounded();
    float legs = 0.0f, arms = 0.0f, bob = 0.0f;
    if (speed > 0.1f && !airborne) {
        // With the default fields, 18 units/s gives 2 cycles per second, and from 21.6 upward the
        // cap of 2.4 holds.
        const float cycles = std::min(speed / speedPerCycle, maxCyclesPerSecond);
        m_phase = engine::Mathf::Repeat(m_phase + cycles * dt, 1.0f);
        const float s = std::sin(m_phase * 2.0f * engine::Mathf::PI);
        legs = legSwing * s;
        arms = armSwing * s;
        // Highest as the legs pass each other, twice per cycle.
        bob = bobHeight * std::fabs(std::cos(m_phase * 2.0f * engine::Mathf::PI));
    } else if (airborne) {
        legs = 28.0f;
        arms = -50.0f;
    } else {
        m_phase = engine::Mathf::Repeat(m_phase + 0.35f * dt, 1.0f);
        bob = 0.015f * std::sin(m_phase * 2.0f * engine::Mathf::PI);
    }
    Swing(leftLeg.get(), legs);
    // In the air the left leg takes 28 degrees and the right -11.2, while both arms share -50.
    Swing(rightLeg.get(), airborne ? -legs * 0.4f : -legs);
    // Arms swing against the leg on their side.
    Swing(leftArm.get(), airborne ? arms : -arms);
    Swing(rightArm.get(), arms);
    if (engine::GameObject* b = bodyPivot.get()) {
        glm::vec3 p = b->transform()->localPosition();
        p.y = m_bodyRestY + bob;
        b->transform()->SetLocalPosition(p);
    }
}

}  // namespace Quillo::Content
