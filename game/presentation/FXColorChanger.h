#pragma once
// Recolours a group of particle systems (to a player or portal colour) and plays them.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace Quillo {

class FXColorChanger : public engine::Component {
public:
    // Authored.
    glm::vec4 m_targetColor{1.0f};
    std::vector<engine::Ref<engine::ParticleSystem>> m_fxList;

    // Start colour of every system := the colour's rgb with the alpha the system had, as a constant.
    void ChangeColor(const glm::vec4& color);
    // Every system takes the hue of `color`, keeping its own saturation, value and alpha (start
    // colour and the colour keys of its colour over lifetime).
    void ShiftHue(const glm::vec4& color);
    void ShiftHue() { ShiftHue(m_targetColor); }
    // Plays system `index`; an index outside the list does nothing.
    void Play(int index);

    // Hue, saturation and value, each 0..1.
    static glm::vec3 RGBToHSV(const glm::vec3& rgb);
    static glm::vec3 HSVToRGB(const glm::vec3& hsv);

private:
    static void ShiftHue(engine::ParticleSystem& ps, float hue);
};

}  // namespace Quillo
