#pragma once
// Small value types shared by tweens and sequences.
#include <functional>

namespace engine {

// How a tween with several loops runs each one after the first.
enum class LoopType {
    Restart,      // jump back to the start values
    Yoyo,         // play backwards (the ease mirrored in time), then forwards again
    Incremental,  // each loop continues from where the last one ended, by the same change
};

// How a rotation given as Euler angles is reached.
enum class RotateMode {
    Fast,           // shortest arc to the target orientation (quaternion slerp)
    FastBeyond360,  // through the angles as given, so 0 -> 360 spins once
};

using TweenCallback = std::function<void()>;

}  // namespace engine
