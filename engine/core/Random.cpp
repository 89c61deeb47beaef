#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0x5eedULL);
    return gen;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::generator() { return Gen(); }

float Random::value() {
    // 24 bits give every float step of [0, 1], 1 included.
    const std::uint64_t bits = Gen()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
    return static_cast<int>(d(Gen()));
}

}  // namespace engine
