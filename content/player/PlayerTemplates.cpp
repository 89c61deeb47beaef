#include "content/player/PlayerTemplates.h"

#include "content/player/Primitives.h"
#include "content/player/RunBob.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/player/PlayerController.h"
#include "game/player/WornContent.h"

namespace Quillo::Content {

namespace {

namespace P = Primitives;

struct RunnerMaterials {
    engine::MaterialPtr skin = P::LitMaterial("RunnerSkin", {1.0f, 0.80f, 0.62f, 1});
    engine::MaterialPtr shirt = P::LitMaterial("RunnerShirt", {1.0f, 0.42f, 0.30f, 1});
    engine::MaterialPtr pants = P::LitMaterial("RunnerPants", {0.20f, 0.28f, 0.55f, 1});
    engine::MaterialPtr dark = P::LitMaterial("RunnerDark", {0.12f, 0.12f, 0.16f, 1});
    engine::MaterialPtr pack = P::LitMaterial("RunnerPack", {0.98f, 0.82f, 0.25f, 1});
    engine::MaterialPtr hair = P::LitMaterial("RunnerHair", {0.36f, 0.22f, 0.14f, 1});
};

const RunnerMaterials& Materials() {
    static const RunnerMaterials m;
    return m;
}

// A limb hangs from its pivot (hip or shoulder), so swinging the pivot swings the limb.
engine::GameObject* Limb(engine::Transform* parent, const char* name, const glm::vec3& pivot, float length, float radius,
                         const engine::MaterialPtr& material, const engine::MaterialPtr& endMaterial, float endRadius) {
    engine::GameObject* joint = engine::GameObject::Create(name, parent);
    joint->transform()->SetLocalPosition(pivot);
    P::AddPart(joint->transform(), "Segment", P::Capsule(radius, length, 10, 3), material, {0, -length * 0.5f + radius, 0});
    P::AddPart(joint->transform(), "End", P::Sphere(endRadius, 10, 6), endMaterial, {0, -length + radius, 0.03f});
    return joint;
}

}  // namespace

// About 1.8 units tall, facing +Z, feet at the origin. Eyes and backpack (and the hat the player
// wears) make the facing read at phone size from the game camera behind and above.
engine::GameObject* BuildCharacterModel(engine::GameObject& character) {
    const RunnerMaterials& m = Materials();
    engine::GameObject* body = engine::GameObject::Create("Body", character.transform());
    engine::Transform* b = body->transform();
    P::AddPart(b, "Torso", P::Capsule(0.27f, 0.78f, 14, 4), m.shirt, {0, 1.14f, 0});
    P::AddPart(b, "Hips", P::Capsule(0.24f, 0.5f, 14, 3), m.pants, {0, 0.86f, 0}, {0, 0, 90});
    P::AddPart(b, "Head", P::Sphere(0.23f, 16, 10), m.skin, {0, 1.63f, 0});
    // Shows only behind the ears: the camera mostly sees the back of the head.
    P::AddPart(b, "Hair", P::Sphere(0.235f, 16, 10), m.hair, {0, 1.58f, -0.05f});
    P::AddPart(b, "EyeL", P::Sphere(0.035f, 8, 5), m.dark, {-0.08f, 1.64f, 0.205f});
    P::AddPart(b, "EyeR", P::Sphere(0.035f, 8, 5), m.dark, {0.08f, 1.64f, 0.205f});
    P::AddPart(b, "Backpack", P::Box({0.36f, 0.4f, 0.16f}), m.pack, {0, 1.18f, -0.3f});

    auto* bob = character.AddComponent<RunBob>();
    bob->bodyPivot = body;
    bob->leftLeg = Limb(b, "LegL", {-0.13f, 0.82f, 0}, 0.82f, 0.11f, m.pants, m.dark, 0.12f);
    bob->rightLeg = Limb(b, "LegR", {0.13f, 0.82f, 0}, 0.82f, 0.11f, m.pants, m.dark, 0.12f);
    bob->leftArm = Limb(b, "ArmL", {-0.36f, 1.42f, 0}, 0.62f, 0.085f, m.shirt, m.skin, 0.09f);
    bob->rightArm = Limb(b, "ArmR", {0.36f, 1.42f, 0}, 0.62f, 0.085f, m.shirt, m.skin, 0.09f);
    // The runner's parts stay apart (unlike the other models): worn outfits tint them by name and
    // hats hang on them.
    return body;
}

PlayerController* BuildRunner(engine::GameObject& root) {
    auto* controller = root.AddComponent<PlayerController>();
    // Strong enough to follow slopes down, weak enough to carry the runner over a short hole.
    controller->m_gravity = -12.0f;
    controller->m_camTargetFollowXMultiplier = 0.6f;
    controller->m_camTargetFollowYMultiplier = 0.5f;

    // Kinematic, so the trigger also meets elements without a body of their own.
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);

    engine::GameObject* character = engine::GameObject::Create("Character", root.transform());
    engine::GameObject* model = BuildCharacterModel(*character);
    character->AddComponent<WornContent>()->m_bodyAnchor = model;
    // The trigger moves with the character's offsets; its events reach the controller through the body.
    character->SetTag("Player");
    auto* trigger = character->AddComponent<engine::CapsuleCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(controller->radius());
    trigger->SetHeight(controller->height());
    trigger->SetCenter({0.0f, controller->height() * 0.5f, 0.0f});
    controller->character = character;
    controller->m_camTarget = engine::GameObject::Create("CamTarget", root.transform());
    return controller;
}

void RegisterPlayerTemplates() {
    engine::TemplateRegistry::Get().Register("Runner", [](engine::GameObject& root) { BuildRunner(root); },
                                             "Quillo.PlayerController");
}

}  // namespace Quillo::Content
