#include "content/elements/TrapModels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "content/elements/TrapHitRelay.h"
#include "content/player/Primitives.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "game/elements/AlternateDoorsMovement.h"
#include "game/elements/BallMovement.h"
#include "game/elements/DeathZone.h"
#include "game/elements/PendulumMovement.h"
#include "game/elements/RotatingTrapMovement.h"
#include "game/elements/SpringTrap.h"
#include "game/elements/SwatterMovement.h"
#include "game/elements/TrapMovement.h"

namespace Quillo::Content {

namespace {

// Sliding hazards stand off the centre line and keep to their half of the road, so the other half
// is always open: the runner cannot slow down to wait for a gap.
constexpr float kSlideReach = 0.7f;

namespace P = Primitives;
using MeshPtr = std::shared_ptr<engine::Mesh>;
using engine::GameObject;
using engine::Transform;
using glm::vec3;
using glm::vec4;

// Every instance of a trap draws the same meshes and materials.
using P::Shape;
P::Detail TrapDetail(Shape shape, float a, float b) {
    switch (shape) {
        case Shape::Cylinder:
            // Wide flat discs (saw blades, turntables) need more sides to look round.
            return {b < 0.15f && a > 0.5f ? 28 : 16, 0};
        case Shape::Cone:
            return {8, 0};
        default:
            return {};
    }
}
const P::ModelKit kit("Trap", TrapDetail);

// Metal reads light against the dark road; red and hazard yellow mark what hurts.
const vec4 kSteel{0.82f, 0.84f, 0.88f, 1.0f};
const vec4 kSawFace{1.0f, 0.5f, 0.08f, 1.0f};
const vec4 kSteelDark{0.45f, 0.47f, 0.52f, 1.0f};
const vec4 kFrame{0.24f, 0.25f, 0.29f, 1.0f};
const vec4 kRed{0.90f, 0.16f, 0.13f, 1.0f};
const vec4 kRedDark{0.62f, 0.08f, 0.07f, 1.0f};
const vec4 kYellow{1.0f, 0.78f, 0.08f, 1.0f};
const vec4 kBlack{0.09f, 0.09f, 0.11f, 1.0f};
const vec4 kLava{1.0f, 0.40f, 0.05f, 1.0f};
const vec4 kLavaHot{1.0f, 0.86f, 0.30f, 1.0f};

GameObject* Node(Transform* parent, const char* name, const vec3& position = vec3(0.0f),
                 const vec3& euler = vec3(0.0f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

// A part whose long (+Y) axis points along `direction`, with its local z along `across`.
GameObject* Pointing(Transform* parent, const char* name, MeshPtr mesh, const vec4& color, const vec3& position,
                     const vec3& direction, const vec3& across) {
    GameObject* go = kit.Part(parent, name, std::move(mesh), color, position);
    go->transform()->SetLocalRotation(engine::Quat::LookRotation(across, direction));
    return go;
}

// Alternating yellow and black blocks filling a box, along axis 0 (x), 1 (y) or 2 (z).
void HazardBand(Transform* parent, const vec3& center, const vec3& size, int axis, int blocks) {
    vec3 block = size;
    block[axis] = size[axis] / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        vec3 p = center;
        p[axis] += -0.5f * size[axis] + (static_cast<float>(i) + 0.5f) * block[axis];
        kit.Part(parent, "Hazard", kit.Box(block.x, block.y, block.z), i % 2 == 0 ? kYellow : kBlack, p);
    }
}

// --- trigger volumes -----------------------------------------------------------------------

GameObject* HitNode(Transform* parent, const vec3& position, const vec3& euler = vec3(0.0f)) {
    GameObject* go = Node(parent, "HitVolume", position, euler);
    go->AddComponent<TrapHitRelay>();
    return go;
}

void HitBox(Transform* parent, const vec3& center, const vec3& size) {
    auto* c = HitNode(parent, center)->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(true);
}

void HitSphere(Transform* parent, const vec3& center, float radius) {
    auto* c = HitNode(parent, center)->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(true);
}

// A capsule along the parent's local y.
void HitCapsule(Transform* parent, const vec3& center, float radius, float height) {
    auto* c = HitNode(parent, center)->AddComponent<engine::CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetIsTrigger(true);
}

// A flat disc (a saw's reach) about the parent's local y: the hull of a cylinder mesh.
void HitDisc(Transform* parent, const vec3& center, float radius, float thickness) {
    auto* c = HitNode(parent, center)->AddComponent<engine::MeshCollider>();
    c->SetConvex(true);
    c->SetSharedMesh(kit.Cylinder(radius, thickness));
    c->SetIsTrigger(true);
}

// --- shared pieces -------------------------------------------------------------------------

// A saw disc in the local xz plane: a steel disc with teeth raked along the spin and a red hub.
void SawBlade(Transform* blade, float radius) {
    kit.Part(blade, "Disc", kit.Cylinder(radius, 0.06f), kSteel, vec3(0.0f));
    // A hazard-orange face: a dark one melted into the asphalt.
    kit.Part(blade, "Face", kit.Cylinder(radius * 0.7f, 0.075f), kSawFace, vec3(0.0f));
    kit.Part(blade, "Hub", kit.Cylinder(radius * 0.24f, 0.12f), kRed, vec3(0.0f));
    const int teeth = 14;
    const float length = 0.16f + 0.1f * radius;
    for (int i = 0; i < teeth; ++i) {
        const float a = glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(teeth));
        const vec3 radial(std::sin(a), 0.0f, std::cos(a));
        const vec3 tangent(-std::cos(a), 0.0f, std::sin(a));  // the way the blade turns
        const vec3 dir = glm::normalize(radial + 0.55f * tangent);
        GameObject* tooth = Pointing(blade, "Tooth", kit.Cone(0.13f, length), kSteel,
                                     radial * (radius - 0.02f) + dir * (length * 0.5f), dir, engine::Vec3::up);
        tooth->transform()->SetLocalScale({1.0f, 1.0f, 0.35f});
    }
}

// Spikes all round a ball of `radius`.
void BallSpikes(Transform* ball, float radius, float length) {
    const float d = 0.57735f;
    const vec3 dirs[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0},  {0, 0, 1},   {0, 0, -1},  {d, d, d},
                         {-d, d, d}, {d, -d, d}, {d, d, -d}, {-d, -d, d}, {-d, d, -d}, {d, -d, -d}, {-d, -d, -d}};
    for (const vec3& dir : dirs) {
        const vec3 across = std::fabs(dir.y) > 0.9f ? engine::Vec3::forward : engine::Vec3::up;
        Pointing(ball, "Spike", kit.Cone(0.14f, length), kSteel, dir * (radius + length * 0.5f - 0.06f), dir,
                 glm::normalize(glm::cross(dir, glm::cross(across, dir))));
    }
}

// A spiked drum along the local y axis.
void SpikedDrum(Transform* roller, float length, int rings) {
    kit.Part(roller, "Drum", kit.Cylinder(0.3f, length), kRed, vec3(0.0f));
    kit.Part(roller, "Shaft", kit.Cylinder(0.07f, length + 0.25f), kSteel, vec3(0.0f));
    const float spike = 0.3f;
    for (int k = 0; k < rings; ++k) {
        const float y = -0.5f * length + (static_cast<float>(k) + 0.5f) * length / static_cast<float>(rings);
        for (int j = 0; j < 6; ++j) {
            const float a = glm::radians(60.0f * static_cast<float>(j) + (k % 2 == 0 ? 0.0f : 30.0f));
            const vec3 dir(std::cos(a), 0.0f, std::sin(a));
            Pointing(roller, "Spike", kit.Cone(0.1f, spike), kSteel, dir * (0.3f + spike * 0.5f - 0.04f) + vec3(0, y, 0),
                     dir, engine::Vec3::up);
        }
    }
}

// The groove a sliding trap runs in, across the whole road, with its end stops.
void RailSlot(Transform* root) {
    kit.Part(root, "Rail", kit.Box(4.4f, 0.02f, 0.3f), kBlack, {0.0f, 0.012f, 0.0f});
    for (float z : {-0.17f, 0.17f}) kit.Part(root, "RailEdge", kit.Box(4.4f, 0.025f, 0.05f), kYellow, {0.0f, 0.014f, z});
    for (float x : {-2.3f, 2.3f}) kit.Part(root, "RailStop", kit.Box(0.3f, 0.25f, 0.45f), kFrame, {x, 0.125f, 0.0f});
}

// --- the twelve kinds ------------------------------------------------------------------------

// A swatter on a pivot in the middle of the road: it lies flat on one half, then slaps over onto
// the other.
void BuildSwatter(GameObject& root) {
    Transform* r = root.transform();
    kit.Part(r, "Base", kit.Cylinder(0.32f, 0.3f), kFrame, {0.0f, 0.15f, 0.0f});
    HazardBand(r, {0.0f, 0.32f, 0.0f}, {0.7f, 0.06f, 0.5f}, 0, 5);
    GameObject* pivot = Node(r, "Pivot", {0.0f, 0.34f, 0.0f});
    Transform* p = pivot->transform();
    kit.Part(p, "Hub", kit.Cylinder(0.2f, 0.4f), kSteelDark, vec3(0.0f), {90.0f, 0.0f, 0.0f});
    kit.Part(p, "Arm", kit.Cylinder(0.09f, 0.85f), kSteel, {0.0f, 0.57f, 0.0f});
    kit.Part(p, "Paddle", kit.Box(0.12f, 1.1f, 1.45f), kRed, {0.0f, 1.5f, 0.0f});
    for (float y : {1.15f, 1.5f, 1.85f}) kit.Part(p, "Mesh", kit.Box(0.15f, 0.07f, 1.45f), kRedDark, {0.0f, y, 0.0f});
    for (float z : {-0.36f, 0.0f, 0.36f}) kit.Part(p, "Mesh", kit.Box(0.15f, 1.1f, 0.07f), kRedDark, {0.0f, 1.5f, z});
    HitBox(p, {0.0f, 1.12f, 0.0f}, {0.35f, 1.86f, 1.45f});

    auto* mover = root.AddComponent<SwatterMovement>();
    mover->m_swatterTransformPivot = pivot;
}

// A gantry over the road with a spiked ball swinging from it, side to side.
void BuildPendulum(GameObject& root) {
    Transform* r = root.transform();
    for (float x : {-2.35f, 2.35f}) {
        kit.Part(r, "Post", kit.Box(0.3f, 4.8f, 0.3f), kFrame, {x, 2.4f, 0.0f});
        HazardBand(r, {x, 0.6f, 0.0f}, {0.32f, 1.0f, 0.32f}, 1, 4);
    }
    // A slim, light beam: the game camera passes close under it, where a thick dark one would
    // sweep the screen as a black bar.
    kit.Part(r, "Beam", kit.Box(5.0f, 0.14f, 0.14f), kYellow, {0.0f, 4.75f, 0.0f});
    kit.Part(r, "Mount", kit.Box(0.5f, 0.24f, 0.24f), kFrame, {0.0f, 4.75f, 0.0f});
    GameObject* swing = Node(r, "Swing", {0.0f, 4.6f, 0.0f});
    Transform* s = swing->transform();
    kit.Part(s, "Axle", kit.Cylinder(0.15f, 0.5f), kSteelDark, vec3(0.0f), {90.0f, 0.0f, 0.0f});
    kit.Part(s, "Rod", kit.Cylinder(0.07f, 3.1f), kSteel, {0.0f, -1.6f, 0.0f});
    GameObject* bob = Node(s, "Bob", {0.0f, -3.7f, 0.0f});
    kit.Part(bob->transform(), "Ball", kit.Sphere(0.6f), kRed, vec3(0.0f));
    BallSpikes(bob->transform(), 0.6f, 0.4f);
    HitSphere(bob->transform(), vec3(0.0f), 0.75f);

    auto* mover = root.AddComponent<PendulumMovement>();
    mover->m_body = swing;
    mover->m_rotationDuration = 4.0f;
}

// A post in the middle of the road turning an arm with a mallet head round at body height.
void BuildRotatingHammer(GameObject& root) {
    Transform* r = root.transform();
    kit.Part(r, "Post", kit.Cylinder(0.28f, 1.2f), kFrame, {0.0f, 0.6f, 0.0f});
    HazardBand(r, {0.0f, 0.03f, 0.0f}, {1.2f, 0.04f, 1.2f}, 0, 5);
    GameObject* rotor = Node(r, "Rotor", {0.0f, 0.95f, 0.0f});
    Transform* t = rotor->transform();
    kit.Part(t, "Hub", kit.Cylinder(0.36f, 0.3f), kSteelDark, vec3(0.0f));
    kit.Part(t, "Arm", kit.Box(1.55f, 0.16f, 0.16f), kSteel, {0.9f, 0.0f, 0.0f});
    kit.Part(t, "Head", kit.Cylinder(0.36f, 0.95f), kRed, {1.85f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    for (float z : {-0.47f, 0.47f})
        kit.Part(t, "HeadCap", kit.Cylinder(0.38f, 0.08f), kSteel, {1.85f, 0.0f, z}, {90.0f, 0.0f, 0.0f});
    // From the hub out to the head, so a runner in the middle meets it whichever way it points.
    HitBox(t, {0.95f, 0.0f, 0.0f}, {2.5f, 0.76f, 0.96f});

    auto* mover = root.AddComponent<RotatingTrapMovement>();
    mover->m_body = rotor;
    mover->m_rotationDuration = 5.0f;
}

// Two doors, one per half of the road, rising out of it in turn.
void BuildAlternateDoors(GameObject& root) {
    Transform* r = root.transform();
    for (float x : {-2.2f, 2.2f}) {
        kit.Part(r, "Post", kit.Box(0.3f, 2.6f, 0.4f), kFrame, {x, 1.3f, 0.0f});
        HazardBand(r, {x, 2.3f, 0.0f}, {0.32f, 0.6f, 0.42f}, 1, 3);
    }
    HazardBand(r, {0.0f, 0.012f, 0.0f}, {4.0f, 0.024f, 0.34f}, 0, 9);
    GameObject* doors[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* door = Node(r, i == 0 ? "LeftDoor" : "RightDoor", {i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
        Transform* d = door->transform();
        kit.Part(d, "Panel", kit.Box(1.92f, 2.0f, 0.22f), kRed, {0.0f, 1.0f, 0.0f});
        kit.Part(d, "Stripe", kit.Box(1.94f, 0.22f, 0.24f), kYellow, {0.0f, 1.62f, 0.0f});
        kit.Part(d, "Stripe", kit.Box(1.94f, 0.1f, 0.24f), kRedDark, {0.0f, 0.5f, 0.0f});
        HitBox(d, {0.0f, 1.0f, 0.0f}, {1.92f, 2.0f, 0.3f});
        doors[i] = door;
    }
    auto* mover = root.AddComponent<AlternateDoorsMovement>();
    mover->m_leftDoor = doors[0];
    mover->m_rightDoor = doors[1];
    // One door is fully down before the other starts rising (2 × pause ≥ speed): one half of the
    // road is always open, and both are for a moment in between.
    mover->m_speed = 1.5f;
    mover->m_pause = 0.75f;
}

// Two pushers in housings beside the road; once the runner comes near they punch out across
// their halves of the road in turn.
void BuildSpring(GameObject& root) {
    Transform* r = root.transform();
    auto* spring = root.AddComponent<SpringTrap>();
    for (float s : {-1.0f, 1.0f}) {
        kit.Part(r, "Housing", kit.Box(2.0f, 1.4f, 1.4f), kFrame, {s * 3.4f, 0.7f, 0.0f});
        HazardBand(r, {s * 3.4f, 1.42f, 0.0f}, {2.0f, 0.04f, 1.4f}, 0, 6);
        GameObject* pusher = Node(r, "Pusher", {s * 2.25f, 0.0f, 0.0f});
        GameObject* end = Node(r, "PusherEnd", {s * 0.35f, 0.0f, 0.0f});
        Transform* p = pusher->transform();
        kit.Part(p, "Plate", kit.Box(0.3f, 1.2f, 1.2f), kRed, {0.0f, 0.7f, 0.0f});
        kit.Part(p, "Face", kit.Box(0.06f, 0.76f, 0.76f), kYellow, {-s * 0.16f, 0.7f, 0.0f});
        kit.Part(p, "Rod", kit.Cylinder(0.15f, 2.0f), kSteel, {s * 1.15f, 0.7f, 0.0f}, {0.0f, 0.0f, 90.0f});
        for (int k = 0; k < 3; ++k) {
            kit.Part(p, "Coil", kit.Cylinder(0.27f, 0.07f), kSteelDark,
                 {s * (0.45f + 0.4f * static_cast<float>(k)), 0.7f, 0.0f}, {0.0f, 0.0f, 90.0f});
        }
        HitBox(p, {0.0f, 0.7f, 0.0f}, {0.4f, 1.2f, 1.2f});
        spring->m_moveablePartsArray.emplace_back(pusher);
        spring->m_targetsArray.emplace_back(end);
    }
}

// A spiked ball rolling toward the runner while it patrols across the road.
void BuildSpikeBall(GameObject& root) {
    Transform* r = root.transform();
    RailSlot(r);
    GameObject* carriage = Node(r, "Carriage");
    Transform* c = carriage->transform();
    // The ball's own y axis points left: turning about it, its top comes at the runner.
    GameObject* axle = Node(c, "Axle", {0.0f, 0.9f, 0.0f}, {0.0f, 0.0f, 90.0f});
    GameObject* ball = Node(axle->transform(), "Ball");
    kit.Part(ball->transform(), "Core", kit.Sphere(0.6f), kRed, vec3(0.0f));
    BallSpikes(ball->transform(), 0.6f, 0.42f);
    HitSphere(c, {0.0f, 0.9f, 0.0f}, 0.8f);
    ball->AddComponent<BallMovement>()->m_speed = 0.8f;

    auto* slide = root.AddComponent<TrapMovement>();
    slide->m_body = carriage;
    slide->m_visual = ball;
    slide->m_minXPosition = -kSlideReach;
    slide->m_maxXPosition = kSlideReach;
    slide->m_duration = 6.0f;
}

RotatingTrapMovement* Spin(GameObject& root, GameObject* body, float turn) {
    auto* spin = root.AddComponent<RotatingTrapMovement>();
    spin->m_body = body;
    spin->m_rotationDuration = turn;
    return spin;
}

TrapMovement* Slide(GameObject& root, GameObject* body, float limit, float duration) {
    auto* slide = root.AddComponent<TrapMovement>();
    slide->m_body = body;
    slide->m_minXPosition = -limit;
    slide->m_maxXPosition = limit;
    slide->m_duration = duration;
    return slide;
}

constexpr float kSawTurn = 0.6f;

// A flat saw spinning just above the road on a short post, over a warning ring.
void BuildFixedHorizontalSaw(GameObject& root) {
    Transform* r = root.transform();
    kit.Part(r, "WarningRing", kit.Cylinder(1.1f, 0.02f), kYellow, {0.0f, 0.01f, 0.0f});
    kit.Part(r, "WarningInner", kit.Cylinder(1.0f, 0.024f), kBlack, {0.0f, 0.012f, 0.0f});
    kit.Part(r, "Post", kit.Cylinder(0.18f, 0.42f), kFrame, {0.0f, 0.21f, 0.0f});
    GameObject* blade = Node(r, "Blade", {0.0f, 0.44f, 0.0f});
    SawBlade(blade->transform(), 0.85f);
    HitDisc(r, {0.0f, 0.44f, 0.0f}, 1.0f, 0.3f);
    Spin(root, blade, kSawTurn);
}

// A flat saw on a carriage sliding across the road.
void BuildMovingHorizontalSaw(GameObject& root) {
    Transform* r = root.transform();
    RailSlot(r);
    GameObject* carriage = Node(r, "Carriage");
    Transform* c = carriage->transform();
    // The danger's footprint travels with it.
    kit.Part(c, "WarningRing", kit.Cylinder(0.86f, 0.022f), kYellow, {0.0f, 0.016f, 0.0f});
    kit.Part(c, "WarningInner", kit.Cylinder(0.76f, 0.026f), kBlack, {0.0f, 0.018f, 0.0f});
    kit.Part(c, "Post", kit.Cylinder(0.16f, 0.42f), kFrame, {0.0f, 0.21f, 0.0f});
    GameObject* blade = Node(c, "Blade", {0.0f, 0.44f, 0.0f});
    SawBlade(blade->transform(), 0.64f);
    HitDisc(c, {0.0f, 0.44f, 0.0f}, 0.78f, 0.3f);
    Slide(root, carriage, kSlideReach, 6.0f)->m_visual = blade;
    Spin(root, blade, kSawTurn);
}

// An upright saw facing the runner, half sunk in a slot in the road.
void BuildFixedVerticalSaw(GameObject& root) {
    Transform* r = root.transform();
    kit.Part(r, "Slot", kit.Box(2.1f, 0.02f, 0.28f), kBlack, {0.0f, 0.012f, 0.0f});
    for (float z : {-0.16f, 0.16f}) kit.Part(r, "SlotEdge", kit.Box(2.2f, 0.025f, 0.05f), kYellow, {0.0f, 0.014f, z});
    // The blade's own y axis points along the road: it spins in the plane across it.
    GameObject* tilt = Node(r, "Tilt", {0.0f, 0.12f, 0.0f}, {90.0f, 0.0f, 0.0f});
    GameObject* blade = Node(tilt->transform(), "Blade");
    SawBlade(blade->transform(), 0.88f);
    HitDisc(tilt->transform(), vec3(0.0f), 1.02f, 0.22f);
    Spin(root, blade, kSawTurn);
}

// An upright saw running along a slot across the road.
void BuildMovingVerticalSaw(GameObject& root) {
    Transform* r = root.transform();
    RailSlot(r);
    GameObject* carriage = Node(r, "Carriage");
    GameObject* tilt = Node(carriage->transform(), "Tilt", {0.0f, 0.15f, 0.0f}, {90.0f, 0.0f, 0.0f});
    GameObject* blade = Node(tilt->transform(), "Blade");
    SawBlade(blade->transform(), 0.66f);
    HitDisc(tilt->transform(), vec3(0.0f), 0.8f, 0.22f);
    Slide(root, carriage, kSlideReach, 6.0f)->m_visual = blade;
    Spin(root, blade, kSawTurn);
}

// A spiked drum lying across part of the road between two brackets, rolling toward the runner.
GameObject* SpikeCylinder(Transform* parent, float length, int rings) {
    for (float x : {-0.5f * length - 0.08f, 0.5f * length + 0.08f}) {
        kit.Part(parent, "Bracket", kit.Box(0.14f, 0.62f, 0.3f), kFrame, {x, 0.31f, 0.0f});
    }
    // The drum's own y axis points right: turning backward about it, its top comes at the runner.
    GameObject* axle = Node(parent, "Axle", {0.0f, 0.58f, 0.0f}, {0.0f, 0.0f, -90.0f});
    GameObject* roller = Node(axle->transform(), "Roller");
    SpikedDrum(roller->transform(), length, rings);
    HitCapsule(axle->transform(), vec3(0.0f), 0.56f, length + 0.2f);
    return roller;
}

void BuildFixedSpikeCylinder(GameObject& root) {
    Transform* r = root.transform();
    HazardBand(r, {0.0f, 0.012f, 0.0f}, {2.1f, 0.024f, 0.9f}, 0, 7);
    Spin(root, SpikeCylinder(r, 1.8f, 6), 1.2f);
}

void BuildMovingSpikeCylinder(GameObject& root) {
    Transform* r = root.transform();
    RailSlot(r);
    GameObject* carriage = Node(r, "Carriage");
    GameObject* roller = SpikeCylinder(carriage->transform(), 1.3f, 4);
    Slide(root, carriage, kSlideReach, 6.0f)->m_visual = roller;
    Spin(root, roller, 1.2f);
}

}  // namespace

const std::vector<TrapModel>& TrapModels() {
    static const std::vector<TrapModel> models = {
        {"Trap_Swatter", BuildSwatter},
        {"Trap_Pendulum", BuildPendulum},
        {"Trap_RotatingHammer", BuildRotatingHammer},
        {"Trap_AlternateDoors", BuildAlternateDoors},
        {"Trap_Spring", BuildSpring},
        {"Trap_SpikeBall", BuildSpikeBall},
        {"Trap_FixedHorizontalSaw", BuildFixedHorizontalSaw},
        {"Trap_MovingHorizontalSaw", BuildMovingHorizontalSaw},
        {"Trap_FixedVerticalSaw", BuildFixedVerticalSaw},
        {"Trap_MovingVerticalSaw", BuildMovingVerticalSaw},
        {"Trap_FixedSpikeCylinder", BuildFixedSpikeCylinder},
        {"Trap_MovingSpikeCylinder", BuildMovingSpikeCylinder},
    };
    return models;
}

void BuildDeathZone(GameObject& root, float width, float length) {
    root.AddComponent<DeathZone>();
    auto* zone = root.AddComponent<engine::BoxCollider>();
    zone->SetSize({width, 0.5f, length});
    zone->SetCenter({0.0f, 0.25f, 0.0f});
    zone->SetIsTrigger(true);
    Transform* r = root.transform();
    kit.Part(r, "Lava", kit.Box(width, 0.03f, length), kLava, {0.0f, 0.015f, 0.0f});
    // A few bubbles, spread evenly along the pool and staggered across it.
    const int bubbles = std::max(2, static_cast<int>(width * length * 1.5f));
    for (int k = 0; k < bubbles; ++k) {
        const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(bubbles);
        const float v = static_cast<float>((k * 7) % 5) / 4.0f - 0.5f;
        GameObject* b = kit.Part(r, "Bubble", kit.Sphere(0.09f + 0.04f * static_cast<float>(k % 3)), kLavaHot,
                             {(u - 0.5f) * width * 0.9f, 0.03f, v * length * 0.6f});
        b->transform()->SetLocalScale({1.0f, 0.35f, 1.0f});
    }
}

void BuildRotatingPlatformType1(GameObject& root) {
    Transform* r = root.transform();
    kit.Part(r, "Rim", kit.Cylinder(2.0f, 0.04f), kYellow, {0.0f, 0.02f, 0.0f});
    GameObject* table = Node(r, "Table");
    Transform* t = table->transform();
    kit.Part(t, "Disc", kit.Cylinder(1.9f, 0.05f), kSteel, {0.0f, 0.035f, 0.0f});
    for (float z : {-0.36f, 0.36f}) kit.Part(t, "ChannelEdge", kit.Box(3.72f, 0.07f, 0.08f), kFrame, {0.0f, 0.06f, z});
    GameObject* lava = Node(t, "LavaChannel", {0.0f, 0.05f, 0.0f});
    BuildDeathZone(*lava, 3.7f, 0.64f);
    Spin(root, table, 4.0f);
}

}  // namespace Quillo::Content
