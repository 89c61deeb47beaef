/*
 * Registers the builders that create animals and their effects by name, and equips a runner with
 * what it needs to ride and stack them. Registration only stores functions; an object is built
 * when a template is used. AttachCharacterAndStack works on an existing runner: it finds the
 * character object, adds the rider, the triggers and the particle systems, and then links
 * character and controller to the stack manager. A second call on the same runner changes nothing.
 */
#include "content/animals/AnimalTemplates.h"

#include <string>

#include "content/animals/AnimalModels.h"
#include "content/animals/MountRider.h"
#include "content/animals/TimedDestroy.h"
#include "content/effects/Bursts.h"
#include "content/player/CrowdCounterFeed.h"
#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/BaseAnimal.h"
#include "game/player/Character.h"
#include "game/player/PlayerController.h"

namespace Quillo::Content {

namespace {

// Common start of the bursts here; callers then overwrite shape, speed, size and colour on the
// returned system.
engine::ParticleSystem* Burst(engine::GameObject& parent, const char* name, const glm::vec3& offset, int count) {
    return OneShotBurst(parent.transform(), name, offset, count);
}

void BuildPickUpParticle(engine::GameObject& root) {
    // Twice the longest particle lifetime of 0.6, so the object is not removed while sparkles are
    // still showing.
    root.AddComponent<TimedDestroy>()->lifetime = 1.2f;
    engine::ParticleSystem* ps = Burst(root, "Sparkles", {0.0f, 0.8f, 0.0f}, 22);
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.35f;
    ps->startLifetime = {0.35f, 0.6f};
    ps->startSpeed = {2.5f, 5.0f};
    ps->startSize = {0.12f, 0.28f};
    ps->startColor = {1.0f, 1.0f, 0.85f, 1.0f};
    ps->startColorMax = {1.0f, 0.82f, 0.25f, 1.0f};
    // Lets the particles vary between the pale and the golden colour set above.
    ps->randomBetweenTwoColors = true;
    ps->gravityModifier = 0.5f;
}

// Dust puffs spreading low and wide from the flattened animal.
void BuildCrushParticle(engine::GameObject& root) {
    root.AddComponent<TimedDestroy>()->lifetime = 1.5f;
    engine::ParticleSystem* ps = Burst(root, "Dust", {0.0f, 0.1f, 0.0f}, 26);
    ps->shape = engine::ParticleShape::Cone;
    // Close to 90, so the puffs fly out almost flat instead of rising.
    ps->shapeAngle = 80.0f;
    ps->shapeRadius = 0.4f;
    ps->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upward
    ps->startLifetime = {0.5f, 0.9f};
    ps->startSpeed = {2.0f, 4.5f};
    ps->startSize = {0.25f, 0.5f};
    ps->startColor = {0.95f, 0.92f, 0.85f, 1.0f};
    ps->startColorMax = {0.80f, 0.70f, 0.55f, 1.0f};
    ps->randomBetweenTwoColors = true;
    ps->gravityModifier = 0.3f;
}

void BuildBaseAnimal(engine::GameObject& root) {
    root.AddComponent<BaseAnimal>();
}

// Unlike the pickup and crush effects, this burst stays on the character without a timed destroy
// and does not play on creation; it waits to be started. Both colours are set to the same value,
// so the particles do not vary. The caller may still change the returned system.
engine::ParticleSystem* CharacterBurst(engine::GameObject& character, const char* name, int count,
                                       const glm::vec4& color) {
    engine::ParticleSystem* ps = Burst(character, name, {0.0f, 1.2f, 0.0f}, count);
    ps->playOnAwake = false;
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.5f;
    ps->startLifetime = {0.4f, 0.8f};
    ps->startSpeed = {3.0f, 6.0f};
    ps->startSize = {0.15f, 0.35f};
    ps->startColor = color;
    ps->startColorMax = color;
    ps->gravityModifier = 0.8f;
    return ps;
}

}  // namespace

void RegisterAnimalTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    for (const AnimalInfo& info : AnimalInfos()) {
        // Copied so that the lambda holds its own value and does not depend on the loop's
        // reference.
        const Animal kind = info.kind;
        registry.Register(
            info.templateName, [kind](engine::GameObject& root) { BuildAnimal(root, kind); }, "Quillo.AnimalStackPart");
    }
    registry.Register("BaseAnimal", BuildBaseAnimal, "Quillo.BaseAnimal");
    registry.Register("PickUpAnimalParticle", BuildPickUpParticle);
    registry.Register("CrushAnimalParticle", BuildCrushParticle);
}

// Works with or without a PlayerController: without one the character is looked up by name and
// default sizes are used. If there is no character object it logs an error and leaves the runner
// untouched.
void AttachCharacterAndStack(engine::GameObject& runner) {
    auto* controller = runner.GetComponent<PlayerController>();
    engine::GameObject* characterObject = controller ? controller->character.get() : nullptr;
    if (!characterObject) {
        if (engine::Transform* t = runner.transform()->Find("Character")) characterObject = t->gameObject();
    }
    if (!characterObject) {
        engine::Log::Error("AttachCharacterAndStack - " + runner.name() + " has no Character child");
        return;
    }
    // Must come before the first change, or a repeated call would add a second seat, collider and
    // stack manager.
    if (characterObject->GetComponent<::Character>()) return;

    runner.SetTag("Player");
    characterObject->SetTag("Player");
    auto* character = characterObject->AddComponent<::Character>();
    character->startingAnimal = Animal::dog;

    // The body rides on a seat that follows the mount; smaller, so the tower reads above it.
    engine::GameObject* seat = engine::GameObject::Create("RiderSeat", characterObject->transform());
    seat->transform()->SetLocalScale(glm::vec3(0.7f));
    if (engine::Transform* body = characterObject->transform()->Find("Body")) {
        // Passing false keeps the body's local pose, so it takes on the seat's scale of 0.7
        // instead of keeping its former size.
        body->SetParent(seat->transform(), false);
        character->m_body = body->gameObject();
    }
    auto* rider = characterObject->AddComponent<MountRider>();
    rider->character = character;
    rider->seat = seat;

    const float radius = controller ? controller->radius() : 0.6f;
    const float height = controller ? controller->height() : 1.8f;
    engine::CapsuleCollider* trigger = nullptr;
    for (engine::CapsuleCollider* c : characterObject->GetComponents<engine::CapsuleCollider>()) {
        // With several trigger capsules the last one is used, since the loop does not stop at the
        // first.
        if (c->isTrigger()) trigger = c;
    }
    if (!trigger) {
        trigger = characterObject->AddComponent<engine::CapsuleCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(radius);
        trigger->SetHeight(height);
        // Half the height up, so the capsule starts at the character's feet: 1.8 gives a centre at
        // 0.9.
        trigger->SetCenter({0.0f, height * 0.5f, 0.0f});
    }
    character->m_triggerCollider = trigger;
    // A fever gathers animals from further away. The wider reach sits on an untagged child: traps,
    // death zones, portals and pickups meet only the runner's own capsule, while the runner's body
    // still hears the animals the reach touches.
    engine::GameObject* reach = engine::GameObject::Create("FeverReach", characterObject->transform());
    reach->SetLayer(characterObject->layer());
    auto* fever = reach->AddComponent<engine::CapsuleCollider>();
    fever->SetIsTrigger(true);
    // With the default radius of 0.6 and height of 1.8 the reach is 1.5 wide in radius and 2.7
    // high, again starting at the feet.
    fever->SetRadius(radius * 2.5f);
    fever->SetHeight(height * 1.5f);
    fever->SetCenter({0.0f, height * 0.75f, 0.0f});
    // Off from the start, so the wide reach gathers nothing until it is enabled.
    fever->SetEnabled(false);
    character->m_feverCollider = fever;

    // In the rider's shirt colour until a colour portal paints the runner; big enough to read from
    // the game camera.
    engine::ParticleSystem* death = CharacterBurst(*characterObject, "DeathParticles", 70, {1.0f, 0.42f, 0.30f, 1.0f});
    // These replace the values CharacterBurst has just set, so they have to come after it.
    death->startLifetime = {0.6f, 1.1f};
    death->startSpeed = {4.0f, 7.5f};
    death->startSize = {0.25f, 0.5f};
    character->m_deathParticleSystem = death;
    character->m_colorChangeParticleSystem =
        CharacterBurst(*characterObject, "ColorChangeParticles", 24, glm::vec4(1.0f));

    // A body already on the runner is kept with its own settings.
    if (!runner.GetComponent<engine::Rigidbody>()) {
        auto* rb = runner.AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
    auto* stack = runner.AddComponent<AnimalStackManager>();
    // May be null when the character was found by name.
    stack->m_playerController = controller;
    stack->m_character = character;
    AttachCrowdCounter(runner, *stack);
}

}  // namespace Quillo::Content
