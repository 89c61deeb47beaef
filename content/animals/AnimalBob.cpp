#include "content/animals/AnimalBob.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/Character.h"
#include "game/player/PlayerController.h"

namespace Quillo::Content {

namespace {
constexpr float kTau = 2.0f * engine::Mathf::PI;
}

void AnimalBob::Start() {
    // Animals side by side on the track do not breathe in step.
    m_idleTime = engine::Random::Range(0.0f, 10.0f);
}

void AnimalBob::Update() {
    const AnimalAnimator* a = animator.get();
    engine::GameObject* model = modelPivot.get();
    if (!a || !model) return;
    const float dt = engine::Time::deltaTime();
    m_idleTime += dt;

    // The mount runs only while the runner does; an animal finds its runner when it becomes the mount.
    if (transform()->parent() != m_searchedFrom) {
        m_searchedFrom = transform()->parent();
        m_runner = GetComponentInParent<PlayerController>();
        m_character = GetComponentInParent<::Character>();
    }
    const PlayerController* runner = m_runner.get();
    const bool running = a->GetBool("isRunning") && (!runner || (!runner->stopMoving && !runner->isDead()));
    const bool stacking = a->GetBool("isStacking");

    // Only positions and rotations move: the model carries the ragdoll's colliders, whose shapes
    // would be rebuilt on every change of scale.
    float lift = 0.0f;
    float legAngle = 0.0f;
    float headPitch = 0.0f, headYaw = 0.0f, tailYaw = 0.0f;
    if (running) {
        const float before = m_phase;
        m_phase = engine::Mathf::Repeat(m_phase + stridesPerSecond * dt, 1.0f);
        // A foot lands at the start of each half stride (a hopper lands once a stride): the
        // animation's footstep event.
        const bool landed = m_phase < before || (!hops && before < 0.5f && m_phase >= 0.5f);
        if (landed) {
            if (::Character* c = m_character.get()) c->FootStep();
        }
        const float s = std::sin(m_phase * kTau);
        legAngle = legSwing * s;
        lift = hops ? bobHeight * 3.0f * std::fmax(0.0f, s) : bobHeight * std::fabs(std::cos(m_phase * kTau));
        headPitch = 4.0f * std::sin(m_phase * 2.0f * kTau);
        tailYaw = 18.0f * std::sin(m_phase * kTau);
    } else if (stacking) {
        const float s = std::sin(m_idleTime * 3.0f * kTau * 0.5f);
        lift = 0.03f * std::fabs(s);
        legAngle = 10.0f * std::sin(m_idleTime * 4.0f);
        tailYaw = 25.0f * std::sin(m_idleTime * 5.0f);
    } else {
        lift = 0.015f * (1.0f + std::sin(m_idleTime * 2.2f));
        headYaw = 20.0f * std::sin(m_idleTime * 0.7f);
        headPitch = 6.0f * std::sin(m_idleTime * 1.1f);
        tailYaw = 12.0f * std::sin(m_idleTime * 2.0f);
    }

    engine::Transform* mt = model->transform();
    mt->SetLocalPosition({0.0f, lift, 0.0f});
    for (const Limb& limb : limbs) {
        engine::GameObject* p = limb.pivot.get();
        if (!p) continue;
        const float angle = hops ? legAngle : (limb.phase == 0.0f ? legAngle : -legAngle);
        p->transform()->SetLocalEulerAngles({angle, 0.0f, 0.0f});
    }
    if (engine::GameObject* h = head.get()) h->transform()->SetLocalEulerAngles({headPitch, headYaw, 0.0f});
    if (engine::GameObject* t = tail.get()) {
        glm::vec3 e = t->transform()->localEulerAngles();
        t->transform()->SetLocalEulerAngles({e.x, tailYaw, e.z});
    }
}

}  // namespace Quillo::Content
