#pragma once
// How the trap movers start, shared so they all draw alike: a coin flip picks the side a swing
// starts from, and a random wait of up to two seconds keeps side-by-side traps out of step.
#include "engine/core/Random.h"

namespace Quillo::MoverStart {

inline constexpr float kMaxStartDelay = 2.0f;

// A number in 0…100 below 50.
inline bool CoinFlip() { return engine::Random::Range(0.0f, 100.0f) < 50.0f; }
inline float RandomStartDelay() { return engine::Random::Range(0.0f, kMaxStartDelay); }

}  // namespace Quillo::MoverStart
