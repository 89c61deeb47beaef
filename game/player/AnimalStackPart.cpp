#include "game/player/AnimalStackPart.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/AnimalStackManager.h"

namespace Quillo {

namespace {

float CrushDuration() {
    const GameConfig* config = ApplicationManager::config();
    return config ? config->game.crushDuration : GameConfig().game.crushDuration;
}

template <typename T>
void EraseRef(std::vector<engine::Ref<T>>& list, const T* item) {
    if (!item) return;
    auto it = std::find_if(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

GameAssets* AnimalStackPart::assets() const {
    return m_assets ? m_assets : ApplicationManager::assets();
}

void AnimalStackPart::Start() {
    CollectRagdoll();
}

void AnimalStackPart::CollectRagdoll() {
    if (m_ragdollCollected) return;
    m_ragdollCollected = true;
    // Bodies and colliders are paired by index: the template gives every ragdoll body one collider.
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) m_ragdollRbs.emplace_back(rb);
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) m_ragdollColliders.emplace_back(c);
}

void AnimalStackPart::SetAnimalUnderAndSpeed(AnimalStackPart* animal, float spe) {
    animalUnder = animal;
    m_animalUnderCollider = animal ? animal->GetComponentInChildren<engine::Collider>(true) : nullptr;
    m_speed = spe;
    if (AnimalAnimator* a = m_animator.get()) a->SetBool("isStacking", true);
    // Equal weights never crush.
    if (animal && Crushes(inGameWeight, animal->inGameWeight)) StartCrush(*animal);
}

void AnimalStackPart::StartCrush(AnimalStackPart& lower) {
    const engine::Ref<AnimalStackPart> self(this);
    const engine::Ref<AnimalStackPart> crushed(&lower);
    engine::Tweens::DOScale(lower.transform(), glm::vec3(6.0f, 0.0f, 3.0f), CrushDuration())
        .SetEase(engine::Ease::InExpo)
        .OnComplete([self, crushed] {
            if (self && crushed) self->OnCrushDone(*crushed);
        });
}

void AnimalStackPart::OnCrushDone(AnimalStackPart& lower) {
    m_isPlaced = false;
    const GameAssets* a = assets();
    if (a && a->crushAnimalParticle) {
        // Keeps the particle template's own rotation.
        if (engine::GameObject* fx = engine::Instantiate(a->crushAnimalParticle)) {
            fx->transform()->SetPosition(lower.transform()->position());
        }
    }
    AnimalStackManager* manager = stackManager ? stackManager.get() : lower.stackManager.get();
    if (manager) manager->onAnimalRemove.Raise(&lower);
}

void AnimalStackPart::Update() {
    if (isFirst) return;
    AnimalStackPart* under = animalUnder.get();
    if (!under) return;
    engine::Transform* t = transform();
    const engine::GameObject* up = under->upAnimalTransform.get();
    const glm::vec3 target = up ? up->transform()->position() : under->transform()->position();

    if (!m_isPlaced) {
        // A jump onto the animal below.
        const glm::vec3 p = engine::Vec3::MoveTowards(t->position(), target, 100.0f);
        t->SetPosition(p);
        if (glm::distance(p, target) < 1.0f) m_isPlaced = true;
        return;
    }

    const float dt = engine::Time::deltaTime();
    glm::vec3 p = engine::Vec3::MoveTowards(t->position(), target, m_speed * dt / 1.2f);
    p.z = target.z;
    t->SetPosition(p);

    // Leans toward the side it lags to, exaggerated.
    const glm::vec3 fromUnder = p - under->transform()->position();
    const float angle =
        engine::Mathf::Clamp(engine::Vec3::SignedAngle(t->up(), fromUnder, engine::Vec3::forward), -45.0f, 45.0f);
    const glm::vec3 targetEuler(0.0f, under->transform()->eulerAngles().y, angle * 1.75f);
    const glm::quat targetRotation = engine::Quat::Euler(targetEuler);
    if (glm::distance(t->eulerAngles(), targetEuler) > 3.0f) {
        t->SetRotation(engine::Quat::Slerp(t->rotation(), targetRotation, m_speed * dt));
    } else {
        t->SetRotation(targetRotation);
    }
}

void AnimalStackPart::ActivateRagdoll(bool WithForce) {
    CollectRagdoll();
    m_isRagdoll = true;
    engine::Rigidbody* own = GetComponent<engine::Rigidbody>();
    engine::Collider* main = collider.get();
    EraseRef(m_ragdollRbs, own);
    EraseRef(m_ragdollColliders, main);
    if (own) Destroy(own);
    if (main) Destroy(main);
    if (AnimalAnimator* a = m_animator.get()) Destroy(a);

    const int animalLayer = engine::Layers::NameToLayer("Animal");
    for (std::size_t i = 0; i < m_ragdollRbs.size(); ++i) {
        engine::Rigidbody* rb = m_ragdollRbs[i].get();
        if (!rb) continue;
        rb->gameObject()->SetLayer(animalLayer);
        rb->SetUseGravity(true);
        rb->SetIsKinematic(false);
        if (i < m_ragdollColliders.size()) {
            if (engine::Collider* c = m_ragdollColliders[i].get()) c->SetEnabled(true);
        }
        glm::vec3 impulse(0.0f, 0.0f, -10.0f);
        if (WithForce) {
            // Drawn in this order, per body.
            impulse.x = engine::Random::Range(-4.0f, 4.0f);
            impulse.y = engine::Random::Range(1.0f, 3.0f);
            impulse.z = engine::Random::Range(1.0f, 4.0f);
        }
        rb->AddForce(impulse, engine::ForceMode::Impulse);
    }
}

}  // namespace Quillo
