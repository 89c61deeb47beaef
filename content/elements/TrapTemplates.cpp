#include "content/elements/ElementTemplates.h"
#include "content/elements/TrapModels.h"
#include "content/player/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/elements/RotatingPlatform.h"
#include "game/elements/Trap.h"

namespace Quillo::Content {

namespace {

// The spring's pushers start when the runner is this far off: at full speed (23 units/s) it
// arrives about 2.9 s later, while the first pusher stands fully out and the other is still in.
constexpr float kActivationDistance = 66.0f;

void BuildTrap(engine::GameObject& root) {
    auto* trap = root.AddComponent<Trap>();
    const auto& registry = engine::TemplateRegistry::Get();
    for (const TrapModel& model : TrapModels()) trap->traps.push_back(registry.Find(model.templateName));
    trap->m_activationDistance = kActivationDistance;
}

void BuildRotatingPlatform(engine::GameObject& root) {
    auto* platform = root.AddComponent<RotatingPlatform>();
    platform->m_patterns.push_back(engine::TemplateRegistry::Get().Find("RotatingPlatform_Type1"));
}

}  // namespace

void RegisterTrapTemplates() {
    auto& registry = engine::TemplateRegistry::Get();
    // Each trap draws its still parts and each moving piece's parts as one mesh.
    for (const TrapModel& model : TrapModels()) {
        registry.Register(model.templateName, [build = model.build](engine::GameObject& root) {
            build(root);
            Primitives::MergeParts(root);
        });
    }
    registry.Register("Trap", BuildTrap, "Quillo.Trap");
    registry.Register(
        "DeathZone", [](engine::GameObject& root) { BuildDeathZone(root, 4.0f, 1.5f); }, "Quillo.DeathZone");
    registry.Register("RotatingPlatform_Type1", BuildRotatingPlatformType1);
    registry.Register("RotatingPlatform", BuildRotatingPlatform, "Quillo.RotatingPlatform");
}

}  // namespace Quillo::Content
