#pragma once
// A material: a shader by name plus named colour, float and texture properties ("_Color",
// "_ShadowColor", "_Fever", ...). A property block overrides properties for one renderer only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class PropertySet {
public:
    void SetColor(std::string_view name, const glm::vec4& c) { m_colors[std::string(name)] = c; }
    void SetFloat(std::string_view name, float v) { m_floats[std::string(name)] = v; }
    // Vectors ("_Offset", "_Tiling", ...) share the colour table: both are four floats.
    void SetVector(std::string_view name, const glm::vec4& v) { SetColor(name, v); }
    std::optional<glm::vec4> FindVector(std::string_view name) const { return FindColor(name); }
    void SetTexture(std::string_view name, std::string texture) { m_textures[std::string(name)] = std::move(texture); }
    std::optional<glm::vec4> FindColor(std::string_view name) const;
    std::optional<float> FindFloat(std::string_view name) const;
    std::optional<std::string> FindTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    void Clear();
    bool empty() const { return m_colors.empty() && m_floats.empty() && m_textures.empty(); }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return m_colors; }
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return m_textures; }

private:
    std::map<std::string, glm::vec4, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, std::string, std::less<>> m_textures;
};

using MaterialPropertyBlock = PropertySet;

// Shaders the renderer knows. Unknown names draw with the lit shader (and a warning).
namespace Shaders {
inline constexpr const char* Lit = "Quillo/Lit";              // two-tone toon lighting, fog
inline constexpr const char* Unlit = "Quillo/Unlit";          // _Color x vertex colour x _MainTex, fog
inline constexpr const char* UnlitTransparent = "Quillo/UnlitTransparent";
inline constexpr const char* Skybox = "Quillo/Skybox";        // vertical gradient sky
inline constexpr const char* Water = "Quillo/Water";
inline constexpr const char* FogPlane = "Quillo/FogPlane";
inline constexpr const char* Particle = "Quillo/Particle";
inline constexpr const char* Text = "Quillo/Text";
}  // namespace Shaders

// Opaque queues draw before the sky, front to back; from kTransparentQueue on, after it, back to front.
inline constexpr int kOpaqueQueue = 2000;
inline constexpr int kTransparentQueue = 3000;
int DefaultRenderQueue(std::string_view shader);

class Material {
public:
    explicit Material(std::string shader = "Quillo/Lit", std::string name = "") : shader(std::move(shader)), name(std::move(name)) {}
    std::string shader;
    std::string name;
    PropertySet properties;
    // -1 takes the shader's queue (DefaultRenderQueue).
    int renderQueue = -1;
    int queue() const { return renderQueue >= 0 ? renderQueue : DefaultRenderQueue(shader); }
    bool transparent() const { return queue() >= (kOpaqueQueue + kTransparentQueue) / 2; }

    void SetColor(std::string_view n, const glm::vec4& c) { properties.SetColor(n, c); }
    void SetFloat(std::string_view n, float v) { properties.SetFloat(n, v); }
    void SetVector(std::string_view n, const glm::vec4& v) { properties.SetVector(n, v); }
    glm::vec4 GetVector(std::string_view n) const { return properties.FindVector(n).value_or(glm::vec4(0.0f)); }
    glm::vec4 GetColor(std::string_view n) const { return properties.FindColor(n).value_or(glm::vec4(1.0f)); }
    float GetFloat(std::string_view n) const { return properties.FindFloat(n).value_or(0.0f); }
    bool HasProperty(std::string_view n) const { return properties.HasProperty(n); }
    // "_Color" by convention.
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetMainColor(const glm::vec4& c) { SetColor("_Color", c); }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
