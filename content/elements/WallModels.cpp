#include "content/elements/WallModels.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/animals/TimedDestroy.h"
#include "content/effects/Bursts.h"
#include "content/player/Primitives.h"
#include "engine/core/Random.h"
#include "engine/fracture/FractureObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "game/elements/DestructibleBehavior.h"

namespace Quillo::Content {

namespace {

namespace P = Primitives;
using glm::vec3;
using glm::vec4;

// Walls span the road (4 units) and its border walls.
constexpr float kWallWidth = 4.4f;

const vec4 kBrick{0.80f, 0.36f, 0.24f, 1.0f};
const vec4 kBrickInside{0.60f, 0.28f, 0.20f, 1.0f};
const vec4 kMortar{0.80f, 0.76f, 0.68f, 1.0f};
const vec4 kCoping{0.86f, 0.85f, 0.82f, 1.0f};
const vec4 kSteel{0.60f, 0.65f, 0.72f, 1.0f};
const vec4 kSteelDark{0.34f, 0.37f, 0.44f, 1.0f};
const vec4 kSteelInside{0.44f, 0.47f, 0.53f, 1.0f};
const vec4 kHazardYellow{0.98f, 0.78f, 0.12f, 1.0f};
const vec4 kHazardBlack{0.12f, 0.12f, 0.14f, 1.0f};
const vec4 kSign{0.14f, 0.15f, 0.20f, 1.0f};

// Boxes merged into one mesh, each coloured through its vertices: one renderer (and one fracture
// source) for a whole patterned wall.
class BoxSet {
public:
    void Add(const vec3& center, const vec3& size, const vec4& color) {
        const std::shared_ptr<engine::Mesh> box = P::Box(size);
        const auto base = static_cast<std::uint32_t>(m_mesh->vertices.size());
        for (std::size_t i = 0; i < box->vertices.size(); ++i) {
            m_mesh->vertices.push_back(box->vertices[i] + center);
            m_mesh->normals.push_back(box->normals[i]);
            m_mesh->uv.push_back(box->uv[i]);
            m_mesh->colors.push_back(color);
        }
        for (std::uint32_t index : box->GetTriangles()) m_triangles.push_back(base + index);
    }
    std::shared_ptr<engine::Mesh> Finish(const char* name) {
        m_mesh->name = name;
        m_mesh->SetTriangles(std::move(m_triangles));
        m_mesh->RecalculateBounds();
        return m_mesh;
    }

private:
    std::shared_ptr<engine::Mesh> m_mesh = std::make_shared<engine::Mesh>();
    std::vector<std::uint32_t> m_triangles;
};

vec4 Shade(const vec4& c, float k) {
    return vec4(glm::clamp(vec3(c) * k, 0.0f, 1.0f), c.a);
}

// Running-bond courses of bricks over a mortar core, a concrete coping on top.
std::shared_ptr<engine::Mesh> BrickWallMesh(float height, float depth) {
    BoxSet set;
    set.Add(vec3(0.0f), {kWallWidth - 0.06f, height - 0.06f, depth - 0.08f}, kMortar);
    constexpr int kCourses = 6;
    constexpr float gap = 0.05f;
    const float course = (height - 0.16f - gap * (kCourses - 1)) / kCourses;
    constexpr float brick = 0.86f;
    static const float shades[] = {1.0f, 0.92f, 1.06f, 0.96f, 1.02f, 0.9f, 1.08f};
    int s = 0;
    for (int k = 0; k < kCourses; ++k) {
        const float y = -height / 2 + course / 2 + (course + gap) * static_cast<float>(k);
        // Odd courses start half a brick in: the joints never line up.
        float x = -kWallWidth / 2 - (k % 2 ? brick / 2 : 0.0f);
        while (x < kWallWidth / 2) {
            const float from = std::max(x, -kWallWidth / 2), to = std::min(x + brick, kWallWidth / 2);
            if (to - from > 0.05f) {
                set.Add({(from + to) / 2, y, 0.0f}, {to - from - gap, course, depth}, Shade(kBrick, shades[s++ % 7]));
            }
            x += brick + gap;
        }
    }
    set.Add({0.0f, height / 2 - 0.06f, 0.0f}, {kWallWidth + 0.08f, 0.14f, depth + 0.08f}, kCoping);
    return set.Finish("BrickWall");
}

// Three riveted steel plates in a dark frame, hazard stripes along the foot and the top.
std::shared_ptr<engine::Mesh> SteelWallMesh(float height, float depth) {
    BoxSet set;
    set.Add(vec3(0.0f), {kWallWidth, height, depth - 0.1f}, kSteelDark);
    constexpr int kPlates = 3;
    const float stripe = 0.28f;
    const float plateW = (kWallWidth - 0.12f * (kPlates + 1)) / kPlates;
    const float plateH = height - 2.0f * stripe - 0.24f;
    for (int i = 0; i < kPlates; ++i) {
        const float x = -kWallWidth / 2 + 0.12f + plateW / 2 + (plateW + 0.12f) * static_cast<float>(i);
        set.Add({x, 0.0f, 0.0f}, {plateW, plateH, depth}, i == 1 ? Shade(kSteel, 1.06f) : kSteel);
        // A stiffening rib across each plate and rivets in its corners.
        set.Add({x, 0.0f, 0.0f}, {plateW * 0.9f, 0.12f, depth + 0.06f}, Shade(kSteel, 0.85f));
        for (const float dx : {-1.0f, 1.0f}) {
            for (const float dy : {-1.0f, 1.0f}) {
                set.Add({x + dx * (plateW / 2 - 0.14f), dy * (plateH / 2 - 0.14f), 0.0f}, {0.1f, 0.1f, depth + 0.05f},
                        kSteelDark);
            }
        }
    }
    for (const float y : {-height / 2 + stripe / 2, height / 2 - stripe / 2}) {
        constexpr int kBands = 11;
        const float band = kWallWidth / kBands;
        for (int b = 0; b < kBands; ++b) {
            set.Add({-kWallWidth / 2 + band * (static_cast<float>(b) + 0.5f), y, 0.0f}, {band, stripe, depth + 0.02f},
                    b % 2 ? kHazardBlack : kHazardYellow);
        }
    }
    return set.Finish("SteelWall");
}

engine::TextMesh* Text(engine::GameObject& go, float size, const vec4& color) {
    auto* text = go.AddComponent<engine::TextMesh>();
    text->characterSize = size;
    text->color = color;
    text->font = engine::ui::Font::DefaultBold();
    return text;
}

// A dark sign on the wall's front (toward the runner, who comes along +Z) carrying the weight.
// The sign is the label's child, so the label takes it along when it goes.
engine::TextMesh* WeightSign(engine::Transform* wall, float y, float depth, const vec4& textColor, const vec4& rim) {
    engine::GameObject* label = engine::GameObject::Create("Label", wall);
    label->transform()->SetLocalPosition({0.0f, y, -depth / 2 - 0.08f});
    engine::TextMesh* text = Text(*label, 0.95f, textColor);
    P::AddPart(label->transform(), "Sign", P::Box({3.5f, 1.25f, 0.06f}), P::LitMaterial("WallSign", kSign),
               {0.0f, 0.0f, 0.05f});
    P::AddPart(label->transform(), "SignRim", P::Box({3.66f, 1.41f, 0.04f}), P::LitMaterial("WallSignRim", rim),
               {0.0f, 0.0f, 0.07f});
    return text;
}

}  // namespace

void BuildWeightWall(engine::GameObject& root, int kind) {
    const bool metal = kind == 1;
    const float height = metal ? 2.8f : 2.6f;
    const float depth = metal ? 0.45f : 0.5f;
    // The root is the wall's centre: the smoke rises from it and the sparks fly just above the road.
    root.transform()->SetLocalPosition({0.0f, height / 2, 0.0f});

    root.AddComponent<engine::MeshFilter>()->sharedMesh = metal ? SteelWallMesh(height, depth) : BrickWallMesh(height, depth);
    // White: the vertex colours give the pattern, and the fragments theirs.
    root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(P::LitMaterial(metal ? "SteelWall" : "BrickWall", vec4(1.0f)));
    auto* trigger = root.AddComponent<engine::BoxCollider>();
    trigger->SetSize({kWallWidth, height, 0.8f});
    trigger->SetIsTrigger(true);

    auto* fracture = root.AddComponent<engine::FractureObject>();
    fracture->fragmentCount = metal ? 12 : 16;
    fracture->surfaceColor = metal ? kSteel : kBrick;
    fracture->interiorColor = metal ? kSteelInside : kBrickInside;
    // Steel pieces are heavier: the same burst throws them less high.
    fracture->density = metal ? 5.0f : 4.0f;
    fracture->maxTilt = 25.0f;

    auto* behavior = root.AddComponent<DestructibleBehavior>();
    behavior->m_fractureObject = fracture;
    behavior->m_requiredTowerWeight = kWeightWalls[metal ? 1 : 0].requiredWeight;
    // The sign stands on top of the wall, where the game camera sees it over a tall tower.
    const float signY = height / 2 + 0.72f;
    behavior->m_textMesh = metal ? WeightSign(root.transform(), signY, depth, kHazardYellow, kHazardYellow)
                                 : WeightSign(root.transform(), signY, depth, vec4(1.0f), kCoping);
}

void BuildWallBrick(engine::GameObject& root) {
    root.transform()->SetLocalScale({1.0f, 0.5f, 0.5f});
    // The pivot is the brick's foot, so a line of bricks stands on its line's height.
    std::shared_ptr<engine::Mesh> mesh = P::Box(vec3(1.0f));
    for (vec3& v : mesh->vertices) v.y += 0.5f;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    root.AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(P::LitMaterial("Brick", kBrick));
    // Each brick a little lighter or darker than the next.
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", Shade(kBrick, engine::Random::Range(0.88f, 1.08f)));
    renderer->SetPropertyBlock(block);
    root.AddComponent<engine::BoxCollider>()->SetCenter({0.0f, 0.5f, 0.0f});
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
}

engine::GameObject* BuildWallCounter(engine::GameObject& counter) {
    engine::GameObject* disc = P::AddPart(counter.transform(), "Disc", P::Cylinder(0.6f, 0.1f, 24), P::LitMaterial("CounterDisc", kSign),
                                          {0.0f, 0.0f, 0.04f}, {90.0f, 0.0f, 0.0f});
    // Behind the disc (its local +y turns to +Z, away from the runner).
    P::AddPart(disc->transform(), "Rim", P::Cylinder(0.68f, 0.06f, 24), P::LitMaterial("CounterRim", kCoping), {0.0f, 0.03f, 0.0f});
    engine::GameObject* text = engine::GameObject::Create("Text", counter.transform());
    text->transform()->SetLocalPosition({0.0f, 0.0f, -0.04f});
    Text(*text, 0.75f, vec4(1.0f));
    return text;
}

void BuildWallBlock(engine::GameObject& parent) {
    constexpr float w = 1.6f, h = 1.8f, d = 0.8f;
    BoxSet set;
    set.Add({0.0f, h / 2, 0.0f}, {w, h, d}, {0.74f, 0.74f, 0.72f, 1.0f});
    // A hazard band across the face, toward the runner.
    constexpr int kBands = 6;
    for (int b = 0; b < kBands; ++b) {
        set.Add({-w / 2 + w / kBands * (static_cast<float>(b) + 0.5f), h * 0.72f, -d / 2 - 0.01f}, {w / kBands, 0.3f, 0.04f},
                b % 2 ? kHazardBlack : kHazardYellow);
    }
    set.Add({0.0f, 0.06f, 0.0f}, {w + 0.1f, 0.12f, d + 0.1f}, {0.55f, 0.55f, 0.55f, 1.0f});
    engine::GameObject* block = engine::GameObject::Create("Block", parent.transform());
    block->AddComponent<engine::MeshFilter>()->sharedMesh = set.Finish("WallBlock");
    block->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(P::LitMaterial("WallBlock", vec4(1.0f)));
}

namespace {

engine::ParticleSystem* Burst(engine::GameObject& root, const char* name, int count) {
    return OneShotBurst(root.transform(), name, vec3(0.0f), count);
}

}  // namespace

void BuildDestructibleSmoke(engine::GameObject& root) {
    root.AddComponent<TimedDestroy>()->lifetime = 2.5f;
    engine::ParticleSystem* dust = Burst(root, "Dust", 30);
    dust->shape = engine::ParticleShape::Sphere;
    dust->shapeRadius = 1.4f;
    dust->startLifetime = {0.9f, 1.6f};
    dust->startSpeed = {0.8f, 2.6f};
    dust->startSize = {0.8f, 1.6f};
    dust->startColor = {0.86f, 0.82f, 0.74f, 1.0f};
    dust->startColorMax = {0.66f, 0.62f, 0.58f, 1.0f};
    dust->randomBetweenTwoColors = true;
    dust->gravityModifier = -0.05f;
    dust->sizeOverLifetimeEnabled = true;
    dust->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.7f);

    engine::ParticleSystem* chips = Burst(root, "Chips", 24);
    chips->shape = engine::ParticleShape::Sphere;
    chips->shapeRadius = 1.0f;
    chips->startLifetime = {0.5f, 0.9f};
    chips->startSpeed = {4.0f, 7.0f};
    chips->startSize = {0.1f, 0.22f};
    chips->startColor = kBrickInside;
    chips->startColorMax = kMortar;
    chips->randomBetweenTwoColors = true;
    chips->gravityModifier = 1.2f;
}

void BuildMetalHit(engine::GameObject& root) {
    root.AddComponent<TimedDestroy>()->lifetime = 1.2f;
    engine::ParticleSystem* sparks = Burst(root, "Sparks", 60);
    // A wide cone, mostly up and back toward the runner, so the tower does not hide it.
    sparks->transform()->SetLocalEulerAngles({-65.0f, 180.0f, 0.0f});
    sparks->shape = engine::ParticleShape::Cone;
    sparks->shapeAngle = 70.0f;
    sparks->shapeRadius = 0.5f;
    sparks->startLifetime = {0.35f, 0.7f};
    sparks->startSpeed = {5.0f, 10.0f};
    sparks->startSize = {0.15f, 0.32f};
    sparks->startColor = {1.0f, 0.97f, 0.75f, 1.0f};
    sparks->startColorMax = {1.0f, 0.62f, 0.15f, 1.0f};
    sparks->randomBetweenTwoColors = true;
    sparks->gravityModifier = 1.5f;
    sparks->sizeOverLifetimeEnabled = true;
    sparks->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);

    engine::ParticleSystem* flash = Burst(root, "Flash", 4);
    flash->shape = engine::ParticleShape::Sphere;
    flash->shapeRadius = 0.2f;
    flash->startLifetime = {0.1f, 0.16f};
    flash->startSpeed = {0.0f, 0.5f};
    flash->startSize = {2.0f, 2.8f};
    flash->startColor = {1.0f, 1.0f, 0.9f, 1.0f};
    flash->startColorMax = flash->startColor;
}

}  // namespace Quillo::Content
