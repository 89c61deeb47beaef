#pragma once
// Internal: a tween of one value reached through a getter and a setter. Start values are read on
// the first move (after the delay), so a tween placed after another in a sequence starts where
// the earlier one left the value.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine::detail {

// Blending of each tweenable type. Lerp is written so both ends come out exactly.
template <typename T>
struct TweenMath {
    static T Lerp(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
    static T Add(const T& a, const T& delta) { return a + delta; }
    static T Diff(const T& a, const T& b) { return b - a; }
    static T Scale(const T& delta, int times) { return delta * static_cast<float>(times); }
};

template <>
struct TweenMath<glm::quat> {
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return glm::slerp(a, b, t);
    }
    static glm::quat Add(const glm::quat& a, const glm::quat& delta) { return a * delta; }
    static glm::quat Diff(const glm::quat& a, const glm::quat& b) { return glm::inverse(a) * b; }
    static glm::quat Scale(const glm::quat& delta, int times) {
        const float angle = glm::angle(delta);
        if (angle == 0.0f) return delta;
        return glm::angleAxis(angle * static_cast<float>(times), glm::axis(delta));
    }
};

template <typename T>
class ValueTweener : public TweenNode {
public:
    using M = TweenMath<T>;

    std::function<T()> getter;
    std::function<void(T)> setter;
    T given{};  // the end value, or the change when relative
    T start{};
    T end{};
    T change{};
    bool relative = false;
    bool fromApplied = false;

    bool SetRelative(bool r) override {
        if (started || fromApplied) {
            Log::Warning("Tween: SetRelative after the tween started has no effect");
            return true;
        }
        relative = r;
        return true;
    }

    bool ApplyFrom(bool r) override {
        ApplyFromValue(given, r);
        return true;
    }

    // The tween runs from `value` (or current + value) to the current value, shown at once.
    void ApplyFromValue(const T& value, bool r) {
        if (started || fromApplied) {
            Log::Warning("Tween: From after the tween started has no effect");
            return;
        }
        if (LinkDead()) return;
        const T current = getter();
        start = r ? M::Add(current, value) : value;
        end = current;
        change = M::Diff(start, end);
        fromApplied = true;
        setter(start);
    }

protected:
    void Startup() override {
        if (fromApplied) return;
        start = getter();
        end = relative ? M::Add(start, given) : given;
        change = M::Diff(start, end);
    }

    bool Apply(double /*from*/, double to, bool /*wasCompleted*/, bool /*fresh*/, bool /*fire*/) override {
        if (LinkDead()) {
            Kill();
            return false;
        }
        const LoopPosition p = PositionAt(to, completed);
        const float e = EasedRatio(p);
        if (loopType == LoopType::Incremental && p.loop > 0) {
            const T a = M::Add(start, M::Scale(change, p.loop));
            setter(M::Lerp(a, M::Add(a, change), e));
        } else {
            setter(M::Lerp(start, end, e));
        }
        return true;
    }
};

}  // namespace engine::detail
