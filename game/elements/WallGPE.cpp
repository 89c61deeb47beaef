/*
 * Configures a wall from its element data and, on DestroyWall, hands it to physics with an impulse
 * and random spin while a tween shrinks it and finally destroys the object. The impulse follows
 * the runner's axes when there is one, and its side comes from a static flag shared between walls.
 */
#include "game/elements/WallGPE.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/IRunner.h"
#include "game/presentation/FXManager.h"

namespace Quillo {

namespace {

// A uniform point inside the unit sphere.
glm::vec3 InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(engine::CosmeticRandom().Range(-1.0f, 1.0f), engine::CosmeticRandom().Range(-1.0f, 1.0f),
                          engine::CosmeticRandom().Range(-1.0f, 1.0f));
        // Rejecting the cube's corners keeps directions even; about half the draws pass (pi/6).
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// The runner's axes, or the wall's own when no runner is playing.
const engine::Transform& EjectFrame(const engine::Transform& fallback) {
    const GameManager* gm = GameManager::Instance();
    const IRunner* runner = gm ? gm->runner() : nullptr;
    const engine::Transform* root = runner ? runner->root() : nullptr;
    return root ? *root : fallback;
}

}  // namespace

void WallGPE::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    AGameplayElement::Configure(element, spline);
    isDestructible = element.value > 0;
}

void WallGPE::DestroyWall() {
    // A second call would push the body again, start another shrink and flip the shared side twice
    // for one wall.
    if (m_destroyed) return;
    FXManager::LaunchVibration(engine::HapticTypes::MediumImpact);
    m_destroyed = true;
    if (engine::BoxCollider* c = m_triggerCollider.get()) c->SetIsTrigger(false);
    if (engine::Rigidbody* rb = m_rigidbody.get()) {
        // Has to precede the impulse, since a kinematic body does not respond to forces.
        rb->SetIsKinematic(false);
        rb->SetAngularVelocity(InsideUnitSphere() * 3.0f);
        const engine::Transform& frame = EjectFrame(*transform());
        const glm::vec3 side = m_ejectDirRight ? frame.right() : -frame.right();
        rb->AddForce(frame.forward() * 20.0f + frame.up() * 5.0f + side * 3.0f, engine::ForceMode::Impulse);
    }
    // Flipped after use: the first wall goes left, the next one right.
    m_ejectDirRight = !m_ejectDirRight;
    engine::Transform* shrinking = m_wallParent ? m_wallParent->transform() : transform();
    // InQuad starts slowly: halfway, at 1.5 s, the wall still has 75% of its scale.
    engine::Tweens::DOScale(shrinking, 0.0f, 3.0f)
        .SetEase(engine::Ease::InQuad)
        .SetLink(gameObject())
        .OnComplete([this] { Destroy(gameObject()); });
}

}  // namespace Quillo
