#pragma once
// Uniform random draws: floats in [min, max] with both ends included, integers in [min, max).
// Random is the gameplay's shared sequence; a RandomStream is a sequence of its own, for draws that must
// not change what the shared sequence gives everyone else.
#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed) : m_gen(seed) {}
    void InitState(std::uint64_t seed) { m_gen.seed(seed); }
    // Float in [min, max], both ends included; with min > max the two are swapped by the draw itself.
    float Range(float min, float max);
    // Integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    float value();  // [0, 1]
    std::mt19937_64& generator() { return m_gen; }

private:
    std::mt19937_64 m_gen;
};

class Random {
public:
    static void InitState(std::uint64_t seed);
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();  // [0, 1]
    static std::mt19937_64& generator();
};

// The sequence of the draws that only change how things look or sound while the game runs (which
// footstep clip and how loud, shakes, debris, fragments, particles). A muted game or one without
// particles draws fewer of them, and that must never move what Random gives the movers and rewards.
// The looks a level draws once as it is built (scenery, brick shades, idle phases) stay on Random:
// they come in a fixed order whatever the settings, before the movers draw their starts.
RandomStream& CosmeticRandom();

}  // namespace engine
