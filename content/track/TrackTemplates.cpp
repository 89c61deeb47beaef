/*
 * Registers named templates for the pieces a track is made of. Each builder receives an empty root
 * object and adds a mesh filter, a renderer with shared materials and the component that gives the
 * piece its behaviour. Wall, platform and slope components are also handed their renderer, and the
 * platform gets a child object with arrow marks.
 */
#include "content/track/TrackTemplates.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "content/player/Primitives.h"
#include "game/track/BorderWall.h"
#include "game/elements/Platform.h"
#include "game/track/RoadMesh.h"
#include "game/elements/Slope.h"

namespace Quillo::Content {

namespace {

// The names passed to SetColor are shader properties, so they have to match those that the lit
// shader declares.
engine::MaterialPtr LitMaterial(const char* name, glm::vec4 color, glm::vec4 shadow) {
    auto m = std::make_shared<engine::Material>("Quillo/Lit", name);
    m->SetColor("_Color", color);
    m->SetColor("_ShadowColor", shadow);
    m->SetColor("_SpecularColor", glm::vec4(1, 1, 1, 1));
    return m;
}

// Shared by every piece so that the renderer can batch them.
const engine::MaterialPtr& RoadTopMaterial() {
    // Built on the first call and kept from then on. As every road piece holds this same material,
    // changing its colour at run time would recolour them all.
    static const auto m = LitMaterial("RoadTop", {0.36f, 0.38f, 0.45f, 1}, {0.22f, 0.23f, 0.30f, 1});
    return m;
}
const engine::MaterialPtr& RoadSideMaterial() {
    static const auto m = LitMaterial("RoadSide", {0.93f, 0.62f, 0.25f, 1}, {0.66f, 0.36f, 0.16f, 1});
    return m;
}
const engine::MaterialPtr& WallMaterial() {
    static const auto m = LitMaterial("BorderWall", {0.97f, 0.97f, 1.0f, 1}, {0.62f, 0.66f, 0.78f, 1});
    return m;
}
const engine::MaterialPtr& PlatformMaterial() {
    static const auto m = LitMaterial("Platform", {0.30f, 0.72f, 0.95f, 1}, {0.16f, 0.40f, 0.66f, 1});
    return m;
}
const engine::MaterialPtr& SlopeMaterial() {
    static const auto m = LitMaterial("Slope", {0.98f, 0.80f, 0.22f, 1}, {0.75f, 0.50f, 0.12f, 1});
    return m;
}

// Leaves the filter without a mesh of its own and returns the renderer, so that a builder can pass
// it on to the piece's component.
engine::MeshRenderer* AddMesh(engine::GameObject& go, std::vector<engine::MaterialPtr> materials) {
    go.AddComponent<engine::MeshFilter>();
    auto* r = go.AddComponent<engine::MeshRenderer>();
    r->sharedMaterials = std::move(materials);
    return r;
}

// Two white chevrons pointing right (+X), on a plane facing the runner (-Z), for a box about 1.2 high.
engine::GameObject* BuildSideHint(engine::GameObject& root) {
    namespace P = Primitives;
    engine::GameObject* hint = engine::GameObject::Create("SideHint", root.transform());
    static const auto white = P::SharedLitMaterial("SideHint", {1.0f, 1.0f, 1.0f, 1.0f});
    const auto bar = P::Box({0.5f, 0.14f, 0.03f});
    for (int i = 0; i < 2; ++i) {
        // Puts the two chevrons at x -0.28 and 0.24.
        const float x = -0.28f + 0.52f * static_cast<float>(i);
        // Turned by -45 degrees, the upper bar slopes down to the right and the lower one mirrors
        // it, so their right ends meet near y 0 and form the tip.
        P::AddPart(hint->transform(), "Up", bar, white, {x, 0.15f, 0.0f}, {0.0f, 0.0f, -45.0f});
        P::AddPart(hint->transform(), "Down", bar, white, {x, -0.15f, 0.0f}, {0.0f, 0.0f, 45.0f});
    }
    return hint;
}

}  // namespace

void RegisterTrackTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    registry.Register("RoadPiece", [](engine::GameObject& root) {
        // The order counts, as a renderer matches materials to parts of the mesh by index: top
        // first, then sides.
        AddMesh(root, {RoadTopMaterial(), RoadSideMaterial()});
        auto* road = root.AddComponent<RoadMesh>();
        road->m_precision = 1.0f;
        road->m_tolerance = 0.002f;
        road->m_subdivisions = 3;
        road->m_subdivDiameter = 0.4f;
        road->m_height = 1.2f;
        road->m_topUvsType = RoadMesh::TopUVsType::ScaleWithRoadAndBorders;
    });
    registry.Register("BorderWall", [](engine::GameObject& root) {
        auto* r = AddMesh(root, {WallMaterial()});
        root.AddComponent<BorderWall>()->m_meshRenderer = r;
    }, "Quillo.BorderWall");
    registry.Register("Platform", [](engine::GameObject& root) {
        auto* r = AddMesh(root, {PlatformMaterial()});
        auto* platform = root.AddComponent<Platform>();
        platform->m_meshRenderer = r;
        // The hint is created as a child of the root, so it moves with the platform, and the
        // stored pointer lets the component reach it without a search.
        platform->m_sideHint = BuildSideHint(root);
    }, "Quillo.Platform");
    registry.Register("Slope", [](engine::GameObject& root) {
        auto* r = AddMesh(root, {SlopeMaterial()});
        root.AddComponent<Slope>()->m_meshRenderer = r;
    }, "Quillo.Slope");
    // The trigger volume over a hole; its collider comes with the physics layer.
    registry.Register("HoleCollider", [](engine::GameObject&) {});
}

}  // namespace Quillo::Content
