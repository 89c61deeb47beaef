/*
 * Turns time into smooth pseudo-random camera offsets. Evaluate sums the layers of each channel,
 * reading Noise1D at a place set by time, frequency, seed and channel. Noise1D blends the slopes
 * that Gradient hashes for the two neighbouring whole numbers. No state is kept, so equal inputs
 * give equal offsets.
 */
#include "engine/camera/NoiseSettings.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {
float Gradient(std::int32_t i) {
    // Integer hash -> a gradient in [-1, 1].
    auto h = static_cast<std::uint32_t>(i);
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    // The low 24 bits divided by half their range give 0 to about 2, then shifted down by 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

// Channel starting points, far apart so channels never read the same stretch.
constexpr float kChannelOffset[6] = {0.0f, 131.7f, 263.3f, 397.1f, 521.9f, 659.3f};
}  // namespace

float NoiseSettings::Noise1D(float x) {
    const float fl = std::floor(x);
    // Floor, unlike truncation, keeps f in 0..1 for negative x: -0.25 gives i = -1 and f = 0.75.
    const auto i = static_cast<std::int32_t>(fl);
    const float f = x - fl;
    const float a = Gradient(i) * f;
    const float b = Gradient(i + 1) * (f - 1.0f);
    // This curve is flat at both ends, so neighbouring cells join without a jolt. For f = 0.5 and
    // gradients 0.8 and -0.4, a = 0.4, b = 0.2 and fade = 0.5, giving 0.6 after doubling.
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // A 1D gradient noise peaks near 0.5; doubling brings it to about [-1, 1].
    return std::fmax(-1.0f, std::fmin(1.0f, 2.0f * (a + (b - a) * fade)));
}

void NoiseSettings::Evaluate(float time, float seed, glm::vec3& positionOffset, glm::vec3& eulerOffset) const {
    positionOffset = glm::vec3(0.0f);
    eulerOffset = glm::vec3(0.0f);
    for (int c = 0; c < 3; ++c) {
        for (const NoiseLayer& l : position[static_cast<std::size_t>(c)]) {
            positionOffset[c] += l.amplitude * Noise1D(time * l.frequency + seed + kChannelOffset[c]);
        }
        for (const NoiseLayer& l : orientation[static_cast<std::size_t>(c)]) {
            eulerOffset[c] += l.amplitude * Noise1D(time * l.frequency + seed + kChannelOffset[c + 3]);
        }
    }
}

std::shared_ptr<NoiseSettings> NoiseSettings::Handheld() {
    auto n = std::make_shared<NoiseSettings>();
    n->position = {{{{0.3f, 0.04f}, {1.1f, 0.01f}}, {{0.35f, 0.04f}, {1.3f, 0.01f}}, {{0.25f, 0.02f}}}};
    // Pairs are frequency, then amplitude. Amplitudes add up, so pitch stays within 0.75 degrees
    // here and 1.9 in Shake.
    n->orientation = {{{{0.4f, 0.6f}, {1.7f, 0.15f}}, {{0.3f, 0.6f}, {1.5f, 0.15f}}, {{0.35f, 0.3f}}}};
    return n;
}

std::shared_ptr<NoiseSettings> NoiseSettings::Shake() {
    auto n = std::make_shared<NoiseSettings>();
    n->position = {{{{6.0f, 0.05f}}, {{7.0f, 0.05f}}, {{5.0f, 0.03f}}}};
    n->orientation = {{{{9.0f, 1.5f}, {23.0f, 0.4f}}, {{8.0f, 1.5f}, {21.0f, 0.4f}}, {{7.0f, 1.0f}}}};
    return n;
}

}  // namespace engine
