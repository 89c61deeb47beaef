#include "content/effects/EffectTemplates.h"

#include "content/animals/TimedDestroy.h"
#include "content/effects/Bursts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace Quillo::Content {

namespace {

// Spawned as a child of the camera (which looks along +Z): two bursts left and right of the view
// that rise, open out and flutter down across it.
void BuildConfetti(engine::GameObject& root) {
    struct Side {
        const char* name;
        float x;
        glm::vec4 color, colorMax;
    };
    const Side sides[] = {{"ConfettiLeft", -2.2f, {1.0f, 0.25f, 0.45f, 1}, {0.2f, 0.75f, 1.0f, 1}},
                          {"ConfettiRight", 2.2f, {1.0f, 0.85f, 0.15f, 1}, {0.35f, 1.0f, 0.45f, 1}}};
    for (const Side& s : sides) {
        engine::ParticleSystem* ps = OneShotBurst(root.transform(), s.name, {s.x, -2.5f, 7.0f}, 110);
        ps->simulationSpace = engine::ParticleSimulationSpace::Local;
        ps->shape = engine::ParticleShape::Cone;
        ps->shapeAngle = 30.0f;
        ps->shapeRadius = 0.3f;
        ps->transform()->SetLocalEulerAngles({-70.0f, s.x < 0 ? 20.0f : -20.0f, 0.0f});
        ps->startLifetime = {1.6f, 2.4f};
        ps->startSpeed = {6.0f, 10.0f};
        ps->startSize = {0.14f, 0.26f};
        ps->startColor = s.color;
        ps->startColorMax = s.colorMax;
        ps->randomBetweenTwoColors = true;
        ps->gravityModifier = 0.35f;
    }
    root.AddComponent<TimedDestroy>()->lifetime = 3.0f;
}

}  // namespace

void RegisterEffectTemplates() { engine::TemplateRegistry::Get().Register("Confetti", BuildConfetti); }

}  // namespace Quillo::Content
