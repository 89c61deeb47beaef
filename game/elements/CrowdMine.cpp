/*
 * Plays a burst and shrinks the model away when the player touches the mine. The record's value is
 * stored as the explosion range, which the trigger does not use.
 */
#include "game/elements/CrowdMine.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Quillo {

void CrowdMine::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    AGameplayElement::Configure(element, spline);
    m_explosionRange = static_cast<float>(element.value);
}

void CrowdMine::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (engine::ParticleSystem* ps = m_particles.get()) ps->Play();
    if (engine::GameObject* model = m_model.get()) {
        // The tween's callback checks this reference, as the model may be gone before the shrink
        // ends.
        const engine::Ref<engine::GameObject> ref(model);
        engine::Tweens::DOScale(model->transform(), 0.0f, kModelShrinkDuration).OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
    }
}

}  // namespace Quillo
