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

ITower* AnimalStackPart::tower() const { return stackManager.get(); }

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
    // Flattened to a thin pad, not to nothing: a zero height leaves its lighting without a direction
    // (a dark smear) and its faces in the road's plane, where they flicker against it.
    engine::Tweens::DOScale(lower.transform(), glm::vec3(6.0f, kCrushedHeightScale, 3.0f), CrushDuration())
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
    Follow();
}

engine::Transform* AnimalStackPart::TrackFrame() const {
    const AnimalStackManager* manager = stackManager.get();
    return manager ? manager->transform() : nullptr;
}

void AnimalStackPart::Follow() {
    // The animal below moves first, whatever order the frame updates the tower in: otherwise an
    // animal chases where the one below stood a frame ago.
    const std::uint64_t frame = engine::Time::frameCount();
    if (m_followedFrame == frame) return;
    m_followedFrame = frame;
    // A fallen animal lies where its bodies take it.
    if (isFirst || m_isRagdoll) return;
    AnimalStackPart* under = animalUnder.get();
    if (!under) return;
    under->Follow();
    engine::Transform* t = transform();
    const engine::GameObject* up = under->upAnimalTransform.get();
    const glm::vec3 target = up ? up->transform()->position() : under->transform()->position();

    if (!m_isPlaced) {
        // A jump onto the animal below.
        const glm::vec3 p = engine::Vec3::MoveTowards(t->position(), target, 100.0f);
        t->SetPosition(p);
        if (glm::distance(p, target) < 1.0f) m_isPlaced = true;
        m_frameLocal.reset();
        return;
    }

    // The lag and the sway live in the runner's track frame (forward along the road, across it and
    // up from it): a turn, a bank or a ramp carries the whole tower with the runner, and only the
    // runner's own moves across and up the road leave the animals lagging behind.
    const engine::Transform* trackFrame = TrackFrame();
    const glm::vec3 origin = trackFrame ? trackFrame->position() : glm::vec3(0.0f);
    const glm::quat frameRotation = trackFrame ? trackFrame->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat toFrame = glm::inverse(frameRotation);
    if (!m_frameLocal) m_frameLocal = FrameLocal{toFrame * (t->position() - origin), toFrame * t->rotation()};
    const glm::vec3 localTarget = toFrame * (target - origin);

    const float dt = engine::Time::deltaTime();
    glm::vec3 p = engine::Vec3::MoveTowards(m_frameLocal->position, localTarget, m_speed * dt / 1.2f);
    p.z = localTarget.z;
    m_frameLocal->position = p;

    // Leans toward the side it lags to, exaggerated. The lag is measured from the up of the animal
    // below, not from its own lean: measured from its own, each lean would feed the next one and
    // the tower would rock from side to side on a straight road.
    // Both are seen along the road, so the animal's place ahead or behind on the back below does
    // not count as a sideways lag.
    const glm::quat underRotation = toFrame * under->transform()->rotation();
    const auto across = [](glm::vec3 v) { return glm::vec3(v.x, v.y, 0.0f); };
    const glm::vec3 fromUnder = across(p - toFrame * (under->transform()->position() - origin));
    const float angle = engine::Mathf::Clamp(
        engine::Vec3::SignedAngle(across(underRotation * engine::Vec3::up), fromUnder, engine::Vec3::forward), -45.0f, 45.0f);
    const float underYaw = engine::Quat::ToEuler(underRotation).y;
    const glm::vec3 targetEuler(0.0f, underYaw, angle * 1.75f);
    const glm::quat targetRotation = engine::Quat::Euler(targetEuler);
    // Angles compared the short way round: 359 and -1 degrees are one degree apart.
    const glm::vec3 euler = engine::Quat::ToEuler(m_frameLocal->rotation);
    const glm::vec3 off(engine::Mathf::DeltaAngle(euler.x, targetEuler.x), engine::Mathf::DeltaAngle(euler.y, targetEuler.y),
                        engine::Mathf::DeltaAngle(euler.z, targetEuler.z));
    if (glm::length(off) > 3.0f) {
        m_frameLocal->rotation = engine::Quat::Slerp(m_frameLocal->rotation, targetRotation, m_speed * dt);
    } else {
        m_frameLocal->rotation = targetRotation;
    }
    t->SetPositionAndRotation(origin + frameRotation * p, frameRotation * m_frameLocal->rotation);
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
            impulse.x = engine::CosmeticRandom().Range(-4.0f, 4.0f);
            impulse.y = engine::CosmeticRandom().Range(1.0f, 3.0f);
            impulse.z = engine::CosmeticRandom().Range(1.0f, 4.0f);
        }
        rb->AddForce(impulse, engine::ForceMode::Impulse);
    }
}

}  // namespace Quillo
