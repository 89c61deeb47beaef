/*
 * Draws floats and integers from two separate streams, one behind Random and one for cosmetic
 * draws, each built on first use from a fixed seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
RandomStream& Shared() {
    static RandomStream stream(0x5eedULL);
    return stream;
}
}  // namespace

float RandomStream::value() {
    // 24 bits give every float step of [0, 1], 1 included.
    const std::uint64_t bits = m_gen() >> 40;
    // The divisor is 16777215, the largest 24-bit value, so all ones give exactly 1.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

int RandomStream::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence doesn't advance.
    if (max <= min) return min;
    // The distribution includes its upper bound, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
    return static_cast<int>(d(m_gen));
}

RandomStream& CosmeticRandom() {
    static RandomStream stream(0xc05e71cULL);
    return stream;
}

void Random::InitState(std::uint64_t seed) { Shared().InitState(seed); }
std::mt19937_64& Random::generator() { return Shared().generator(); }
float Random::value() { return Shared().value(); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }

}  // namespace engine
