#pragma once
// Owns running tweens and sequences and advances them. User code holds Tween / Sequence handles,
// which read as inactive once a tween is gone.
//
// Inside a World the frame loop drives one manager through TweenSystem (after Update and the
// routines). A manager also works on its own: create one and call Update by hand, as the tests do.
// The Tweens:: shortcuts pick the World's manager, or a process-wide fallback when no World
// exists (see Tweens::Manager).
//
// Guarantees:
// - A tween created during Update first moves on the next Update; one killed during Update (also
//   from inside its own callbacks) stops at once and is freed after the pass.
// - A tween started from a component's code belongs to it; it is killed without touching its target
//   once that component, the object given by SetLink instead, or the object it moves (SetTarget)
//   is destroyed; its setter never runs after that.
// - New tweens play at once and auto-kill on completion; the default ease is OutQuad (Linear for
//   sequences, punches and shakes).
// - No allocation per Update in steady state; results depend only on the inputs (and, for
//   shakes, on engine::CosmeticRandom's state).
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/fwd.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
namespace detail {
class TweenNode;
}

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween: those set to unscaled time by `unscaledDelta`, the rest by
    // `scaledDelta`.
    void Update(float scaledDelta, float unscaledDelta);

    // Tweens of a value from its current one (read when the tween starts) to `endValue`.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, const glm::vec2& endValue,
             float duration);
    Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& endValue,
             float duration);
    Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, const glm::vec4& endValue,
             float duration);
    // Rotations take the shortest arc (slerp).
    Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, const glm::quat& endValue,
             float duration);

    // Punch: swings toward `punch` and back, about `vibrato` swings a second, each smaller; with
    // `elasticity` 0..1 the swings also go that far past the start the other way. Shake: random
    // offsets up to `strength` per axis, about `vibrato` a second, each turned up to `randomness`
    // degrees from the way back, shrinking when `fadeOut`. Both end exactly at the start value.
    // With motion reduced (the player's accessibility setting, for every manager) punches and
    // shakes keep their duration and callbacks but move nothing.
    static void SetMotionReduced(bool reduced) { s_motionReduced = reduced; }
    static bool motionReduced() { return s_motionReduced; }
    Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& punch,
                float duration, int vibrato = 10, float elasticity = 1.0f);
    Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // The same on a rotation; the offsets are Euler degrees applied in local space.
    Tween PunchRotation(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                        const glm::vec3& punchDegrees, float duration, int vibrato = 10, float elasticity = 1.0f);
    Tween ShakeRotation(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, float duration,
                        const glm::vec3& strengthDegrees, int vibrato = 10, float randomness = 90.0f,
                        bool fadeOut = true);

    // Calls `callback` after `delay` seconds (a tween with nothing to move; kill it to cancel).
    Tween DelayedCall(float delay, TweenCallback callback, bool unscaledTime = false);
    Sequence CreateSequence();

    // Kills the tweens linked to `target` (not those inside sequences), completing them first
    // when asked. Returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Tweens and sequences running on their own (not inside a sequence).
    int activeCount() const;

    void SetDefaultEase(Ease ease) { m_defaultEase = ease; }
    Ease defaultEase() const { return m_defaultEase; }

private:
    void Add(const std::shared_ptr<detail::TweenNode>& node);
    template <typename T>
    Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, const T& endValue, float duration);
    template <typename T>
    Tween MakeOffset(std::function<T()> getter, std::function<void(T)> setter, std::function<glm::vec3(float)> path,
                     float duration);
    template <typename F>
    int KillWhere(F&& match, bool complete);

    std::vector<std::shared_ptr<detail::TweenNode>> m_nodes;
    std::vector<std::shared_ptr<detail::TweenNode>> m_pending;  // created during Update
    bool m_updating = false;
    Ease m_defaultEase = Ease::OutQuad;
    static inline bool s_motionReduced = false;
};

}  // namespace engine
