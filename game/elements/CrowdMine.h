#pragma once
// A mine on the road that bursts each time the runner touches it. It harms neither the runner nor
// the tower.
#include <vector>

#include "engine/core/Object.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Quillo {

class CrowdMine : public AGameplayElement {
public:
    static constexpr float kModelShrinkDuration = 0.1f;

    // Template.
    engine::Ref<engine::GameObject> m_model;
    engine::Ref<engine::ParticleSystem> m_particles;

    // The characters in its trigger, by object: kept for the crowd mode; nothing fills it yet.
    std::vector<engine::Ref<engine::GameObject>> m_inTrigger;

    float explosionRange() const { return m_explosionRange; }

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    float m_explosionRange = 2.0f;
};

}  // namespace Quillo
