// Portal templates: gates of two posts and a top bar around a translucent window. The colour portal
// is built 1 unit wide (its record's width stretches it) and 3 units tall; the operation portal is a
// unit square stretched by the record's width and height, with a big label on its window.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/effects/Bursts.h"
#include "content/elements/ElementTemplates.h"
#include "content/elements/PortalOperationLook.h"
#include "content/player/Primitives.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Font.h"
#include "game/elements/ColorPortal.h"
#include "game/elements/OperationPortal.h"
#include "game/presentation/FXColorChanger.h"

namespace Quillo::Content {

namespace {

namespace P = Primitives;

const glm::vec4 kPostColor{0.95f, 0.95f, 0.97f, 1.0f};
const glm::vec4 kCapColor{0.30f, 0.32f, 0.38f, 1.0f};
constexpr float kWindowAlpha = 0.45f;

// A box whose vertex alpha makes it see-through with a transparent shader; white, so the renderer's
// "_Color" alone gives its tint.
std::shared_ptr<engine::Mesh> GlassBox(const glm::vec3& size, float alpha) {
    std::shared_ptr<engine::Mesh> mesh = P::Box(size);
    mesh->colors.assign(mesh->vertices.size(), glm::vec4(1.0f, 1.0f, 1.0f, alpha));
    mesh->MarkChanged();
    return mesh;
}

void AddTrigger(engine::GameObject& root, const glm::vec3& size, const glm::vec3& center) {
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(true);
}

struct Gate {
    engine::GameObject* model = nullptr;
    engine::MeshRenderer* window = nullptr;
    engine::MeshRenderer* topBar = nullptr;
    std::vector<engine::MeshRenderer*> glints;
};

// Posts at x = ±0.5 from the road up to `height`, a bar across the top and the window between.
// `thickness` is the post radius in the gate's own (unstretched) units.
Gate BuildGate(engine::GameObject& root, float height, float thickness, const glm::vec4& windowColor) {
    Gate g;
    g.model = engine::GameObject::Create("Model", root.transform());
    engine::Transform* m = g.model->transform();
    const engine::MaterialPtr post = P::LitMaterial("PortalPost", kPostColor);
    const engine::MaterialPtr cap = P::LitMaterial("PortalCap", kCapColor);
    for (const float x : {-0.5f, 0.5f}) {
        const std::string side = x < 0 ? "Left" : "Right";
        P::AddPart(m, side + "Post", P::Cylinder(thickness, height), post, {x, height * 0.5f, 0.0f});
        P::AddPart(m, side + "Foot", P::Cylinder(thickness * 1.6f, height * 0.05f), cap, {x, height * 0.025f, 0.0f});
        P::AddPart(m, side + "Knob", P::Sphere(thickness * 1.45f), cap, {x, height + thickness * 0.6f, 0.0f});
    }
    const engine::MaterialPtr bar = P::UnlitMaterial(engine::Shaders::Unlit, "PortalBar", windowColor);
    engine::GameObject* top = P::AddPart(m, "TopBar", P::Box({1.0f, thickness * 1.6f, thickness * 1.6f}), bar,
                                         {0.0f, height - thickness * 0.5f, 0.0f});
    g.topBar = top->GetComponent<engine::MeshRenderer>();

    const float windowHeight = height - thickness * 2.2f;
    const engine::MaterialPtr glass = P::UnlitMaterial(engine::Shaders::UnlitTransparent, "PortalWindow", windowColor);
    engine::GameObject* window = P::AddPart(m, "Window", GlassBox({1.0f - thickness, windowHeight, 0.03f}, kWindowAlpha),
                                            glass, {0.0f, windowHeight * 0.5f, 0.0f});
    g.window = window->GetComponent<engine::MeshRenderer>();
    // Two slanted streaks of light make the pane read as glass.
    const engine::MaterialPtr shine =
        P::UnlitMaterial(engine::Shaders::UnlitTransparent, "PortalShine", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    for (engine::GameObject* streak :
         {P::AddPart(m, "Shine", P::Box({0.07f, windowHeight * 0.55f, 0.035f}), shine,
                     {-0.22f, windowHeight * 0.58f, -0.01f}, {0.0f, 0.0f, -18.0f}),
          P::AddPart(m, "ShineThin", P::Box({0.03f, windowHeight * 0.4f, 0.035f}), shine,
                     {-0.08f, windowHeight * 0.52f, -0.01f}, {0.0f, 0.0f, -18.0f})}) {
        g.glints.push_back(streak->GetComponent<engine::MeshRenderer>());
    }
    return g;
}

// Soft sparkles drifting up through the window while the portal waits.
engine::ParticleSystem* WindowSparkles(engine::Transform* parent, float height) {
    engine::GameObject* go = engine::GameObject::Create("Sparkles", parent);
    go->transform()->SetLocalPosition({0.0f, 0.1f, 0.0f});
    go->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upward
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->shape = engine::ParticleShape::Cone;
    ps->shapeAngle = 4.0f;
    ps->shapeRadius = 0.4f;
    ps->rateOverTime = 9.0f;
    ps->startLifetime = {height * 0.35f, height * 0.45f};
    ps->startSpeed = {1.8f, 2.6f};
    ps->startSize = {0.08f, 0.16f};
    ps->startColor = glm::vec4(1.0f);
    ps->startColorMax = glm::vec4(1.0f);
    ps->maxParticles = 40;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime = engine::Gradient({{glm::vec3(1.0f), 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.2f}, {0.0f, 1.0f}});
    return ps;
}

void BuildColorPortal(engine::GameObject& root) {
    constexpr float kHeight = 3.0f;
    auto* portal = root.AddComponent<ColorPortal>();
    AddTrigger(root, {1.0f, kHeight, 0.5f}, {0.0f, kHeight * 0.5f, 0.0f});
    const Gate gate = BuildGate(root, kHeight, 0.07f, glm::vec4(1.0f));
    portal->m_renderer = {gate.window, gate.topBar};

    auto* fx = gate.model->AddComponent<FXColorChanger>();
    fx->m_fxList = {WindowSparkles(gate.model->transform(), kHeight)};
    portal->m_fXColorChanger = fx;
}

engine::TextMesh* AddLabelText(engine::Transform* parent, const char* name, const glm::vec3& offset,
                               const glm::vec4& color, float characterSize) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(offset);
    auto* text = go->AddComponent<engine::TextMesh>();
    text->characterSize = characterSize;
    text->color = color;
    text->font = engine::ui::Font::DefaultBold();
    return text;
}

void BuildOperationPortal(engine::GameObject& root) {
    auto* portal = root.AddComponent<OperationPortal>();
    AddTrigger(root, {1.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 0.0f});
    const Gate gate = BuildGate(root, 1.0f, 0.045f, glm::vec4(0.25f, 0.65f, 1.0f, 1.0f));
    portal->m_portalWindow = gate.window;

    // The label floats just before the window, on the runner's side (the runner comes along +Z).
    engine::GameObject* holder = engine::GameObject::Create("LabelHolder", gate.model->transform());
    holder->transform()->SetLocalPosition({0.0f, 0.55f, -0.08f});
    // Letters about 0.9 units tall on the gate, whatever its size.
    engine::TextMesh* label = AddLabelText(holder->transform(), "Label", glm::vec3(0.0f), glm::vec4(1.0f), 0.9f);
    portal->m_operationText = label;
    auto* look = root.AddComponent<PortalOperationLook>();
    look->portal = portal;
    look->labelHolder = holder;
    look->frameTint = {gate.topBar};
    look->windowGlints.assign(gate.glints.begin(), gate.glints.end());
    // Darker copies stepping back and down: the letters read as solid blocks.
    for (int i = 1; i <= 4; ++i) {
        const float k = static_cast<float>(i);
        const float shade = 0.42f - 0.05f * k;
        engine::TextMesh* layer = AddLabelText(label->transform(), "Depth", {0.012f * k, -0.015f * k, 0.02f * k},
                                               glm::vec4(shade * 0.6f, shade * 0.7f, shade, 1.0f), 0.9f);
        look->depthLayers.emplace_back(layer);
    }

    // The burst when the window breaks as the portal is spent.
    engine::ParticleSystem* burst = OneShotBurst(gate.model->transform(), "WindowBurst", {0.0f, 0.5f, 0.0f}, 30);
    burst->playOnAwake = false;
    burst->shape = engine::ParticleShape::Sphere;
    burst->shapeRadius = 0.3f;
    burst->startLifetime = {0.4f, 0.7f};
    burst->startSpeed = {2.0f, 4.5f};
    burst->startSize = {0.1f, 0.22f};
    burst->startColor = {0.85f, 0.95f, 1.0f, 1.0f};
    burst->startColorMax = {0.45f, 0.75f, 1.0f, 1.0f};
    burst->randomBetweenTwoColors = true;
    burst->gravityModifier = 0.6f;
    burst->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    portal->m_portalWindowParticleSystem = burst;
    // The label shows its operand from the start, before any record configures it.
    portal->SetOperationValue(portal->OperationValue());
}

}  // namespace

void RegisterPortalTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    registry.Register("ColorPortal", BuildColorPortal, "Quillo.ColorPortal");
    registry.Register("OperationPortal", BuildOperationPortal, "Quillo.OperationPortal");
}

}  // namespace Quillo::Content
