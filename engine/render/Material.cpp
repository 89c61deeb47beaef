/*
 * Looks material properties up by name in three separate tables, for colours, floats and textures,
 * and picks a default draw queue from the shader's name.
 */
#include "engine/render/Material.h"

namespace engine {

int DefaultRenderQueue(std::string_view shader) {
    // The comparison is by text, not by pointer, and a name outside this list, unknown ones
    // included, gets the opaque queue.
    if (shader == Shaders::Water || shader == Shaders::FogPlane || shader == Shaders::Particle ||
        shader == Shaders::Text || shader == Shaders::UnlitTransparent) {
        return kTransparentQueue;
    }
    return kOpaqueQueue;
}

std::optional<glm::vec4> PropertySet::FindColor(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = m_colors.find(name);
    return it == m_colors.end() ? std::nullopt : std::optional<glm::vec4>(it->second);
}

std::optional<float> PropertySet::FindFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? std::nullopt : std::optional<float>(it->second);
}

std::optional<std::string> PropertySet::FindTexture(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool PropertySet::HasProperty(std::string_view name) const {
    return m_colors.count(name) || m_floats.count(name) || m_textures.count(name);
}

void PropertySet::Clear() {
    m_colors.clear();
    m_floats.clear();
    m_textures.clear();
}

}  // namespace engine
