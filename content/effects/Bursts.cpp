/*
 * Creates a child object whose particle system emits once and fades, then returns it so callers
 * can override the presets.
 */
#include "content/effects/Bursts.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Quillo::Content {

engine::ParticleSystem* OneShotBurst(engine::Transform* parent, const char* name, const glm::vec3& offset, int count) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(offset);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.3f;
    ps->rateOverTime = 0.0f;
    // With rateOverTime at zero, this burst at time 0 is the only emission.
    ps->bursts = {engine::ParticleBurst{0.0f, count, 1, 0.01f}};
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    ps->colorOverLifetimeEnabled = true;
    // Alpha holds until 60% of the life, then falls to zero.
    ps->colorOverLifetime = engine::Gradient({{glm::vec3(1.0f), 0.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
    return ps;
}

}  // namespace Quillo::Content
