#pragma once
// A camera noise profile: for each of six channels (position x, y, z in camera space and
// rotation pitch, yaw, roll in degrees) a sum of smooth gradient-noise layers, each with its own
// frequency (Hz) and amplitude. Channels start at different places in the noise so they move
// independently.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct NoiseLayer {
    float frequency = 1.0f;
    float amplitude = 0.0f;
};

class NoiseSettings {
public:
    std::array<std::vector<NoiseLayer>, 3> position;     // x, y, z
    std::array<std::vector<NoiseLayer>, 3> orientation;  // pitch, yaw, roll

    // Offsets at `time` (seconds); `seed` picks where in the noise this user reads.
    void Evaluate(float time, float seed, glm::vec3& positionOffset, glm::vec3& eulerOffset) const;

    // A gentle hand-held sway.
    static std::shared_ptr<NoiseSettings> Handheld();
    // A strong shake, mostly rotation, for impacts.
    static std::shared_ptr<NoiseSettings> Shake();

    // Smooth gradient noise in [-1, 1], zero at whole numbers.
    static float Noise1D(float x);
};

using NoiseSettingsPtr = std::shared_ptr<const NoiseSettings>;

}  // namespace engine
