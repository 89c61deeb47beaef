/*
 * Keeps each light in the shared instance list for its whole lifetime and picks the first enabled
 * one, in creation order, as the main light.
 */
#include "engine/render/Light.h"

#include "engine/render/InstanceList.h"
#include "engine/scene/Transform.h"

namespace engine {

Light::Light() { InstanceList<Light>::Add(this); }
Light::~Light() { InstanceList<Light>::Remove(this); }

glm::vec3 Light::direction() const { return transform() ? transform()->forward() : glm::vec3(0, 0, 1); }

Light* Light::main() {
    for (Light* l : all()) {
        if (l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

const std::vector<Light*>& Light::all() { return InstanceList<Light>::all(); }

}  // namespace engine
