/*
 * Builds tweens on whichever manager Manager() returns, in two layers. The generic functions at
 * the top forward their arguments, moving the callables so their captured state is not copied
 * again. The transform shortcuts below them first reject a null transform, then make a getter and
 * setter pair around the raw pointer, create the tween and pass it through Linked to tie it to the
 * game object. Nothing here keeps state except the fallback manager, and nothing here advances a
 * tween.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine::Tweens {

// The choice is made again on every call and a tween stays with the manager that made it. Kill,
// KillAll and IsTweening therefore ask only the manager picked at that moment, not one that was in
// use before a World existed.
TweenManager& Manager() {
    if (World::Exists()) return World::Get().GetOrAddSystem<TweenSystem>().manager();
    return FallbackManager();
}

// Built on the first call and kept until the process exits, so tweens left on it by one caller are
// still there for the next.
TweenManager& FallbackManager() {
    static TweenManager manager;
    return manager;
}

// Unlike the transform shortcuts, the generic forms set no target. Whatever the getter and setter
// capture must stay alive as long as the tween can run, or the caller has to link the tween to an
// object itself.
Tween To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, const glm::vec2& end, float duration) {
    return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, const glm::vec3& end, float duration) {
    return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, const glm::vec4& end, float duration) {
    return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween To(std::function<glm::quat()> g, std::function<void(glm::quat)> s, const glm::quat& end, float duration) {
    return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween Punch(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, const glm::vec3& punch, float duration,
            int vibrato, float elasticity) {
    return Manager().Punch(std::move(g), std::move(s), punch, duration, vibrato, elasticity);
}
Tween Shake(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, float duration,
            const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Manager().Shake(std::move(g), std::move(s), duration, strength, vibrato, randomness, fadeOut);
}
// No target is set here either, so destroying an object that the callback uses does not cancel the
// call by itself.
Tween DelayedCall(float delay, TweenCallback callback, bool unscaledTime) {
    return Manager().DelayedCall(delay, std::move(callback), unscaledTime);
}
Sequence CreateSequence() { return Manager().CreateSequence(); }

int Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }
// The shortcuts link to the game object and not to the transform, so the lookup has to use the
// same key. A null transform kills nothing and gives 0.
int Kill(const Transform* target, bool complete) {
    return target ? Manager().Kill(target->gameObject(), complete) : 0;
}
int KillAll(bool complete) { return Manager().KillAll(complete); }
bool IsTweening(const Object* target) { return Manager().IsTweening(target); }

namespace {

// Every shortcut targets the transform's object, so its setter never runs on a destroyed one.
Tween Linked(Transform* t, Tween tween) { return tween.SetTarget(t->gameObject()); }

// Must come before any other use of the transform, because Linked dereferences it without a test.
// On null it logs the shortcut's name, and the caller then returns an empty Tween.
bool Check(const Transform* t, const char* what) {
    if (t) return true;
    Log::WarningF("Tweens::{}: no transform", what);
    return false;
}

using Axis = int;
// Tweens one component as a float; axis is the index into the vector, 0 for x, 1 for y and 2 for
// z. The getter and setter must use the same space, which is why both capture the flag.
Tween MoveAxis(Transform* t, Axis axis, float to, float duration, bool local) {
    return Linked(t, Manager().To(
                         [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
                         [t, axis, local](float v) {
                             // The whole position is read again on each write and only one
                             // component replaced. That lets an x tween and a y tween run on the
                             // same transform without undoing each other.
                             glm::vec3 p = local ? t->localPosition() : t->position();
                             p[axis] = v;
                             local ? t->SetLocalPosition(p) : t->SetPosition(p);
                         },
                         to, duration));
}

// Expects a transform that has already been checked, since the FastBeyond360 branch uses it
// directly. The last argument picks local or world rotation for either mode.
Tween Rotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode, bool local) {
    // Here the three angles are tweened as plain numbers, so going from 0 to 360 passes through
    // 90, 180 and 270.
    if (mode == RotateMode::FastBeyond360) {
        return Linked(t, Manager().To(
                             [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
                             [t, local](glm::vec3 v) { local ? t->SetLocalEulerAngles(v) : t->SetEulerAngles(v); },
                             euler, duration));
    }
    // Converting to a quaternion first drops full turns: 360 degrees is the same orientation as 0,
    // so such a target gives no spin, and 270 is reached by turning 90 the other way.
    return local ? DOLocalRotateQuaternion(t, Quat::Euler(euler), duration)
                 : DORotateQuaternion(t, Quat::Euler(euler), duration);
}

// This and the helpers below return closures that hold the transform by raw pointer and do not own
// it. Use them only for tweens that go through Linked.
std::function<glm::vec3()> LocalPosition(Transform* t) {
    return [t] { return t->localPosition(); };
}
std::function<void(glm::vec3)> SetLocalPosition(Transform* t) {
    return [t](glm::vec3 v) { t->SetLocalPosition(v); };
}
std::function<glm::vec3()> LocalScale(Transform* t) {
    return [t] { return t->localScale(); };
}
std::function<void(glm::vec3)> SetLocalScale(Transform* t) {
    return [t](glm::vec3 v) { t->SetLocalScale(v); };
}
std::function<glm::quat()> LocalRotation(Transform* t) {
    return [t] { return t->localRotation(); };
}
std::function<void(glm::quat)> SetLocalRotation(Transform* t) {
    return [t](glm::quat q) { t->SetLocalRotation(q); };
}

}  // namespace

// Writes all three world components on each step, so an axis tween running on the same transform
// at the same time would fight with it. A parent that moves meanwhile does not shift the path.
Tween DOMove(Transform* t, const glm::vec3& to, float duration) {
    if (!Check(t, "DOMove")) return {};
    return Linked(t, Manager().To([t] { return t->position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, to,
                                  duration));
}
Tween DOMoveX(Transform* t, float to, float duration) {
    return Check(t, "DOMoveX") ? MoveAxis(t, 0, to, duration, false) : Tween{};
}
Tween DOMoveY(Transform* t, float to, float duration) {
    return Check(t, "DOMoveY") ? MoveAxis(t, 1, to, duration, false) : Tween{};
}
Tween DOMoveZ(Transform* t, float to, float duration) {
    return Check(t, "DOMoveZ") ? MoveAxis(t, 2, to, duration, false) : Tween{};
}
// Works in the parent's space, so the path moves along with the parent, unlike DOMove.
Tween DOLocalMove(Transform* t, const glm::vec3& to, float duration) {
    if (!Check(t, "DOLocalMove")) return {};
    return Linked(t, Manager().To(LocalPosition(t), SetLocalPosition(t), to, duration));
}
Tween DOLocalMoveX(Transform* t, float to, float duration) {
    return Check(t, "DOLocalMoveX") ? MoveAxis(t, 0, to, duration, true) : Tween{};
}
Tween DOLocalMoveY(Transform* t, float to, float duration) {
    return Check(t, "DOLocalMoveY") ? MoveAxis(t, 1, to, duration, true) : Tween{};
}
Tween DOLocalMoveZ(Transform* t, float to, float duration) {
    return Check(t, "DOLocalMoveZ") ? MoveAxis(t, 2, to, duration, true) : Tween{};
}

Tween DORotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode) {
    return Check(t, "DORotate") ? Rotate(t, euler, duration, mode, false) : Tween{};
}
Tween DOLocalRotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode) {
    return Check(t, "DOLocalRotate") ? Rotate(t, euler, duration, mode, true) : Tween{};
}
// Also the end point of DORotate in Fast mode, so the null check runs twice on that route; it is
// needed for direct callers.
Tween DORotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    if (!Check(t, "DORotateQuaternion")) return {};
    return Linked(t, Manager().To([t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); }, to,
                                  duration));
}
Tween DOLocalRotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    if (!Check(t, "DOLocalRotateQuaternion")) return {};
    return Linked(t, Manager().To(LocalRotation(t), SetLocalRotation(t), to, duration));
}

Tween DOScale(Transform* t, const glm::vec3& to, float duration) {
    if (!Check(t, "DOScale")) return {};
    return Linked(t, Manager().To(LocalScale(t), SetLocalScale(t), to, duration));
}
// Grows to the same size on every axis: 1.2 becomes the target (1.2, 1.2, 1.2). The null check is
// left to the vector form.
Tween DOScale(Transform* t, float uniform, float duration) { return DOScale(t, glm::vec3(uniform), duration); }

// The local position is used so that the punch is added in the parent's space and the object can
// keep following a moving parent.
Tween DOPunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "DOPunchPosition")) return {};
    return Linked(t, Manager().Punch(LocalPosition(t), SetLocalPosition(t), punch, duration, vibrato, elasticity));
}
// Takes the quaternion pair and its own manager call because a rotation offset has to be composed
// as a turn; adding it to a stored vector, as position and scale do, would not work.
Tween DOPunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "DOPunchRotation")) return {};
    return Linked(t,
                  Manager().PunchRotation(LocalRotation(t), SetLocalRotation(t), punch, duration, vibrato, elasticity));
}
Tween DOPunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "DOPunchScale")) return {};
    return Linked(t, Manager().Punch(LocalScale(t), SetLocalScale(t), punch, duration, vibrato, elasticity));
}

Tween DOShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!Check(t, "DOShakePosition")) return {};
    return Linked(t, Manager().Shake(LocalPosition(t), SetLocalPosition(t), duration, strength, vibrato, randomness,
                                     fadeOut));
}
// One number gives all three axes the same strength. Use the vector form to shake them by
// different amounts.
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
// Like DOPunchRotation, this reads and writes a quaternion while the strength stays in degrees per
// axis.
Tween DOShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!Check(t, "DOShakeRotation")) return {};
    return Linked(t, Manager().ShakeRotation(LocalRotation(t), SetLocalRotation(t), duration, strength, vibrato,
                                             randomness, fadeOut));
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    if (!Check(t, "DOShakeScale")) return {};
    return Linked(t, Manager().Shake(LocalScale(t), SetLocalScale(t), duration, strength, vibrato, randomness,
                                     fadeOut));
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

}  // namespace engine::Tweens
