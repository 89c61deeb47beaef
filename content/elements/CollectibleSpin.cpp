/*
 * Keeps one clock per pickup and derives both yaw and height from it, around the local height
 * found at Start.
 */
#include "content/elements/CollectibleSpin.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace Quillo::Content {

void CollectibleSpin::Start() {
    m_baseY = transform()->localPosition().y;
    // Pickups side by side do not bob in step.
    const glm::vec3 p = transform()->position();
    // The position sets the starting phase: x = 2, z = 10 gives 1.84, wrapped to 0.84 seconds.
    m_time = std::fmod(std::fabs(p.x * 0.37f + p.z * 0.11f), 1.0f);
}

void CollectibleSpin::Update() {
    m_time += engine::Time::deltaTime();
    engine::Transform* t = transform();
    const float yaw = std::fmod(m_time * degreesPerSecond, 360.0f);
    t->SetLocalRotation(engine::Quat::Euler(0.0f, yaw, 0.0f));
    glm::vec3 lp = t->localPosition();
    lp.y = m_baseY + bobHeight * std::sin(m_time * bobsPerSecond * 2.0f * engine::Mathf::PI);
    t->SetLocalPosition(lp);
}

}  // namespace Quillo::Content
