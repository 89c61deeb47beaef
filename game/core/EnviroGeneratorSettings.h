#pragma once
// One theme's scattering parameters for the environment generator: the slot step along the track,
// the chance of a decoration per side and slot, the ranges of its scale, height, lateral distance
// and colour variation, the rotation mode, the extra bands further out, and the ground plane.
// Ranges are (x = minimum, y = maximum) and are used as written: an inverted range is left to the
// random draw, which takes its two ends either way round.
#include <cstdint>

#include <glm/vec2.hpp>


namespace engine::io {
class JsonReader;
}

namespace Quillo {

class EnviroGeneratorSettings {
public:
    // How a decoration is turned: as authored, along the track, or at random about the vertical.
    enum class RotationMode : std::int32_t { None = 0, AlignWithSpline = 1, Random = 2 };

    float step = 10;
    float density = 1;
    glm::vec2 globalScale{0.0f};
    glm::vec2 height{0.0f};
    glm::vec2 lateralDistance{0.0f};
    glm::vec2 elementSaturation{0.0f};
    glm::vec2 elementHueShift{0.0f};
    RotationMode rotationMode = RotationMode::None;
    bool moreIteration = false;
    std::int32_t iterations = 2;
    glm::vec2 iterationDistance{0.0f};
    float iterationScale = 1;
    std::int32_t planeSize = 10;
    std::int32_t planeSubdivisions = 2;
    float planeHeight = -1;

    // Reads the fields present in the object; a bad value is reported with file and key and keeps
    // its default. False when anything was reported.
    bool Read(engine::io::JsonReader& reader);
};

}  // namespace Quillo
