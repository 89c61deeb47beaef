#pragma once
// Shortcuts for making tweens, on the manager Tweens::Manager() picks:
// - inside a World, the World's TweenSystem (added on first use, driven by the frame loop);
// - with no World, a process-wide fallback manager that the caller updates by hand
//   (Tweens::FallbackManager().Update(dt, dt)), as unit tests do.
// Install the TweenSystem when the World boots (World::Get().GetOrAddSystem<TweenSystem>()), so
// the first tween of a frame never adds a system while the frame loop walks them.
//
// The transform shortcuts link the tween to the transform's game object, so destroying the object
// kills its tweens. Example:
//   Tweens::DOScale(t, 1.2f, 0.3f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
#include <functional>

#include <glm/fwd.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
class Transform;

namespace Tweens {

TweenManager& Manager();
TweenManager& FallbackManager();

// Generic tweens of a value through a getter and a setter (see TweenManager).
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, const glm::vec2& endValue,
         float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& endValue,
         float duration);
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, const glm::vec4& endValue,
         float duration);
Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, const glm::quat& endValue,
         float duration);
Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& punch,
            float duration, int vibrato = 10, float elasticity = 1.0f);
Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
            const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DelayedCall(float delay, TweenCallback callback, bool unscaledTime = false);
Sequence CreateSequence();

// Kills the tweens linked to `target` (for a transform: to its game object).
int Kill(const Object* target, bool complete = false);
int Kill(const Transform* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);

// Position: world space, or local with the Local forms.
Tween DOMove(Transform* t, const glm::vec3& to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, const glm::vec3& to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);

// Rotation from Euler degrees (see RotateMode) or a quaternion (shortest arc).
Tween DORotate(Transform* t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, const glm::quat& to, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const glm::quat& to, float duration);

// Local scale.
Tween DOScale(Transform* t, const glm::vec3& to, float duration);
Tween DOScale(Transform* t, float uniform, float duration);

// Punches and shakes of local position, rotation (Euler degrees) and scale; all end at the start.
Tween DOPunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strengthDegrees = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

}  // namespace Tweens
}  // namespace engine
