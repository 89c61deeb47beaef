/*
 * Tints a glow, finds the nearest animal and places the glow and label for it, all once in Start.
 * The search covers the active and the persistent scene, and its result stays in a Ref for
 * closestAnimal. Nothing here moves the glow afterwards, so it does not follow an animal that
 * walks away.
 */
#include "game/player/AnimalAura.h"

#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/player/AnimalStackPart.h"

namespace Quillo {

namespace {

// World height of the glow, used in place of the animal's own height.
constexpr float kAuraHeight = 0.25f;

// The active animal nearest to `from` in every loaded scene; the first found wins a tie.
engine::GameObject* NearestAnimal(const glm::vec3& from) {
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const engine::World& world = engine::World::Get();
    // Either scene may be absent and is then skipped; with no animal in both, the result is null.
    for (const engine::Scene* scene : {world.activeScene(), world.persistentScene()}) {
        if (!scene) continue;
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            for (AnimalStackPart* part : root->GetComponentsInChildren<AnimalStackPart>()) {
                const float d = glm::distance(from, part->transform()->position());
                // Strictly less, so an animal at an equal distance does not replace the one found
                // earlier.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = part->gameObject();
                }
            }
        }
    }
    return best;
}

}  // namespace

// Without a "(" find returns npos, and substr then keeps the whole name.
std::string AnimalAura::DisplayName(std::string_view objectName) {
    return std::string(objectName.substr(0, objectName.find('(')));
}

void AnimalAura::Start() {
    if (engine::GameObject* glow = aura.get()) {
        // A colour outside the two known values gives a null material, and the particles keep
        // their authored colours.
        const engine::MaterialPtr& tint = m_currentColorIndex == PossibleColor::red     ? redMat
                                          : m_currentColorIndex == PossibleColor::green ? greenMat
                                                                                        : nullptr;
        if (tint) {
            // Passing true includes inactive children, so particle systems switched on later carry
            // the tint as well.
            for (engine::ParticleSystem* ps : glow->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                ps->startColor = tint->color();
                // Both ends of the colour range get the same value, so particles do not vary
                // between two colours.
                ps->startColorMax = tint->color();
            }
        }
    }

    engine::GameObject* nearest = NearestAnimal(transform()->position());
    m_closestAnimalTrasnform = nearest;
    // With no animal in the scene there is nothing to mark: the aura stays where it was placed.
    if (!nearest) {
        if (engine::TextMesh* label = text.get()) label->text.clear();
        return;
    }
    if (engine::TextMesh* label = text.get()) label->text = DisplayName(nearest->name());
    transform()->SetLocalScale(glm::vec3(1.0f));
    if (engine::GameObject* glow = aura.get()) {
        const glm::vec3 p = nearest->transform()->position();
        // An animal at (2, 3, 5) gets its glow at (2, 0.25, 5), even if it stands high on a tower.
        glow->transform()->SetPosition(glm::vec3(p.x, kAuraHeight, p.z));
    }
}

}  // namespace Quillo
