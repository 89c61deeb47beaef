/*
 * Assembles each animal from primitive meshes under a given root and holds the table of names and
 * weights. BuildAnimal reads the weight, then hands the root to the builder of that kind. A
 * builder calls Begin first, because the helpers after it work on the Rig it fills, then adds
 * torso parts, legs, head and mostly a tail, and ends with Finish. The Rig is dropped after the
 * build; what lasts is written into the AnimalBob and AnimalStackPart components. Last, the
 * fixed-colour details are merged while the skin material is kept apart.
 */
#include "content/animals/AnimalModels.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "content/animals/AnimalBob.h"
#include "content/player/Primitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/AnimalStackPart.h"

namespace Quillo::Content {

namespace {

namespace P = Primitives;
using MeshPtr = std::shared_ptr<engine::Mesh>;
using glm::vec3;
using glm::vec4;

// Every instance of a kind draws the same meshes. Small details (eyes, glints, nostrils) need few
// segments at phone size.
using P::Shape;
// Picks the segment counts for a mesh from its shape and, for spheres, its size. An eye of radius
// 0.07 gets the coarse 8 by 5 sphere, a skull of 0.6 the finer 12 by 8.
P::Detail AnimalDetail(Shape shape, float a, float /*b*/) {
    switch (shape) {
        case Shape::Sphere:
            // The limit is exclusive, so a sphere of exactly 0.1, like the cat's muzzle, still
            // gets the finer mesh.
            return a < 0.1f ? P::Detail{8, 5} : P::Detail{12, 8};
        case Shape::Capsule:
            return {10, 3};
        case Shape::Cylinder:
            return {12, 0};
        case Shape::Cone:
            return {10, 0};
        case Shape::Box:
            // A box leaves the switch and takes the default Detail, as would a value outside the
            // enum.
            break;
    }
    return {};
}

// Details (eyes, horns, spots) share one material per colour; the skin is each animal's own, since
// colour portals and the fever recolour the mount's.
const P::ModelKit kit("AnimalDetail", AnimalDetail);

// Also the default colour of Eyes, so a change here reaches the eyes of each kind that passes no
// colour of its own.
const vec4 kBlack{0.08f, 0.08f, 0.10f, 1};
const vec4 kIvory{0.98f, 0.95f, 0.86f, 1};

// Working state of one build, passed from helper to helper. Its raw pointers own nothing and point
// into the hierarchy under the root. Begin fills it except for the head, which stays null until
// Head runs.
struct Rig {
    engine::GameObject* root = nullptr;
    engine::Transform* model = nullptr;
    engine::Transform* torso = nullptr;
    engine::Transform* head = nullptr;
    // Made anew for each animal. Parts drawn with it follow a recolour; parts drawn with a
    // kit.Flat material keep their colour.
    engine::MaterialPtr skin;
    AnimalBob* bob = nullptr;
    AnimalStackPart* part = nullptr;
    // Set on the root, the torso and the head, the three objects that are given colliders here.
    int layer = 0;
};

// Adds a body that follows its transform instead of being pushed by forces. Gravity is switched
// off as well, so code that lets the body fall has to turn gravity on besides ending the kinematic
// state.
engine::Rigidbody* KinematicBody(engine::GameObject& go, float mass) {
    auto* rb = go.AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    return rb;
}

// The root's components, the animated model pivot and the torso body. The torso's first part must
// be the skin-coloured body: it is the renderer that colour changes reach.
Rig Begin(engine::GameObject& root, Animal kind, float weight, const vec4& skinColor) {
    Rig r;
    r.root = &root;
    r.layer = engine::Layers::NameToLayer("Animal");
    root.SetLayer(r.layer);
    r.skin = P::LitMaterial(root.name() + "Skin", skinColor);
    // The weight goes to two places: inGameWeight here and the mass of the root's body below.
    // Changing one does not change the other.
    r.part = root.AddComponent<AnimalStackPart>();
    r.part->inGameWeight = weight;
    r.part->animalType = kind;
    auto* animator = root.AddComponent<AnimalAnimator>();
    // The stack part and the bob share this one animator, which is how the tower's state reaches
    // the animation.
    r.part->m_animator = animator;
    KinematicBody(root, weight);
    r.bob = root.AddComponent<AnimalBob>();
    r.bob->animator = animator;

    engine::GameObject* model = engine::GameObject::Create("Model", root.transform());
    r.model = model->transform();
    // The bob moves this child and not the root, so the main collider and the Back point, which
    // belong to the root, keep still while the model bounces.
    r.bob->modelPivot = model;
    engine::GameObject* torso = engine::GameObject::Create("Torso", r.model);
    torso->SetLayer(r.layer);
    // The torso weighs 1 whatever the kind; the animal's own weight is on the root's body only.
    KinematicBody(*torso, 1.0f);
    r.torso = torso->transform();
    return r;
}

// Adds the torso's box. Begin gives the torso no offset from the model, so center is measured from
// the ground point, as in the positions of the torso's parts.
void TorsoCollider(Rig& r, const vec3& center, const vec3& size) {
    auto* box = r.torso->gameObject()->AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
}

// Creates the head as a child of the model and a sibling of the torso, so the two bodies can part.
// The neck is the point it turns about, and the collider and the parts added to the returned
// transform are placed relative to it: the elephant's neck at z 1.0 and skull at 0.2 put the skull
// at 1.2.
engine::Transform* Head(Rig& r, const vec3& neck, const vec3& colliderCenter, float radius) {
    engine::GameObject* head = engine::GameObject::Create("Head", r.model);
    head->SetLayer(r.layer);
    head->transform()->SetLocalPosition(neck);
    KinematicBody(*head, 0.5f);
    auto* sphere = head->AddComponent<engine::SphereCollider>();
    sphere->SetCenter(colliderCenter);
    sphere->SetRadius(radius);
    r.head = head->transform();
    r.bob->head = head;
    return r.head;
}

// A limb hanging from its hip: `length` from the pivot down to the ground.
void Leg(Rig& r, const vec3& hip, float length, float radius, const engine::MaterialPtr& mat,
         const engine::MaterialPtr& foot, float phase) {
    // The pivot sits at the hip and belongs to the torso, so turning it swings the whole limb, and
    // the legs go with the torso when the animal comes apart.
    engine::GameObject* pivot = engine::GameObject::Create("Leg", r.torso);
    pivot->transform()->SetLocalPosition(hip);
    // The capsule's centre lies half a length below the hip, so the segment runs from the hip down
    // to the full length.
    kit.Part(pivot->transform(), "Segment", kit.Capsule(radius, length), mat, {0, -length * 0.5f, 0});
    // The foot is a flattened ball pushed a little forward. For the elephant, with length 1.0 and
    // radius 0.26, its centre is at -0.766 and its half height is 0.286 * 0.7 = 0.2, so the sole
    // ends at about -0.966, just above the ground.
    kit.Part(pivot->transform(), "Foot", kit.Sphere(radius * 1.1f), foot, {0, -length + radius * 0.9f, radius * 0.3f},
         vec3(0.0f), {1.0f, 0.7f, 1.25f});
    // The order of the limbs carries no meaning here; each one brings its own phase.
    r.bob->limbs.push_back({pivot, phase});
}

// Four legs: front pair at +z, back pair at -z; diagonal pairs stride together.
void FourLegs(Rig& r, float x, float z, float length, float radius, const engine::MaterialPtr& mat,
              const engine::MaterialPtr& foot) {
    // The hip height equals the leg length, which is what puts the feet on the ground. Here the
    // front left and back right legs start at phase 0, the other two half a stride later.
    Leg(r, {-x, length, z}, length, radius, mat, foot, 0.0f);
    Leg(r, {x, length, z}, length, radius, mat, foot, 0.5f);
    Leg(r, {-x, length, -z}, length, radius, mat, foot, 0.5f);
    Leg(r, {x, length, -z}, length, radius, mat, foot, 0.0f);
}

// Creates the point the tail turns about and hands it to the bob; the caller hangs the visible
// parts on the returned transform. The gorilla and the flora never call this, so for them the
// bob's tail stays unset.
engine::Transform* Tail(Rig& r, const vec3& pivotPos) {
    engine::GameObject* pivot = engine::GameObject::Create("Tail", r.torso);
    pivot->transform()->SetLocalPosition(pivotPos);
    r.bob->tail = pivot;
    return pivot->transform();
}

// Places two eyes at -x and x in head space, each with a small white glint in front. The z has to
// lie near the front of the face, or the eyes sink into the skull.
void Eyes(engine::Transform* head, float x, float y, float z, float radius, const vec4& color = kBlack) {
    kit.Part(head, "EyeL", kit.Sphere(radius), kit.Flat(color), {-x, y, z});
    kit.Part(head, "EyeR", kit.Sphere(radius), kit.Flat(color), {x, y, z});
    // A glint keeps the eyes alive at phone size.
    kit.Part(head, "GlintL", kit.Sphere(radius * 0.35f), kit.Flat({1, 1, 1, 1}),
         {-x + radius * 0.3f, y + radius * 0.35f, z + radius * 0.75f});
    // The glint shifts towards +x on both eyes instead of being mirrored, as if lit from one side.
    // With x 0.33 and radius 0.07 the shift is 0.021, giving -0.309 on the left and 0.351 on the
    // right.
    kit.Part(head, "GlintR", kit.Sphere(radius * 0.35f), kit.Flat({1, 1, 1, 1}),
         {x + radius * 0.3f, y + radius * 0.35f, z + radius * 0.75f});
}

// Mirrored pair of parts; `euler` is for the left one (-x), the right one mirrors its y and z turns.
void Pair(engine::Transform* parent, const char* name, const MeshPtr& mesh, const engine::MaterialPtr& mat,
          const vec3& leftPos, const vec3& euler = vec3(0.0f), const vec3& scale = vec3(1.0f)) {
    // Only the position and the turns are mirrored, not the mesh, so the mesh itself must be
    // symmetric in x. The cow's horn at x -0.25 with a z turn of 30 gets its twin at 0.25 with
    // -30. Both parts carry the same name, so a name alone does not tell them apart.
    kit.Part(parent, name, mesh, mat, leftPos, euler, scale);
    kit.Part(parent, name, mesh, mat, {-leftPos.x, leftPos.y, leftPos.z}, {euler.x, -euler.y, -euler.z}, scale);
}

// Closes the build with the main collider and the two attachment points. Builders pass a box whose
// centre is at half its height, so it stands on the ground: the elephant's 1.25 and 2.5 span 0 to
// 2.5. They also put back behind seat in z, so the next animal stands behind the rider.
void Finish(Rig& r, const vec3& mainCenter, const vec3& mainSize, const vec3& back, const vec3& seat) {
    auto* main = r.root->AddComponent<engine::BoxCollider>();
    main->SetCenter(mainCenter);
    main->SetSize(mainSize);
    r.part->collider = main;
    // Belongs to the root and not to the model, so the place where the next animal stands does not
    // move with the stride.
    engine::GameObject* up = engine::GameObject::Create("Back", r.root->transform());
    up->transform()->SetLocalPosition(back);
    r.part->upAnimalTransform = up;
    // On the model, so the rider bobs with the stride.
    engine::GameObject::Create("Seat", r.model)->transform()->SetLocalPosition(seat);
}

// --- the animals -------------------------------------------------------------------------------

void Elephant(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::elephant, w, {0.60f, 0.64f, 0.74f, 1});
    // The half height is 0.9 * 0.9 = 0.81, so the body spans 0.74 to 2.36. The hips at 1.0 are
    // hidden inside it, and Back at 2.35 lies just under its top.
    kit.Part(r.torso, "Body", kit.Sphere(0.9f), r.skin, {0, 1.55f, 0}, vec3(0.0f), {0.95f, 0.9f, 1.25f});
    TorsoCollider(r, {0, 1.55f, 0}, {1.7f, 1.6f, 2.2f});
    FourLegs(r, 0.45f, 0.62f, 1.0f, 0.26f, r.skin, kit.Flat(kIvory));
    engine::Transform* tail = Tail(r, {0, 1.65f, -1.08f});
    kit.Part(tail, "Tail", kit.Capsule(0.05f, 0.7f), r.skin, {0, -0.3f, -0.03f}, {10, 0, 0});
    kit.Part(tail, "Tuft", kit.Sphere(0.08f), kit.Flat({0.35f, 0.37f, 0.45f, 1}), {0, -0.65f, -0.08f});
    engine::Transform* h = Head(r, {0, 2.0f, 1.0f}, {0, 0, 0.2f}, 0.6f);
    kit.Part(h, "Skull", kit.Sphere(0.6f), r.skin, {0, 0, 0.2f});
    // The x turn of 90 stands the thin disc on its edge so that its flat side faces forward; the y
    // turn angles it.
    Pair(h, "Ear", kit.Cylinder(0.55f, 0.06f), r.skin, {-0.68f, 0.05f, 0.05f}, {90, -20, 0});
    // Smaller but slightly thicker than the ear and set 0.04 further forward, so the pink shows in
    // front instead of being covered by the skin.
    Pair(h, "EarInside", kit.Cylinder(0.42f, 0.07f), kit.Flat({0.93f, 0.66f, 0.72f, 1}), {-0.66f, 0.05f, 0.09f}, {90, -20, 0});
    // Three overlapping capsules make one curved trunk: they get thinner from 0.17 to 0.11, and
    // their tilt goes from 25 through 5 to -30.
    kit.Part(h, "Trunk1", kit.Capsule(0.17f, 0.55f), r.skin, {0, -0.35f, 0.68f}, {25, 0, 0});
    kit.Part(h, "Trunk2", kit.Capsule(0.13f, 0.5f), r.skin, {0, -0.75f, 0.8f}, {5, 0, 0});
    kit.Part(h, "Trunk3", kit.Capsule(0.11f, 0.38f), r.skin, {0, -1.08f, 0.88f}, {-30, 0, 0});
    // A cone points up by default; the x turn of 60 tips it forward.
    Pair(h, "Tusk", kit.Cone(0.07f, 0.45f), kit.Flat(kIvory), {-0.26f, -0.38f, 0.68f}, {60, 0, 0});
    Eyes(h, 0.33f, 0.15f, 0.66f, 0.07f);
    Finish(r, {0, 1.25f, 0.3f}, {1.9f, 2.5f, 3.0f}, {0, 2.35f, -0.3f}, {0, 2.4f, 0.45f});
}

void Cow(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::cow, w, {0.97f, 0.97f, 0.95f, 1});
    // The spots, ears, hooves and tail tuft share this fixed colour, so they stay dark when the
    // skin is recoloured.
    const auto spot = kit.Flat({0.12f, 0.12f, 0.14f, 1});
    const auto pink = kit.Flat({1.0f, 0.72f, 0.74f, 1});
    // A capsule stands upright by default, so the x turn of 90 lays it along z. Its top is at 1.05
    // + 0.5 = 1.55, the height given to Back and Seat below.
    kit.Part(r.torso, "Body", kit.Capsule(0.5f, 1.8f), r.skin, {0, 1.05f, 0}, {90, 0, 0});
    // Squashed along x to lie on the flank like a patch. Its outer side reaches 0.44 + 0.24 * 0.3
    // = 0.512, just past the body's radius of 0.5; a body of another size needs the spots moved
    // too.
    kit.Part(r.torso, "Spot", kit.Sphere(0.24f), spot, {0.44f, 1.18f, 0.3f}, vec3(0.0f), {0.3f, 1.0f, 1.3f});
    kit.Part(r.torso, "Spot", kit.Sphere(0.22f), spot, {-0.45f, 1.0f, -0.35f}, vec3(0.0f), {0.3f, 1.1f, 1.0f});
    kit.Part(r.torso, "Spot", kit.Sphere(0.26f), spot, {0.1f, 1.52f, -0.4f}, vec3(0.0f), {1.2f, 0.3f, 1.0f});
    kit.Part(r.torso, "Udder", kit.Sphere(0.16f), pink, {0, 0.58f, -0.35f});
    TorsoCollider(r, {0, 1.05f, 0}, {1.0f, 1.0f, 1.8f});
    FourLegs(r, 0.3f, 0.6f, 0.7f, 0.13f, r.skin, spot);
    engine::Transform* tail = Tail(r, {0, 1.3f, -0.9f});
    kit.Part(tail, "Tail", kit.Capsule(0.04f, 0.7f), r.skin, {0, -0.3f, -0.05f}, {15, 0, 0});
    kit.Part(tail, "Tuft", kit.Sphere(0.08f), spot, {0, -0.65f, -0.12f});
    engine::Transform* h = Head(r, {0, 1.35f, 0.85f}, {0, 0.05f, 0.3f}, 0.38f);
    kit.Part(h, "Skull", kit.Box(0.55f, 0.55f, 0.6f), r.skin, {0, 0.05f, 0.25f});
    kit.Part(h, "Muzzle", kit.Box(0.5f, 0.3f, 0.25f), pink, {0, -0.12f, 0.58f});
    Pair(h, "Nostril", kit.Sphere(0.04f), spot, {-0.1f, -0.08f, 0.71f});
    Pair(h, "Horn", kit.Cone(0.07f, 0.3f), kit.Flat(kIvory), {-0.25f, 0.4f, 0.2f}, {0, 0, 30});
    Pair(h, "Ear", kit.Box(0.3f, 0.08f, 0.15f), spot, {-0.38f, 0.2f, 0.2f}, {0, 0, -15});
    Eyes(h, 0.2f, 0.15f, 0.56f, 0.06f);
    Finish(r, {0, 0.95f, 0.15f}, {1.1f, 1.9f, 2.3f}, {0, 1.55f, -0.25f}, {0, 1.55f, 0.45f});
}

void Dog(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::dog, w, {0.86f, 0.60f, 0.34f, 1});
    const auto cream = kit.Flat({0.98f, 0.90f, 0.75f, 1});
    const auto brown = kit.Flat({0.42f, 0.25f, 0.14f, 1});
    kit.Part(r.torso, "Body", kit.Capsule(0.3f, 1.15f), r.skin, {0, 0.72f, 0}, {90, 0, 0});
    // Narrower than the body and set lower, so that it shows underneath: it reaches down to 0.412,
    // the body to 0.42.
    kit.Part(r.torso, "Belly", kit.Sphere(0.26f), cream, {0, 0.62f, 0.05f}, vec3(0.0f), {0.9f, 0.8f, 1.6f});
    TorsoCollider(r, {0, 0.72f, 0}, {0.6f, 0.6f, 1.15f});
    FourLegs(r, 0.17f, 0.35f, 0.55f, 0.09f, r.skin, cream);
    engine::Transform* tail = Tail(r, {0, 0.85f, -0.55f});
    // The negative x turn leans the upright tail backwards.
    kit.Part(tail, "Tail", kit.Capsule(0.06f, 0.45f), r.skin, {0, 0.16f, -0.1f}, {-35, 0, 0});
    engine::Transform* h = Head(r, {0, 0.95f, 0.5f}, {0, 0.1f, 0.15f}, 0.28f);
    kit.Part(h, "Skull", kit.Sphere(0.26f), r.skin, {0, 0.1f, 0.15f});
    kit.Part(h, "Muzzle", kit.Box(0.22f, 0.17f, 0.24f), cream, {0, 0.0f, 0.4f});
    kit.Part(h, "Nose", kit.Sphere(0.055f), kit.Flat(kBlack), {0, 0.06f, 0.53f});
    Pair(h, "Ear", kit.Box(0.1f, 0.3f, 0.18f), brown, {-0.25f, 0.06f, 0.12f}, {0, 0, -20});
    Eyes(h, 0.11f, 0.18f, 0.36f, 0.045f);
    Finish(r, {0, 0.65f, 0.1f}, {0.7f, 1.3f, 1.7f}, {0, 1.02f, -0.15f}, {0, 1.02f, 0.3f});
}

void Cat(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::cat, w, {1.0f, 0.62f, 0.22f, 1});
    const auto white = kit.Flat({1.0f, 0.96f, 0.9f, 1});
    const auto stripe = kit.Flat({0.82f, 0.40f, 0.12f, 1});
    kit.Part(r.torso, "Body", kit.Capsule(0.25f, 1.0f), r.skin, {0, 0.62f, 0}, {90, 0, 0});
    // The stripes lie across the back, with their tops at 0.85 + 0.03 = 0.88. The body ends at
    // 0.87, so they stand out slightly, and Back is set to their height.
    for (float z : {-0.25f, 0.0f, 0.25f}) kit.Part(r.torso, "Stripe", kit.Box(0.4f, 0.06f, 0.09f), stripe, {0, 0.85f, z});
    TorsoCollider(r, {0, 0.62f, 0}, {0.5f, 0.5f, 1.0f});
    FourLegs(r, 0.14f, 0.3f, 0.45f, 0.075f, r.skin, white);
    engine::Transform* tail = Tail(r, {0, 0.72f, -0.46f});
    kit.Part(tail, "Tail", kit.Capsule(0.05f, 0.7f), r.skin, {0, 0.32f, -0.06f}, {-10, 0, 0});
    kit.Part(tail, "TailTip", kit.Sphere(0.06f), white, {0, 0.66f, -0.12f});
    engine::Transform* h = Head(r, {0, 0.82f, 0.45f}, {0, 0.1f, 0.1f}, 0.26f);
    kit.Part(h, "Skull", kit.Sphere(0.24f), r.skin, {0, 0.1f, 0.1f});
    // Drawn with the skin material, so the ears change colour together with the body.
    Pair(h, "Ear", kit.Cone(0.09f, 0.2f), r.skin, {-0.13f, 0.33f, 0.08f}, {0, 0, 15});
    kit.Part(h, "Muzzle", kit.Sphere(0.1f), white, {0, 0.02f, 0.3f}, vec3(0.0f), {1.3f, 0.8f, 0.8f});
    kit.Part(h, "Nose", kit.Sphere(0.035f), kit.Flat({1.0f, 0.5f, 0.6f, 1}), {0, 0.07f, 0.36f});
    Pair(h, "Whisker", kit.Box(0.25f, 0.012f, 0.012f), kit.Flat(kBlack), {-0.16f, 0.03f, 0.32f}, {0, 0, 8});
    Eyes(h, 0.09f, 0.15f, 0.29f, 0.045f, {0.15f, 0.45f, 0.15f, 1});
    Finish(r, {0, 0.6f, 0.05f}, {0.55f, 1.2f, 1.5f}, {0, 0.88f, -0.12f}, {0, 0.88f, 0.25f});
}

void Gorilla(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::gorilla, w, {0.22f, 0.22f, 0.26f, 1});
    const auto face = kit.Flat({0.55f, 0.48f, 0.45f, 1});
    kit.Part(r.torso, "Body", kit.Sphere(0.65f), r.skin, {0, 1.25f, 0}, {15, 0, 0}, {1.1f, 1.1f, 0.95f});
    kit.Part(r.torso, "Chest", kit.Sphere(0.45f), face, {0, 1.15f, 0.42f}, vec3(0.0f), {1.0f, 1.2f, 0.4f});
    TorsoCollider(r, {0, 1.25f, 0}, {1.3f, 1.4f, 1.2f});
    // Knuckle-walker: long arms in front, short legs behind, striding in opposition.
    Leg(r, {-0.62f, 1.5f, 0.35f}, 1.5f, 0.18f, r.skin, face, 0.0f);
    // The legs are added one by one because FourLegs knows only one length. The diagonal rule is
    // kept by hand: left arm and right leg at 0, right arm and left leg at 0.5.
    Leg(r, {0.62f, 1.5f, 0.35f}, 1.5f, 0.18f, r.skin, face, 0.5f);
    // The hip drops to 0.6 along with the length, since the two must be equal for the foot to
    // reach the ground.
    Leg(r, {-0.35f, 0.6f, -0.3f}, 0.6f, 0.2f, r.skin, r.skin, 0.5f);
    Leg(r, {0.35f, 0.6f, -0.3f}, 0.6f, 0.2f, r.skin, r.skin, 0.0f);
    engine::Transform* h = Head(r, {0, 1.85f, 0.45f}, {0, 0.05f, 0.15f}, 0.4f);
    kit.Part(h, "Skull", kit.Sphere(0.38f), r.skin, {0, 0.05f, 0.1f});
    kit.Part(h, "Brow", kit.Box(0.55f, 0.12f, 0.2f), r.skin, {0, 0.2f, 0.32f});
    kit.Part(h, "Face", kit.Sphere(0.28f), face, {0, -0.03f, 0.3f}, vec3(0.0f), {1.0f, 0.9f, 0.6f});
    Pair(h, "Nostril", kit.Sphere(0.035f), kit.Flat(kBlack), {-0.06f, -0.06f, 0.47f});
    Eyes(h, 0.11f, 0.1f, 0.43f, 0.045f);
    // The skull rises to about 2.28, above Back at 1.97, so Back is moved to z -0.35 to keep the
    // next animal behind the head.
    Finish(r, {0, 1.1f, 0.15f}, {1.5f, 2.2f, 1.6f}, {0, 1.97f, -0.35f}, {0, 1.95f, 0.05f});
}

void Rabbit(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::rabbit, w, {0.97f, 0.95f, 0.93f, 1});
    const auto pink = kit.Flat({1.0f, 0.62f, 0.72f, 1});
    kit.Part(r.torso, "Body", kit.Sphere(0.32f), r.skin, {0, 0.42f, -0.05f}, vec3(0.0f), {1.0f, 0.95f, 1.2f});
    TorsoCollider(r, {0, 0.42f, -0.05f}, {0.6f, 0.6f, 0.75f});
    // Has to follow Begin, which creates the bob. It goes with the equal phases below: the four
    // legs share phase 0, so none lags behind in the leap.
    r.bob->hops = true;
    r.bob->stridesPerSecond = 2.6f;
    Leg(r, {-0.17f, 0.25f, -0.12f}, 0.25f, 0.09f, r.skin, r.skin, 0.0f);
    Leg(r, {0.17f, 0.25f, -0.12f}, 0.25f, 0.09f, r.skin, r.skin, 0.0f);
    Leg(r, {-0.12f, 0.28f, 0.2f}, 0.28f, 0.06f, r.skin, r.skin, 0.0f);
    Leg(r, {0.12f, 0.28f, 0.2f}, 0.28f, 0.06f, r.skin, r.skin, 0.0f);
    engine::Transform* tail = Tail(r, {0, 0.45f, -0.42f});
    kit.Part(tail, "Puff", kit.Sphere(0.12f), r.skin, {0, 0, -0.02f});
    engine::Transform* h = Head(r, {0, 0.68f, 0.25f}, {0, 0.08f, 0.06f}, 0.22f);
    kit.Part(h, "Skull", kit.Sphere(0.22f), r.skin, {0, 0.08f, 0.06f});
    Pair(h, "Ear", kit.Capsule(0.06f, 0.46f), r.skin, {-0.08f, 0.44f, 0.0f}, {-10, 0, 8});
    // Thinner than the ear but 0.04 further forward, so its front is at 0.075 against the ear's
    // 0.06 and the pink stays visible.
    Pair(h, "EarInside", kit.Capsule(0.035f, 0.34f), pink, {-0.085f, 0.44f, 0.04f}, {-10, 0, 8});
    kit.Part(h, "Nose", kit.Sphere(0.035f), pink, {0, 0.05f, 0.28f});
    Eyes(h, 0.1f, 0.12f, 0.22f, 0.04f);
    Finish(r, {0, 0.5f, 0}, {0.6f, 1.0f, 0.95f}, {0, 0.74f, -0.1f}, {0, 0.74f, 0.1f});
}

void Flora(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::flora, w, {0.35f, 0.78f, 0.35f, 1});
    const auto leaf = kit.Flat({0.18f, 0.55f, 0.22f, 1});
    const auto petal = kit.Flat({1.0f, 0.50f, 0.72f, 1});
    kit.Part(r.torso, "Body", kit.Sphere(0.3f), r.skin, {0, 0.45f, 0}, vec3(0.0f), {1.0f, 1.1f, 1.0f});
    // The leaves and legs are not skin; on this animal a recolour reaches only the round body.
    Pair(r.torso, "LeafArm", kit.Box(0.42f, 0.04f, 0.18f), leaf, {-0.36f, 0.55f, 0}, {0, 0, -25});
    TorsoCollider(r, {0, 0.45f, 0}, {0.6f, 0.66f, 0.6f});
    FourLegs(r, 0.15f, 0.12f, 0.25f, 0.07f, leaf, leaf);
    engine::Transform* h = Head(r, {0, 0.75f, 0}, {0, 0.32f, 0.03f}, 0.3f);
    kit.Part(h, "Stem", kit.Cylinder(0.05f, 0.26f), leaf, {0, 0.12f, 0});
    kit.Part(h, "Heart", kit.Sphere(0.16f), kit.Flat({1.0f, 0.85f, 0.2f, 1}), {0, 0.34f, 0.05f}, vec3(0.0f), {1.0f, 1.0f, 0.6f});
    // Six petals, 60 degrees apart, on a circle of radius 0.23 around the heart. Sine gives x and
    // cosine gives y, so the first is at the top (0, 0.57) and the second at about (0.2, 0.455).
    // Their inner edge at 0.11 is tucked behind the heart's 0.16.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f;
        const float rad = glm::radians(a);
        kit.Part(h, "Petal", kit.Sphere(0.12f), petal, {0.23f * std::sin(rad), 0.34f + 0.23f * std::cos(rad), 0.0f}, vec3(0.0f),
             {1.0f, 1.0f, 0.35f});
    }
    // The eyes sit on the flower's heart, whose front is at 0.05 + 0.16 * 0.6 = 0.146.
    Eyes(h, 0.06f, 0.37f, 0.14f, 0.03f);
    // Here seat and back differ widely: the rider sits on the round body, whose top is 0.78, while
    // the next animal stands at 1.12, level with the flower. For the other kinds the two heights
    // are within 0.05 of each other.
    Finish(r, {0, 0.55f, 0}, {0.7f, 1.1f, 0.65f}, {0, 1.12f, -0.05f}, {0, 0.78f, 0.18f});
}

void Shell(engine::GameObject& root, float w) {
    // The shell is the skin: it is what a colour portal repaints.
    Rig r = Begin(root, Animal::shell, w, {0.60f, 0.40f, 0.20f, 1});
    // Legs, neck, head and tail use this fixed green, so they keep it when the shell is repainted.
    const auto green = kit.Flat({0.45f, 0.75f, 0.40f, 1});
    const auto plate = kit.Flat({0.85f, 0.70f, 0.35f, 1});
    kit.Part(r.torso, "Body", kit.Sphere(0.7f), r.skin, {0, 0.5f, 0}, vec3(0.0f), {1.0f, 0.6f, 1.15f});
    kit.Part(r.torso, "Plate", kit.Sphere(0.2f), plate, {0, 0.91f, 0}, vec3(0.0f), {1.0f, 0.3f, 1.0f});
    // Two values of x times two of z give four side plates around the one on top.
    for (float x : {-0.35f, 0.35f}) {
        for (float z : {-0.32f, 0.32f})
            kit.Part(r.torso, "Plate", kit.Sphere(0.17f), plate, {x, 0.8f, z}, vec3(0.0f), {1.0f, 0.35f, 1.0f});
    }
    // Stretched in z by the same 1.15 as the shell, so its rim follows the shell's outline.
    kit.Part(r.torso, "Belly", kit.Cylinder(0.62f, 0.1f), plate, {0, 0.3f, 0}, vec3(0.0f), {1.0f, 1.0f, 1.15f});
    TorsoCollider(r, {0, 0.55f, 0}, {1.3f, 0.8f, 1.5f});
    FourLegs(r, 0.45f, 0.45f, 0.3f, 0.14f, green, green);
    engine::Transform* tail = Tail(r, {0, 0.35f, -0.78f});
    // The x turn of -90 makes the cone point straight back.
    kit.Part(tail, "Tail", kit.Cone(0.08f, 0.25f), green, {0, 0, -0.1f}, {-90, 0, 0});
    engine::Transform* h = Head(r, {0, 0.5f, 0.8f}, {0, 0.12f, 0.3f}, 0.24f);
    kit.Part(h, "Neck", kit.Capsule(0.13f, 0.36f), green, {0, 0.02f, 0.1f}, {70, 0, 0});
    kit.Part(h, "Skull", kit.Sphere(0.22f), green, {0, 0.12f, 0.3f});
    Eyes(h, 0.1f, 0.2f, 0.44f, 0.04f);
    Finish(r, {0, 0.5f, 0.1f}, {1.35f, 1.0f, 1.9f}, {0, 0.95f, -0.15f}, {0, 0.95f, 0.25f});
}

void Dragoon(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::dragoon, w, {0.55f, 0.38f, 0.88f, 1});
    const auto belly = kit.Flat({0.86f, 0.76f, 1.0f, 1});
    const auto wing = kit.Flat({0.75f, 0.56f, 0.96f, 1});
    const auto horn = kit.Flat({1.0f, 0.85f, 0.3f, 1});
    kit.Part(r.torso, "Body", kit.Capsule(0.35f, 1.2f), r.skin, {0, 0.85f, 0}, {90, 0, 0});
    kit.Part(r.torso, "Belly", kit.Sphere(0.3f), belly, {0, 0.75f, 0.1f}, vec3(0.0f), {0.9f, 0.8f, 1.5f});
    // The left wing's z turn of -25 lifts its outer end, and Pair mirrors it for the right. The
    // tips reach about 0.82 to each side, beyond the main box's half width of 0.7.
    Pair(r.torso, "Wing", kit.Box(0.7f, 0.04f, 0.45f), wing, {-0.5f, 1.15f, -0.05f}, {0, 0, -25});
    kit.Part(r.torso, "Spike", kit.Cone(0.07f, 0.18f), horn, {0, 1.2f, -0.5f});
    TorsoCollider(r, {0, 0.85f, 0}, {0.7f, 0.7f, 1.2f});
    FourLegs(r, 0.2f, 0.35f, 0.55f, 0.11f, r.skin, horn);
    engine::Transform* tail = Tail(r, {0, 0.85f, -0.6f});
    // A turn of -100 goes 10 degrees past level, so the tail points back and droops a little. The
    // tip below uses the same turn to stay in line with it.
    kit.Part(tail, "Tail", kit.Capsule(0.09f, 0.7f), r.skin, {0, -0.06f, -0.34f}, {-100, 0, 0});
    kit.Part(tail, "TailTip", kit.Cone(0.1f, 0.18f), horn, {0, -0.12f, -0.72f}, {-100, 0, 0});
    engine::Transform* h = Head(r, {0, 1.15f, 0.6f}, {0, 0.05f, 0.2f}, 0.32f);
    kit.Part(h, "Skull", kit.Sphere(0.3f), r.skin, {0, 0.05f, 0.15f}, vec3(0.0f), {1.0f, 0.9f, 1.2f});
    kit.Part(h, "Snout", kit.Box(0.28f, 0.18f, 0.25f), r.skin, {0, -0.03f, 0.45f});
    Pair(h, "Nostril", kit.Sphere(0.03f), kit.Flat(kBlack), {-0.07f, 0.03f, 0.58f});
    Pair(h, "Horn", kit.Cone(0.06f, 0.22f), horn, {-0.12f, 0.3f, 0.05f}, {-25, 0, 0});
    Eyes(h, 0.13f, 0.15f, 0.35f, 0.05f);
    Finish(r, {0, 0.8f, 0.05f}, {1.4f, 1.6f, 2.0f}, {0, 1.22f, -0.2f}, {0, 1.22f, 0.25f});
}

void Wolfy(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::wolfy, w, {0.52f, 0.56f, 0.66f, 1});
    const auto light = kit.Flat({0.86f, 0.88f, 0.92f, 1});
    kit.Part(r.torso, "Body", kit.Capsule(0.33f, 1.3f), r.skin, {0, 0.85f, 0}, {90, 0, 0});
    kit.Part(r.torso, "Ruff", kit.Sphere(0.3f), light, {0, 0.8f, 0.42f});
    TorsoCollider(r, {0, 0.85f, 0}, {0.66f, 0.66f, 1.3f});
    FourLegs(r, 0.19f, 0.42f, 0.62f, 0.1f, r.skin, light);
    engine::Transform* tail = Tail(r, {0, 0.95f, -0.65f});
    kit.Part(tail, "Tail", kit.Capsule(0.13f, 0.6f), r.skin, {0, 0.05f, -0.25f}, {-60, 0, 0});
    // Placed at the end of the tail: from its centre (0.05, -0.25), half the length of 0.6 at -60
    // degrees leads to about (0.2, -0.51). Changing the tail's length or turn means moving this
    // too.
    kit.Part(tail, "TailTip", kit.Sphere(0.12f), light, {0, 0.2f, -0.5f});
    engine::Transform* h = Head(r, {0, 1.1f, 0.6f}, {0, 0.08f, 0.2f}, 0.3f);
    kit.Part(h, "Skull", kit.Sphere(0.27f), r.skin, {0, 0.08f, 0.12f});
    kit.Part(h, "Snout", kit.Box(0.2f, 0.16f, 0.32f), light, {0, -0.02f, 0.42f});
    kit.Part(h, "Nose", kit.Sphere(0.05f), kit.Flat(kBlack), {0, 0.04f, 0.59f});
    Pair(h, "Ear", kit.Cone(0.1f, 0.25f), r.skin, {-0.14f, 0.38f, 0.05f}, {0, 0, 12});
    Eyes(h, 0.11f, 0.16f, 0.33f, 0.045f, {1.0f, 0.8f, 0.2f, 1});
    Finish(r, {0, 0.8f, 0.1f}, {0.75f, 1.6f, 2.0f}, {0, 1.18f, -0.2f}, {0, 1.18f, 0.3f});
}

void Drago(engine::GameObject& root, float w) {
    Rig r = Begin(root, Animal::drago, w, {0.86f, 0.22f, 0.16f, 1});
    const auto belly = kit.Flat({1.0f, 0.80f, 0.35f, 1});
    const auto wing = kit.Flat({0.58f, 0.12f, 0.10f, 1});
    const auto ivory = kit.Flat(kIvory);
    kit.Part(r.torso, "Body", kit.Capsule(0.55f, 2.0f), r.skin, {0, 1.3f, 0}, {90, 0, 0});
    kit.Part(r.torso, "Belly", kit.Sphere(0.48f), belly, {0, 1.15f, 0.15f}, vec3(0.0f), {0.9f, 0.8f, 1.6f});
    Pair(r.torso, "Wing", kit.Box(1.3f, 0.06f, 0.8f), wing, {-0.95f, 1.85f, -0.1f}, {0, 0, -30});
    // Sits at the raised wing tip: 0.65 along the wing from its centre, turned by 30 degrees,
    // gives about x -1.51 and y 2.18.
    Pair(r.torso, "WingClaw", kit.Cone(0.07f, 0.25f), ivory, {-1.5f, 2.25f, 0.2f}, {0, 0, 30});
    for (float z : {-0.6f, -0.95f}) kit.Part(r.torso, "Spike", kit.Cone(0.1f, 0.28f), ivory, {0, 1.85f - (z + 0.6f) * 0.4f, z});
    TorsoCollider(r, {0, 1.3f, 0}, {1.1f, 1.1f, 2.0f});
    FourLegs(r, 0.35f, 0.6f, 0.85f, 0.18f, r.skin, ivory);
    engine::Transform* tail = Tail(r, {0, 1.2f, -1.0f});
    kit.Part(tail, "Tail", kit.Capsule(0.16f, 1.2f), r.skin, {0, -0.2f, -0.55f}, {-105, 0, 0});
    kit.Part(tail, "TailTip", kit.Cone(0.18f, 0.3f), ivory, {0, -0.35f, -1.2f}, {-105, 0, 0});
    engine::Transform* h = Head(r, {0, 1.75f, 1.0f}, {0, 0.25f, 0.45f}, 0.45f);
    // Part of the head object, so the neck turns with the head and leaves the torso with it.
    kit.Part(h, "Neck", kit.Capsule(0.25f, 0.6f), r.skin, {0, -0.05f, 0.05f}, {50, 0, 0});
    kit.Part(h, "Skull", kit.Sphere(0.42f), r.skin, {0, 0.25f, 0.35f}, vec3(0.0f), {1.0f, 0.85f, 1.2f});
    kit.Part(h, "Snout", kit.Box(0.45f, 0.28f, 0.45f), r.skin, {0, 0.15f, 0.75f});
    Pair(h, "Nostril", kit.Sphere(0.04f), kit.Flat(kBlack), {-0.1f, 0.25f, 0.98f});
    Pair(h, "Horn", kit.Cone(0.09f, 0.4f), ivory, {-0.2f, 0.6f, 0.2f}, {-30, 0, 10});
    Eyes(h, 0.2f, 0.38f, 0.62f, 0.07f, {1.0f, 0.85f, 0.1f, 1});
    Finish(r, {0, 1.2f, 0.1f}, {1.6f, 2.4f, 3.2f}, {0, 1.85f, -0.25f}, {0, 1.85f, 0.45f});
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. BuildAnimal takes the weight by position, while the template builders use the kind stored
// in the row; with two rows swapped the right models would appear with each other's weights.
const std::array<AnimalInfo, kAnimalKindCount>& AnimalInfos() {
    // Weights from 0.5 to 5: a heavier animal crushes a lighter one, and weight walls need a
    // heavy tower.
    static const std::array<AnimalInfo, kAnimalKindCount> infos = {{
        {"Elephant", Animal::elephant, 5.0f},
        {"Cow", Animal::cow, 3.0f},
        {"Dog", Animal::dog, 1.0f},
        {"Cat", Animal::cat, 1.0f},
        {"Gorilla", Animal::gorilla, 4.0f},
        {"Rabbit", Animal::rabbit, 0.5f},
        {"Flora", Animal::flora, 0.5f},
        {"Shell", Animal::shell, 2.0f},
        {"Dragoon", Animal::dragoon, 2.5f},
        {"Wolfy", Animal::wolfy, 1.5f},
        {"Drago", Animal::drago, 3.5f},
    }};
    return infos;
}

// Expects a root without these components and a kind below kAnimalKindCount, because the value
// indexes the table unchecked. After the builder has run, the first renderer found under the root
// supplies the skin material to leave out of the merge. That works because builders add the
// skin-coloured body before any other part.
void BuildAnimal(engine::GameObject& root, Animal kind) {
    const float w = AnimalInfos()[static_cast<std::size_t>(kind)].weight;
    switch (kind) {
        case Animal::elephant:
            Elephant(root, w);
            break;
        case Animal::cow:
            Cow(root, w);
            break;
        case Animal::dog:
            Dog(root, w);
            break;
        case Animal::cat:
            Cat(root, w);
            break;
        case Animal::gorilla:
            Gorilla(root, w);
            break;
        case Animal::rabbit:
            Rabbit(root, w);
            break;
        case Animal::flora:
            Flora(root, w);
            break;
        case Animal::shell:
            Shell(root, w);
            break;
        case Animal::dragoon:
            Dragoon(root, w);
            break;
        case Animal::wolfy:
            Wolfy(root, w);
            break;
        case Animal::drago:
            Drago(root, w);
            break;
    }
    // The skin stays live (colour portals and the fever recolour the mount); details are baked.
    if (auto* body = root.GetComponentInChildren<engine::MeshRenderer>(true)) P::MergeParts(root, {body->sharedMaterial()});
}

}  // namespace Quillo::Content
