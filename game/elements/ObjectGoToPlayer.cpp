/*
 * Steers an object towards the runner's body, recomputing the heading every frame and keeping no
 * state of its own. Without a manager, runner or body it stays where it is.
 */
#include "game/elements/ObjectGoToPlayer.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/IRunner.h"

namespace Quillo {

void ObjectGoToPlayer::Update() {
    const GameManager* gm = GameManager::Instance();
    const IRunner* runner = gm ? gm->runner() : nullptr;
    const engine::Transform* body = runner ? runner->body() : nullptr;
    if (!body) return;
    engine::Transform* t = transform();
    const glm::vec3 toTarget = body->position() - t->position();
    // At the target there is no direction to look along; it keeps its heading.
    if (glm::dot(toTarget, toTarget) > 1e-12f) t->SetRotation(engine::Quat::LookRotation(glm::normalize(toTarget)));
    // The step depends on frame time alone, not on the distance left: a 0.02 s frame moves it 14 ×
    // 0.02 = 0.28 units.
    t->SetPosition(t->position() + t->rotation() * engine::Vec3::forward * (kSpeed * engine::Time::deltaTime()));
}

}  // namespace Quillo
