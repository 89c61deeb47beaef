// Pickup, aura and mine templates. Pickups hover at the runner's chest height over their placement
// point, spinning on a pivot; their trigger spheres are generous so a near miss still collects.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/effects/Bursts.h"
#include "content/elements/CollectibleSpin.h"
#include "content/elements/ElementTemplates.h"
#include "content/player/Primitives.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Font.h"
#include "game/player/AnimalAura.h"
#include "game/elements/CollectibleKey.h"
#include "game/elements/CollectibleSoftCurrency.h"
#include "game/elements/CrowdMine.h"
#include "game/elements/GenericCollectible.h"

namespace Quillo::Content {

namespace {

namespace P = Primitives;

// Trigger, pivot, glints and pick-up burst are all placed at this height, so changing it moves
// them together.
constexpr float kHoverHeight = 0.9f;
// Centred at hover height, the sphere spans 0.9 - 0.65 = 0.25 to 1.55 above the placement point.
constexpr float kPickupRadius = 0.65f;
const glm::vec4 kGold{1.0f, 0.78f, 0.12f, 1.0f};
const glm::vec4 kDeepGold{0.92f, 0.58f, 0.05f, 1.0f};

// The collider sits on the root, next to the element's component and apart from any spinning
// pivot, so the bob does not move the trigger.
void AddTrigger(engine::GameObject& root, float radius, const glm::vec3& center) {
    auto* sphere = root.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetCenter(center);
    sphere->SetIsTrigger(true);
}

engine::ParticleSystem* AddParticles(engine::Transform* parent, const char* name, const glm::vec3& offset) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(offset);
    return go->AddComponent<engine::ParticleSystem>();
}

// A one-shot burst that fades and shrinks, left in the world after the pickup is gone.
engine::ParticleSystem* PickUpBurst(engine::Transform* parent, const glm::vec4& a, const glm::vec4& b, int count) {
    engine::ParticleSystem* ps = OneShotBurst(parent, "PickUpBurst", {0.0f, kHoverHeight, 0.0f}, count);
    // Without this the burst would go off as soon as the pickup appeared; it waits for an explicit
    // play through m_collisionPS.
    ps->playOnAwake = false;
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.25f;
    ps->startLifetime = {0.35f, 0.6f};
    ps->startSpeed = {2.5f, 5.0f};
    ps->startSize = {0.1f, 0.24f};
    ps->startColor = a;
    ps->startColorMax = b;
    ps->randomBetweenTwoColors = true;
    ps->gravityModifier = 0.4f;
    return ps;
}

// A few glints twinkling around the pickup while it waits.
engine::ParticleSystem* IdleGlints(engine::Transform* parent, const glm::vec4& color) {
    engine::ParticleSystem* ps = AddParticles(parent, "Glints", {0.0f, kHoverHeight, 0.0f});
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.55f;
    // Five glints a second, each living at most 0.8 seconds, leave about four alive at once, well
    // under the cap of 12.
    ps->rateOverTime = 5.0f;
    ps->startLifetime = {0.5f, 0.8f};
    ps->startSpeed = {0.1f, 0.3f};
    ps->startSize = {0.08f, 0.15f};
    ps->startColor = color;
    ps->startColorMax = glm::vec4(1.0f);
    ps->randomBetweenTwoColors = true;
    ps->maxParticles = 12;
    ps->colorOverLifetimeEnabled = true;
    // Alpha starts at zero, peaks at 40% of the life and returns to zero, so glints neither pop in
    // nor cut out.
    ps->colorOverLifetime = engine::Gradient({{glm::vec3(1.0f), 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.4f}, {0.0f, 1.0f}});
    return ps;
}

// The spinning parent of a pickup's model, at hover height.
engine::GameObject* AddPivot(engine::GameObject& root) {
    engine::GameObject* pivot = engine::GameObject::Create("Pivot", root.transform());
    pivot->transform()->SetLocalPosition({0.0f, kHoverHeight, 0.0f});
    // The spin turns only the pivot and what hangs from it, leaving the trigger and particles
    // still. The height set above becomes the centre of the bob: 0.78 to 1.02 with the default
    // bobHeight of 0.12.
    pivot->AddComponent<CollectibleSpin>();
    return pivot;
}

// Wiring shared by the coin, key and generic pickups. Builders must call it before they read
// m_pivot or m_loopPS, which it sets.
void SetUpPickup(Collectible& c, engine::GameObject& root, const glm::vec4& glint, const glm::vec4& burstA,
                 const glm::vec4& burstB) {
    AddTrigger(root, kPickupRadius, {0.0f, kHoverHeight, 0.0f});
    c.m_pivot = AddPivot(root);
    c.m_loopPS = IdleGlints(root.transform(), glint);
    c.m_collisionPS = PickUpBurst(root.transform(), burstA, burstB, 20);
}

// --- models, each centred on its pivot -----------------------------------------------------

// A gold coin standing on its edge, facing along the track, with a raised face and a star mark.
void CoinModel(engine::Transform* pivot) {
    const engine::MaterialPtr gold = P::LitMaterial("CoinGold", kGold);
    const engine::MaterialPtr deep = P::LitMaterial("CoinRim", kDeepGold);
    engine::GameObject* coin = engine::GameObject::Create("Coin", pivot);
    P::AddPart(coin->transform(), "Rim", P::SharedMesh(P::Shape::Cylinder, 0.45f, 0.1f, 0.0f, 28), deep, glm::vec3(0.0f), {90.0f, 0.0f, 0.0f});
    // Narrower than the rim but thicker, 0.14 against 0.1, so it stands out 0.02 on each side.
    P::AddPart(coin->transform(), "Face", P::SharedMesh(P::Shape::Cylinder, 0.36f, 0.14f, 0.0f, 28), gold, glm::vec3(0.0f), {90.0f, 0.0f, 0.0f});
    // A plus-shaped emboss on both faces.
    for (const float z : {-0.075f, 0.075f}) {
        // Each bar is 0.03 deep, so at z = 0.075 it spans 0.06 to 0.09: sunk 0.01 into the face,
        // whose surface is at 0.07, and 0.02 proud of it.
        P::AddPart(coin->transform(), "MarkV", P::SharedMesh(P::Shape::Box, 0.09f, 0.4f, 0.03f), deep, {0.0f, 0.0f, z});
        P::AddPart(coin->transform(), "MarkH", P::SharedMesh(P::Shape::Box, 0.4f, 0.09f, 0.03f), deep, {0.0f, 0.0f, z});
    }
}

// A key: a round bow with a hole, a shaft and two teeth, tilted for a livelier outline.
void KeyModel(engine::Transform* pivot) {
    const engine::MaterialPtr metal = P::LitMaterial("KeyMetal", {1.0f, 0.72f, 0.1f, 1.0f});
    const engine::MaterialPtr hole = P::LitMaterial("KeyHole", {0.35f, 0.2f, 0.05f, 1.0f});
    engine::GameObject* key = engine::GameObject::Create("Key", pivot);
    // The tilt goes on this child because CollectibleSpin overwrites the pivot's rotation each
    // frame with a pure yaw.
    key->transform()->SetLocalEulerAngles({0.0f, 0.0f, 35.0f});
    key->transform()->SetLocalScale(glm::vec3(1.15f));
    engine::Transform* k = key->transform();
    P::AddPart(k, "Bow", P::SharedMesh(P::Shape::Cylinder, 0.24f, 0.09f, 0.0f, 24), metal, {-0.32f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    // No hole is cut: a dark cylinder 0.11 thick runs through the 0.09 bow and shows 0.01 on both
    // faces. Equal thickness would put the surfaces in one plane and make them flicker.
    P::AddPart(k, "Hole", P::SharedMesh(P::Shape::Cylinder, 0.1f, 0.11f, 0.0f, 16), hole, {-0.32f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    P::AddPart(k, "Shaft", P::SharedMesh(P::Shape::Box, 0.58f, 0.09f, 0.09f), metal, {0.15f, 0.0f, 0.0f});
    P::AddPart(k, "Tooth1", P::SharedMesh(P::Shape::Box, 0.07f, 0.17f, 0.08f), metal, {0.38f, -0.11f, 0.0f});
    P::AddPart(k, "Tooth2", P::SharedMesh(P::Shape::Box, 0.07f, 0.12f, 0.08f), metal, {0.24f, -0.09f, 0.0f});
    P::AddPart(k, "Collar", P::SharedMesh(P::Shape::Box, 0.05f, 0.14f, 0.12f), metal, {-0.07f, 0.0f, 0.0f});
}

// A cut gem: two cones base to base, a taller one below.
void BuildGemModel(engine::GameObject& root) {
    const engine::MaterialPtr gem = P::LitMaterial("Gem", {0.2f, 0.8f, 1.0f, 1.0f});
    const engine::MaterialPtr top = P::LitMaterial("GemTable", {0.65f, 0.95f, 1.0f, 1.0f});
    // Each cone is offset by half its height, 0.11 up and 0.225 down, so the bases meet at y = 0.
    // Radius and side count must match or the seam shows a step.
    P::AddPart(root.transform(), "Crown", P::SharedMesh(P::Shape::Cone, 0.38f, 0.22f, 0.0f, 8), top, {0.0f, 0.11f, 0.0f});
    P::AddPart(root.transform(), "Pavilion", P::SharedMesh(P::Shape::Cone, 0.38f, 0.45f, 0.0f, 8), gem, {0.0f, -0.225f, 0.0f}, {180.0f, 0.0f, 0.0f});
    P::MergeParts(root);
}

// A heart: two lobes above a point.
void BuildHeartModel(engine::GameObject& root) {
    const engine::MaterialPtr red = P::LitMaterial("Heart", {1.0f, 0.22f, 0.35f, 1.0f});
    engine::Transform* t = root.transform();
    P::AddPart(t, "LobeL", P::SharedMesh(P::Shape::Sphere, 0.21f), red, {-0.16f, 0.12f, 0.0f});
    P::AddPart(t, "LobeR", P::SharedMesh(P::Shape::Sphere, 0.21f), red, {0.16f, 0.12f, 0.0f});
    // The half turn points the cone down. At 0.42 tall around y = -0.12 it spans 0.09 to -0.33, so
    // its base reaches up into the lobes.
    P::AddPart(t, "Point", P::SharedMesh(P::Shape::Cone, 0.3f, 0.42f, 0.0f, 20), red, {0.0f, -0.12f, 0.0f}, {0.0f, 0.0f, 180.0f});
    P::AddPart(t, "Fill", P::SharedMesh(P::Shape::Box, 0.34f, 0.2f, 0.3f), red, {0.0f, 0.06f, 0.0f}, {0.0f, 0.0f, 45.0f});
    P::MergeParts(root);
}

// A potion: a round flask with a neck, a cork and a bright liquid.
void BuildPotionModel(engine::GameObject& root) {
    const engine::MaterialPtr glass = P::LitMaterial("PotionGlass", {0.72f, 0.3f, 1.0f, 1.0f});
    const engine::MaterialPtr neck = P::LitMaterial("PotionNeck", {0.85f, 0.7f, 1.0f, 1.0f});
    const engine::MaterialPtr cork = P::LitMaterial("PotionCork", {0.62f, 0.42f, 0.22f, 1.0f});
    engine::Transform* t = root.transform();
    // The parts overlap in height so no gap shows: the flask tops out at 0.16, the neck runs from
    // 0.08 to 0.32 and the cork from 0.3 to 0.4.
    P::AddPart(t, "Flask", P::SharedMesh(P::Shape::Sphere, 0.28f), glass, {0.0f, -0.12f, 0.0f});
    P::AddPart(t, "Neck", P::SharedMesh(P::Shape::Cylinder, 0.09f, 0.24f), neck, {0.0f, 0.2f, 0.0f});
    P::AddPart(t, "Cork", P::SharedMesh(P::Shape::Cylinder, 0.11f, 0.1f), cork, {0.0f, 0.35f, 0.0f});
    P::MergeParts(root);
}

// --- element templates -----------------------------------------------------------------------

void BuildSoftCurrency(engine::GameObject& root) {
    // The component comes first because SetUpPickup stores the pivot and effects in it, and the
    // model then hangs from that pivot. Merging waits until the parts are in place.
    auto* coin = root.AddComponent<CollectibleSoftCurrency>();
    SetUpPickup(*coin, root, kGold, {1.0f, 0.95f, 0.6f, 1.0f}, kGold);
    CoinModel(coin->m_pivot->transform());
    P::MergeParts(root);
}

void BuildKey(engine::GameObject& root) {
    auto* key = root.AddComponent<CollectibleKey>();
    SetUpPickup(*key, root, {1.0f, 0.9f, 0.4f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f}, {1.0f, 0.7f, 0.1f, 1.0f});
    KeyModel(key->m_pivot->transform());
    P::MergeParts(root);
    // Keys are rare: a slow halo of light marks them from afar.
    engine::ParticleSystem* halo = key->m_loopPS.get();
    // Retunes the glints SetUpPickup made instead of adding a second system. Nine a second, living
    // at most 0.8 seconds, keep about seven alive, so the cap of 20 leaves room.
    halo->rateOverTime = 9.0f;
    halo->maxParticles = 20;
    halo->startSize = {0.15f, 0.3f};
}

// Leaves the pivot without a model, unlike the coin and key: the component is handed three model
// templates instead.
void BuildGenericCollectible(engine::GameObject& root) {
    auto* pickup = root.AddComponent<GenericCollectible>();
    SetUpPickup(*pickup, root, {0.8f, 0.9f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.7f, 0.85f, 1.0f, 1.0f});
    auto& registry = engine::TemplateRegistry::Get();
    // Looked up by name, so these strings must match the ones in RegisterCollectibleTemplates.
    pickup->m_collectibles = {registry.Find("GenericCollectible_Gem"), registry.Find("GenericCollectible_Heart"),
                              registry.Find("GenericCollectible_Potion")};
}

// The glow ring: a circle of short flat segments on the ground, light rising from it, and the name
// of the marked animal above.
void BuildAnimalAura(engine::GameObject& root) {
    auto* a = root.AddComponent<AnimalAura>();
    // Both materials stay on the component, while the ring and label start in the one its colour
    // index selects.
    a->greenMat = P::UnlitMaterial(engine::Shaders::Unlit, "AuraGreen", {0.3f, 1.0f, 0.45f, 1.0f});
    a->redMat = P::UnlitMaterial(engine::Shaders::Unlit, "AuraRed", {1.0f, 0.25f, 0.2f, 1.0f});
    a->m_currentColorIndex = AnimalAura::PossibleColor::green;
    const engine::MaterialPtr ringMat = a->m_currentColorIndex == AnimalAura::PossibleColor::green ? a->greenMat : a->redMat;

    // Ring, glow and name label all hang from this child, so they can be moved or hidden as one
    // through a->aura.
    engine::GameObject* aura = engine::GameObject::Create("Aura", root.transform());
    a->aura = aura;
    constexpr int kSegments = 22;
    constexpr float kRadius = 0.95f;
    const float segment = 2.0f * engine::Mathf::PI * kRadius / static_cast<float>(kSegments) * 1.08f;
    for (int i = 0; i < kSegments; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(kSegments);
        const float r = angle * engine::Mathf::Deg2Rad;
        P::AddPart(aura->transform(), "Ring", P::SharedMesh(P::Shape::Box, segment, 0.04f, 0.12f), ringMat,
                   {kRadius * std::sin(r), 0.0f, kRadius * std::cos(r)}, {0.0f, angle + 90.0f, 0.0f});
    }
    // Two layers: the first is dense, small and fast, the second sparse, large and slow, peaking
    // at alpha 0.45 so that it stays a faint haze.
    for (int i = 0; i < 2; ++i) {
        engine::ParticleSystem* glow = AddParticles(aura->transform(), "Glow", glm::vec3(0.0f));
        glow->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upward
        glow->shape = engine::ParticleShape::Cone;
        glow->shapeAngle = 3.0f;
        glow->shapeRadius = kRadius;
        // With lives of at most one second, about 26 particles are alive in the first layer and 8
        // in the second, within maxParticles.
        glow->rateOverTime = i == 0 ? 26.0f : 8.0f;
        glow->startLifetime = {0.6f, 1.0f};
        glow->startSpeed = i == 0 ? engine::MinMaxFloat{0.8f, 1.4f} : engine::MinMaxFloat{0.3f, 0.6f};
        glow->startSize = i == 0 ? engine::MinMaxFloat{0.1f, 0.2f} : engine::MinMaxFloat{0.35f, 0.5f};
        glow->maxParticles = 60;
        glow->colorOverLifetimeEnabled = true;
        glow->colorOverLifetime =
            engine::Gradient({{glm::vec3(1.0f), 0.0f}}, {{0.0f, 0.0f}, {i == 0 ? 1.0f : 0.45f, 0.2f}, {0.0f, 1.0f}});
    }
    engine::GameObject* labelObject = engine::GameObject::Create("Name", aura->transform());
    labelObject->transform()->SetLocalPosition({0.0f, 2.6f, 0.0f});
    auto* label = labelObject->AddComponent<engine::TextMesh>();
    label->characterSize = 0.75f;
    label->font = engine::ui::Font::DefaultBold();
    // Starts in the ring's colour so the two agree. The text is not set here; the component gets
    // the label through a->text.
    label->color = ringMat->color();
    a->text = label;
}

// A round mine with spikes and a red light on top.
void BuildCrowdMine(engine::GameObject& root) {
    auto* mine = root.AddComponent<CrowdMine>();
    // The radius of 0.6 reaches past the side spikes, whose tips are at 0.38 + 0.11 = 0.49, so
    // contact starts a little before the model is touched.
    AddTrigger(root, 0.6f, {0.0f, 0.35f, 0.0f});
    engine::GameObject* model = engine::GameObject::Create("Model", root.transform());
    mine->m_model = model;
    engine::Transform* m = model->transform();
    const engine::MaterialPtr shell = P::LitMaterial("MineShell", {0.22f, 0.22f, 0.26f, 1.0f});
    const engine::MaterialPtr spike = P::LitMaterial("MineSpike", {0.55f, 0.56f, 0.6f, 1.0f});
    const engine::MaterialPtr band = P::LitMaterial("MineBand", {1.0f, 0.8f, 0.1f, 1.0f});
    const engine::MaterialPtr light = P::UnlitMaterial(engine::Shaders::Unlit, "MineLight", {1.0f, 0.15f, 0.1f, 1.0f});
    P::AddPart(m, "Shell", P::SharedMesh(P::Shape::Sphere, 0.33f, 0.0f, 0.0f, 18, 12), shell, {0.0f, 0.36f, 0.0f});
    P::AddPart(m, "Band", P::SharedMesh(P::Shape::Cylinder, 0.345f, 0.08f, 0.0f, 24), band, {0.0f, 0.36f, 0.0f});
    for (int i = 0; i < 6; ++i) {
        const float yaw = 60.0f * static_cast<float>(i);
        const float r = yaw * engine::Mathf::Deg2Rad;
        const glm::vec3 dir(std::sin(r), 0.0f, std::cos(r));
        // The cone points along its own Y; the 90 degree pitch lays it along Z and the yaw then
        // turns it along dir. At 0.22 long and centred 0.38 out, its base lies at 0.27, inside the
        // shell's 0.33, so no gap shows.
        P::AddPart(m, "Spike", P::SharedMesh(P::Shape::Cone, 0.07f, 0.22f, 0.0f, 10), spike, glm::vec3(0.0f, 0.36f, 0.0f) + dir * 0.38f,
                   {90.0f, yaw, 0.0f});
    }
    // Set off-centre and leaning 25 degrees outward, which leaves the very top free for the light.
    P::AddPart(m, "SpikeTop", P::SharedMesh(P::Shape::Cone, 0.07f, 0.2f, 0.0f, 10), spike, {-0.16f, 0.7f, 0.0f}, {0.0f, 0.0f, 25.0f});
    P::AddPart(m, "Light", P::SharedMesh(P::Shape::Sphere, 0.085f), light, {0.0f, 0.71f, 0.0f});

    // Sits on the root beside the model, not under it, so hiding the model does not hide the
    // blast.
    engine::ParticleSystem* boom = OneShotBurst(root.transform(), "Explosion", {0.0f, 0.4f, 0.0f}, 36);
    boom->playOnAwake = false;
    // Undoes the shrinking that OneShotBurst sets, so particles keep their size and only darken
    // and fade.
    boom->sizeOverLifetimeEnabled = false;
    boom->shape = engine::ParticleShape::Hemisphere;
    boom->shapeRadius = 0.3f;
    // Turns the hemisphere's Z axis to point up, so debris flies up and outward, not into the
    // ground.
    boom->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    boom->startLifetime = {0.35f, 0.7f};
    boom->startSpeed = {3.0f, 7.0f};
    boom->startSize = {0.2f, 0.45f};
    boom->startColor = {1.0f, 0.85f, 0.2f, 1.0f};
    boom->startColorMax = {1.0f, 0.35f, 0.1f, 1.0f};
    boom->randomBetweenTwoColors = true;
    boom->gravityModifier = 0.6f;
    // Replaces the preset gradient: the tint drops to 35% over the life, so sparks darken as they
    // die, and alpha starts to fall at half the life instead of 60%.
    boom->colorOverLifetime = engine::Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(0.35f), 1.0f}},
                                               {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
    mine->m_particles = boom;
}

}  // namespace

// The three model templates are registered ahead of GenericCollectible, whose builder looks them
// up by name. Renaming one here means changing its Find call too.
void RegisterCollectibleTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    registry.Register("GenericCollectible_Gem", BuildGemModel);
    registry.Register("GenericCollectible_Heart", BuildHeartModel);
    registry.Register("GenericCollectible_Potion", BuildPotionModel);
    registry.Register("CollectibleSoftCurrency", BuildSoftCurrency, "Quillo.CollectibleSoftCurrency");
    registry.Register("CollectibleKey", BuildKey, "Quillo.CollectibleKey");
    registry.Register("GenericCollectible", BuildGenericCollectible, "Quillo.GenericCollectible");
    registry.Register("AnimalAura", BuildAnimalAura, "Quillo.AnimalAura");
    registry.Register("CrowdMine", BuildCrowdMine, "Quillo.CrowdMine");
}

}  // namespace Quillo::Content
