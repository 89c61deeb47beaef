/*
 * Collects a pickup on the player's first touch. The trigger handles the particles, then starts
 * two things side by side: CollectEffect, which shrinks and destroys the object, and the delayed
 * InvokeCollectedAction, which subclasses override to report.
 */
#include "game/elements/Collectible.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/FXManager.h"

namespace Quillo {

void Collectible::OnTriggerEnter(engine::Collider* other) {
    if (m_collected || !other || !other->gameObject()->CompareTag("Player")) return;
    if (engine::ParticleSystem* loop = m_loopPS.get()) loop->Stop();
    if (engine::ParticleSystem* burst = m_collisionPS.get()) {
        burst->Play();
        engine::GameObject* fx = burst->gameObject();
        // Moved out to the parent, since the burst lives 3 s and this object is destroyed after
        // its 0.3 s shrink.
        fx->transform()->SetParent(transform()->parent(), true);
        Destroy(fx, kCollisionPSLifetime);
    }
    m_collected = true;
    CollectEffect();
    // The 0.15 s wait must stay shorter than the shrink, whose end destroys this component.
    StartCoroutine(DelayInvokeCollectedAction(kCollectedActionDelay));
}

void Collectible::CollectEffect() {
    FXManager::LaunchVibration(engine::HapticTypes::LightImpact);
    const engine::Ref<engine::GameObject> self(gameObject());
    engine::Tweens::DOScale(transform(), 0.0f, kShrinkDuration)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self] {
            if (self) Destroy(self.get());
        });
}

engine::Routine Collectible::DelayInvokeCollectedAction(float t) {
    co_await engine::WaitForSecondsRealtime(t);
    InvokeCollectedAction();
}

}  // namespace Quillo
