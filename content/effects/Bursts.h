#pragma once
// The one-shot particle burst the effects build on: a single burst in world space that fades and
// shrinks over each particle's life. Callers set shape, speeds, sizes and colours.
#include <glm/vec3.hpp>

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Quillo::Content {

engine::ParticleSystem* OneShotBurst(engine::Transform* parent, const char* name, const glm::vec3& offset, int count);

}  // namespace Quillo::Content
