#pragma once
// A pickup on the track. The runner's touch collects it once: its idle particles stop, its pick-up
// burst plays on (outliving it), it shrinks away, and a moment later (real time, so a slowed game
// does not delay the payout) it reports what was collected.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Quillo {

class Collectible : public AGameplayElement {
public:
    static constexpr float kCollectedActionDelay = 0.15f;
    static constexpr float kShrinkDuration = 0.3f;
    // How long the pick-up burst lives on after the collect.
    static constexpr float kCollisionPSLifetime = 3.0f;

    // Template: the parent of the visible model, the idle and the pick-up particles (both optional).
    engine::Ref<engine::GameObject> m_pivot;
    engine::Ref<engine::ParticleSystem> m_loopPS;
    engine::Ref<engine::ParticleSystem> m_collisionPS;

    int value() const { return m_value; }
    bool collected() const { return m_collected; }

    // The collect.
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void CollectEffect();
    virtual engine::Routine DelayInvokeCollectedAction(float t);
    virtual void InvokeCollectedAction() {}

protected:
    int m_value = 0;
    bool m_collected = false;
};

}  // namespace Quillo
