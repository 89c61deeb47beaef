// Wall templates: the destructible element with its two weight walls, the brick wall with its
// brick, counter and side walls, the throwable wall block, and the walls' particle bursts.
#include <string>

#include <glm/glm.hpp>

#include "content/elements/ElementTemplates.h"
#include "content/elements/WallModels.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/elements/BreakableWallTrap.h"
#include "game/elements/DestructibleObjectBase.h"
#include "game/elements/WallGPE.h"

namespace Quillo::Content {

namespace {

// Five brick lines of 0.5 and the four gaps of 0.05 between them: 2.5 + 0.2 = 2.7. The trigger,
// the bloc and the counter's height all derive from this.
constexpr float kBrickWallHeight = 5 * 0.5f + 4 * 0.05f;

void BuildDestructibleElement(engine::GameObject& root) {
    root.AddComponent<DestructibleObjectBase>();
}

// Makes a child whose position is the box's foot: the collider's centre is lifted by half its
// height, so a box 3 high placed at y = 0 spans 0 to 3.
engine::GameObject* SolidBox(engine::GameObject& parent, const char* name, const glm::vec3& position, const glm::vec3& size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0.0f, size.y / 2, 0.0f});
    return go;
}

void BuildBreakableWall(engine::GameObject& root) {
    auto* wall = root.AddComponent<BreakableWallTrap>();
    // The name must match the one under which RegisterWallTemplates registers BuildWallBrick.
    wall->m_brickTemplate = engine::TemplateRegistry::Get().Find("WallBrick");
    // Brick height, spacing and line count repeat the numbers inside kBrickWallHeight; change them
    // together, or the colliders and the counter no longer fit the bricks.
    wall->m_brickHeight = 0.5f;
    wall->m_spacing = 0.05f;
    wall->m_lineCount = 5;
    // A quick shove back, then it settles.
    wall->m_damageCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 8.0f}, {0.15f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    // Bricks fly forward and up, spread sideways (forces over one step on 1 kg bricks).
    wall->breakWallForceMin = {-220.0f, 150.0f, 250.0f};
    wall->breakWallForceMax = {220.0f, 420.0f, 560.0f};

    auto* trigger = root.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // At 1.0 deep against the bloc's 0.6, the trigger stands out 0.2 beyond it at the front and
    // the back.
    trigger->SetSize({4.0f, kBrickWallHeight, 1.0f});
    trigger->SetCenter({0.0f, kBrickWallHeight / 2, 0.0f});
    wall->m_triggerCollider = trigger;

    engine::GameObject* bloc = SolidBox(root, "Bloc", {0.0f, 0.0f, 0.0f}, {4.4f, kBrickWallHeight, 0.6f});
    // Starts inactive, so its collider blocks nothing until it is activated.
    bloc->SetActive(false);
    wall->m_blocCollider = bloc;
    // Centred 3.5 out and 0.4 wide, their inner faces lie at 3.3 on either side, 1.1 beyond the
    // bloc's ends at 2.2.
    wall->m_invisibleWallArray = {SolidBox(root, "SideWallLeft", {-3.5f, 0.0f, 0.0f}, {0.4f, 3.0f, 1.2f}),
                                  SolidBox(root, "SideWallRight", {3.5f, 0.0f, 0.0f}, {0.4f, 3.0f, 1.2f})};

    engine::GameObject* counter = engine::GameObject::Create("Counter", root.transform());
    counter->transform()->SetLocalPosition({0.0f, kBrickWallHeight + 0.6f, 0.0f});
    wall->m_counterTfm = counter;
    // BuildWallCounter returns the object that carries the TextMesh, not the counter itself.
    wall->m_counterText = BuildWallCounter(*counter)->GetComponent<engine::TextMesh>();
}

void BuildWallGPE(engine::GameObject& root) {
    auto* wall = root.AddComponent<WallGPE>();
    auto* rb = root.AddComponent<engine::Rigidbody>();
    // Kinematic, so gravity and forces do not move the wall while this stays set.
    rb->SetIsKinematic(true);
    rb->SetMass(1.0f);
    wall->m_rigidbody = rb;
    auto* trigger = root.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // Same size as the block BuildWallBlock makes, raised by half its 1.8 height because that
    // block stands on its origin.
    trigger->SetSize({1.6f, 1.8f, 0.8f});
    trigger->SetCenter({0.0f, 0.9f, 0.0f});
    wall->m_triggerCollider = trigger;
    engine::GameObject* model = engine::GameObject::Create("Wall", root.transform());
    BuildWallBlock(*model);
    wall->m_wallParent = model;
}

}  // namespace

void RegisterWallTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    registry.Register("DestructibleObjectBase", BuildDestructibleElement, "Quillo.DestructibleObjectBase");
    // The kind is both the index into kWeightWalls and BuildWeightWall's choice of bricks (0) or
    // steel (1). The lambda captures it by value because it outlives the loop variable.
    for (int kind = 0; kind < 2; ++kind) {
        registry.Register(kWeightWalls[kind].templateName, [kind](engine::GameObject& root) { BuildWeightWall(root, kind); },
                          "Quillo.DestructibleBehavior");
    }
    registry.Register("WallBrick", BuildWallBrick);
    registry.Register("BreakableWallTrap", BuildBreakableWall, "Quillo.BreakableWallTrap");
    registry.Register("WallGPE", BuildWallGPE, "Quillo.WallGPE");
    registry.Register("DestructibleSmokeParticle", BuildDestructibleSmoke);
    registry.Register("MetalHitParticle", BuildMetalHit);
}

}  // namespace Quillo::Content
