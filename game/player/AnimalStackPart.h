#pragma once
// One animal of the tower (or lying on the track, waiting to join it). It stands on the animal
// below, follows it with a lag that grows with its height in the tower and sways sideways; a
// heavier animal landing on a lighter one crushes it flat. On a tower failure it falls apart into
// its ragdoll bodies.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/elements/ITower.h"
#include "game/player/AnimalKind.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Quillo {

class AnimalAnimator;
class AnimalStackManager;
class GameAssets;

class AnimalStackPart : public engine::Component, public ITowerMember {
public:
    // A heavier animal crushes a lighter one below it; equal weights never crush.
    static bool Crushes(float upperWeight, float lowerWeight) { return lowerWeight < upperWeight; }
    // The height scale a crushed animal is flattened to.
    static constexpr float kCrushedHeightScale = 0.06f;

    // Template values.
    float inGameWeight = 1.0f;
    engine::Ref<AnimalStackPart> animalUnder;
    // Null reads the application's catalogue.
    GameAssets* m_assets = nullptr;
    engine::Ref<engine::Collider> collider;
    engine::Ref<AnimalAnimator> m_animator;
    // The point on its back where the next animal stands.
    engine::Ref<engine::GameObject> upAnimalTransform;
    bool isFirst = false;
    Animal animalType = Animal::elephant;

    // The tower it was added to; crushes report to it.
    engine::Ref<AnimalStackManager> stackManager;
    ITower* tower() const override;

    // Links it onto `animal` with follow speed `spe`; a lighter animal below is crushed.
    void SetAnimalUnderAndSpeed(AnimalStackPart* animal, float spe);
    // Drops its own body, main collider and animator and lets its ragdoll bodies fall, thrown with
    // random impulses `WithForce`, else pushed straight back.
    void ActivateRagdoll(bool WithForce);

    float speed() const { return m_speed; }
    bool isPlaced() const { return m_isPlaced; }
    bool isRagdoll() const { return m_isRagdoll; }
    engine::Collider* animalUnderCollider() const { return m_animalUnderCollider.get(); }
    const std::vector<engine::Ref<engine::Rigidbody>>& ragdollRbs() const { return m_ragdollRbs; }
    const std::vector<engine::Ref<engine::Collider>>& ragdollColliders() const { return m_ragdollColliders; }
    GameAssets* assets() const;

    void Start() override;
    void Update() override;

private:
    // Where it stands in the runner's track frame, kept from frame to frame once it is placed.
    struct FrameLocal {
        glm::vec3 position;
        glm::quat rotation;
    };

    void Follow();
    engine::Transform* TrackFrame() const;
    void CollectRagdoll();
    void StartCrush(AnimalStackPart& lower);
    void OnCrushDone(AnimalStackPart& lower);

    engine::Ref<engine::Collider> m_animalUnderCollider;
    float m_speed = 0.0f;
    bool m_isPlaced = false;
    bool m_isRagdoll = false;
    bool m_ragdollCollected = false;
    std::uint64_t m_followedFrame = ~std::uint64_t{0};
    std::optional<FrameLocal> m_frameLocal;
    std::vector<engine::Ref<engine::Rigidbody>> m_ragdollRbs;
    std::vector<engine::Ref<engine::Collider>> m_ragdollColliders;
};

}  // namespace Quillo
