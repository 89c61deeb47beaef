#pragma once
// Internal: punch and shake. The value is the start value moved by an offset that follows a path
// over eased time 0..1; the path ends at zero and the last frame writes the start value itself,
// so the target always ends exactly where it began.
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/detail/TweenNode.h"

namespace engine::detail {

using OffsetPath = std::function<glm::vec3(float)>;

// Swings of decaying size toward `punch` and, scaled by `elasticity`, away from it. About
// `vibrato` swings a second, at least two.
OffsetPath PunchPath(const glm::vec3& punch, float duration, int vibrato, float elasticity);
// Straight runs between random offsets that alternate roughly in direction, each turned up to
// `randomness` degrees off the way back; sizes fade to zero when `fadeOut`. Axes with zero
// strength stay still. Draws from engine::CosmeticRandom when called.
OffsetPath ShakePath(const glm::vec3& strength, float duration, int vibrato, float randomness, bool fadeOut);

// Vectors move by the offset; rotations turn by it, read as Euler degrees in local space.
inline glm::vec3 CombineOffset(const glm::vec3& start, const glm::vec3& offset) { return start + offset; }
glm::quat CombineOffset(const glm::quat& start, const glm::vec3& offsetDegrees);

template <typename T>
class OffsetTweener : public TweenNode {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    OffsetPath path;
    T start{};

protected:
    void Startup() override { start = getter(); }

    bool Apply(double /*from*/, double to, bool /*wasCompleted*/, bool /*fresh*/, bool /*fire*/) override {
        if (LinkDead()) {
            Kill();
            return false;
        }
        const float e = EasedRatio(PositionAt(to, completed));
        if (e <= 0.0f || e >= 1.0f) {
            setter(start);
        } else {
            setter(CombineOffset(start, path(e)));
        }
        return true;
    }
};

}  // namespace engine::detail
