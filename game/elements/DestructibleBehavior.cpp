/*
 * Weighs an animal tower against a wall and either shatters the wall or drops the tower. Start
 * prepares the fracture object, leaves it disabled and writes the label. After that OnTriggerEnter
 * drives everything: it finds the tower behind the collider, then calls Destruction or TooLight.
 * m_destroyed and the tower's hasLost keep the many colliders of one tower from repeating the
 * outcome. Pieces are given a limited life both when the wall breaks and when a fragment breaks
 * again.
 */
#include "game/elements/DestructibleBehavior.h"

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fracture/FractureObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/core/RunFeed.h"
#include "game/core/IRunner.h"
#include "game/elements/ITower.h"
#include "game/helpers/MathHelper.h"

namespace Quillo {

namespace {

const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);
// Fragments and their own pieces are cleared away this long after they broke off.
constexpr float kFragmentLife = 2.0f;

// The tower an animal collider belongs to: the one it was added to, else the playing runner's.
ITower* TowerOf(const engine::Collider& other) {
    if (const ITowerMember* part = other.gameObject()->GetComponentInParent<ITowerMember>()) {
        // A member that is still waiting on the track has a null tower, so the search goes on to
        // the runner's object.
        if (ITower* stack = part->tower()) return stack;
    }
    const GameManager* gm = GameManager::Instance();
    const IRunner* runner = gm ? gm->runner() : nullptr;
    const engine::Transform* root = runner ? runner->root() : nullptr;
    return root ? root->gameObject()->GetComponent<ITower>() : nullptr;
}

}  // namespace

std::string DestructibleBehavior::WeightLabel(float weight) {
    return Helpers::MathHelper::FormatNumber(weight, "") + " lbs";
}

GameAssets* DestructibleBehavior::assets() const {
    return m_assets ? m_assets : ApplicationManager::assets();
}

void DestructibleBehavior::Start() {
    if (engine::FractureObject* fracture = m_fractureObject.get()) {
        fracture->Initialize();
        subscriptions += fracture->demolitionEvent.Subscribe([this](engine::FractureObject* d) { DestroyLastFragments(d); });
        // Disabled until Destruction enables it again just before demolishing.
        fracture->SetEnabled(false);
    } else {
        engine::Log::Error("DestructibleBehavior - " + gameObject()->name() + " has no fracture object");
    }
    if (engine::TextMesh* label = m_textMesh.get()) label->text = WeightLabel(m_requiredTowerWeight);
}

void DestructibleBehavior::OnTriggerEnter(engine::Collider* other) {
    if (!other || m_destroyed || other->gameObject()->layer() != engine::Layers::NameToLayer("StackPart")) return;
    ITower* stack = TowerOf(*other);
    if (!stack) {
        engine::Log::Error("DestructibleBehavior - " + other->gameObject()->name() + " belongs to no tower");
        return;
    }
    // Every collider of every animal reaches the wall, most of them in the same step: a tower
    // that has already fallen does not fall again.
    if (stack->hasLost()) return;
    // Reaching the exact weight is enough: a tower of 50 breaks a wall that needs 50, while 49.9
    // goes to TooLight.
    if (stack->towerWeight() >= m_requiredTowerWeight) {
        Destruction();
    } else {
        TooLight(*stack);
    }
}

// m_destroyed stays false here, so the wall keeps standing; the tower's other colliders are turned
// away by the hasLost check once the tower reports its fall.
void DestructibleBehavior::TooLight(ITower& stack) {
    if (const GameAssets* a = assets(); a && a->metalHitParticle) {
        engine::Instantiate(a->metalHitParticle, transform()->position() + glm::vec3(0.0f, -1.0f, 0.0f), kNoRotation);
    }
    stack.ActivateAllRagdolls();
}

void DestructibleBehavior::Destruction() {
    // Set before any effect, so the next collider returns at the top of OnTriggerEnter and the
    // score and smoke come once per wall.
    m_destroyed = true;
    RunFeed::PlayerScored();
    if (engine::TextMesh* label = m_textMesh.get()) {
        // A label on the wall's own object loses only its component; destroying that object would
        // take this behaviour and the rest of the wall with it.
        if (label->gameObject() == gameObject()) {
            Destroy(label);
        } else {
            Destroy(label->gameObject());
        }
    }
    if (const GameAssets* a = assets(); a && a->destructibleSmokeParticle) {
        engine::Instantiate(a->destructibleSmokeParticle, transform()->position(), kNoRotation);
    }

    engine::FractureObject* fracture = m_fractureObject.get();
    if (fracture) {
        fracture->SetEnabled(true);
        fracture->Demolish();
        fracture->SetActive(true);
    }
    // The whole wall disappears and stops colliding even when there is no fracture object; only
    // the fragment work below depends on one.
    if (engine::MeshRenderer* own = GetComponent<engine::MeshRenderer>()) own->SetEnabled(false);
    if (engine::Collider* own = GetComponent<engine::Collider>()) Destroy(own);
    if (!fracture) return;

    // The list is read only after Demolish has run on the wall.
    for (engine::FractureObject* fragment : fracture->fragments()) {
        // After the factor of 17 the impulse lies within -1.7 to 1.7 about x, 1.7 to 3.4 about y
        // and 3.4 to 5.1 about z, so fragments tumble differently but with a shared bias.
        const glm::vec3 torque = glm::vec3(engine::CosmeticRandom().Range(-0.1f, 0.1f), engine::CosmeticRandom().Range(0.1f, 0.2f),
                                           engine::CosmeticRandom().Range(0.2f, 0.3f)) *
                                 17.0f;
        fragment->initializeOnlyOnRequest = true;
        fragment->demolishAtRuntime = true;
        fragment->Initialize();
        // A fragment can break again at runtime. Its pieces then get their own full life: broken
        // at 1.5 s, they go at 3.5 s, although the fragment itself was due at 2 s.
        subscriptions += fragment->demolitionEvent.Subscribe([this](engine::FractureObject* d) { DestroyLastFragments(d); });
        if (engine::Rigidbody* rb = fragment->GetComponent<engine::Rigidbody>()) {
            rb->SetUseGravity(true);
            // The blast is centred on each fragment's own position, not on one point shared by the
            // wall.
            rb->AddExplosionForce(11.0f, fragment->transform()->position(), 1.0f, 0.25f, engine::ForceMode::Impulse);
            rb->AddTorque(torque, engine::ForceMode::Impulse);
        }
        Destroy(fragment->gameObject(), kFragmentLife);
    }
}

void DestructibleBehavior::DestroyLastFragments(engine::FractureObject* demolished) {
    if (!demolished) return;
    for (engine::FractureObject* fragment : demolished->fragments()) Destroy(fragment->gameObject(), kFragmentLife);
}

}  // namespace Quillo
