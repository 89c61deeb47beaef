#pragma once
// A text label in the world: glyph quads in the object's local XY plane, readable from a camera
// looking along +Z, drawn double-sided with shader Quillo/Text. One em measures
// characterSize x fontSize / 10 world units (fontSize 0 counts as 10), so the defaults give
// letters about one unit tall.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/UITypes.h"

namespace engine {

namespace ui {
class Font;
}

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
public:
    TextMesh();
    ~TextMesh() override;
    static const std::vector<TextMesh*>& all();

    std::string text;
    float characterSize = 1.0f;
    int fontSize = 0;
    glm::vec4 color{1.0f};
    ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;
    ui::Font* font = nullptr;  // ui::Font::Default() when null
    MaterialPtr material;      // a default Quillo/Text material when null

    // Rebuilt only when a field above changed since the last call.
    std::shared_ptr<const Mesh> BuildMesh();
    const MaterialPtr& renderMaterial();
    ui::Font* renderFont() const;
    // Size of the text block in local units (after the last BuildMesh).
    glm::vec2 size() const { return m_size; }

private:
    std::string m_builtText;
    float m_builtCharSize = -1;
    int m_builtFontSize = -1;
    glm::vec4 m_builtColor{-1.0f};
    ui::TextAnchor m_builtAnchor{};
    TextAlignment m_builtAlignment{};
    float m_builtSpacing = -1;
    ui::Font* m_builtFont = nullptr;
    std::shared_ptr<Mesh> m_mesh;
    MaterialPtr m_defaultMaterial;
    glm::vec2 m_size{0.0f};
};

}  // namespace engine
