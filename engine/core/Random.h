#pragma once
// Uniform random draws: floats in [min, max] with both ends included, integers in [min, max).
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Float in [min, max], both ends included; with min > max the two are swapped by the draw itself.
    static float Range(float min, float max);
    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    static float value();  // [0, 1]
    static std::mt19937_64& generator();
};

}  // namespace engine
