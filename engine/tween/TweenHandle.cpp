/*
 * Carries out the calls shared by both handle types by turning the weak pointer into a live node,
 * then reading or changing that node. Most settings and the queries use Live(), which also accepts
 * a tween placed in a sequence; SetDelay, SetLoops and the control calls use Controllable(), which
 * refuses one with a warning. Both return null for a dead tween, so settings do nothing and
 * queries give false or zero.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine {

using detail::TweenNode;

namespace {
// An empty callback becomes a null pointer, so passing one to an On... setter removes the callback
// set before.
detail::CallbackPtr Wrap(TweenCallback cb) {
    if (!cb) return nullptr;
    return std::make_shared<const TweenCallback>(std::move(cb));
}
}  // namespace

template <typename Self>
std::shared_ptr<TweenNode> TweenHandle<Self>::Live() const {
    auto n = m_node.lock();
    // Locking alone isn't enough: a killed node stays in the manager's list until the end of an
    // update pass, so the flag must be checked too.
    return (n && !n->killed) ? n : nullptr;
}

// Null means either dead or nested, but only the nested case warns; `what` names the refused call
// in the log.
template <typename Self>
std::shared_ptr<TweenNode> TweenHandle<Self>::Controllable(const char* what) const {
    auto n = Live();
    if (n && n->parent) {
        Log::WarningF("Tween: {} on a tween inside a sequence is ignored; control the sequence", what);
        return nullptr;
    }
    return n;
}

template <typename Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (auto n = Live()) {
        n->ease = ease;
        // A custom curve would otherwise stay in place of the named ease. Overshoot and period
        // keep the values set earlier.
        n->customEase.reset();
    }
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float overshoot) {
    if (auto n = Live()) {
        n->ease = ease;
        n->overshootOrAmplitude = overshoot;
        n->customEase.reset();
    }
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float amplitude, float period) {
    if (auto n = Live()) {
        n->ease = ease;
        n->overshootOrAmplitude = amplitude;
        n->period = period;
        n->customEase.reset();
    }
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetEase(EaseCurve curve) {
    // An empty curve clears the custom one; n->ease was never touched, so the earlier named ease
    // is still there.
    if (auto n = Live()) n->customEase = curve ? std::make_shared<const EaseCurve>(std::move(curve)) : nullptr;
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (auto n = Controllable("SetDelay")) {
        // The delay comes before the first loop, so it can't be changed once that has begun. A
        // negative delay is stored as 0.
        if (n->started) {
            Log::Warning("Tween: SetDelay after the tween started has no effect");
        } else {
            n->delay = std::max(seconds, 0.0f);
        }
    }
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    if (auto n = Controllable("SetLoops")) {
        // Zero loops would mean no run at all, so it counts as one; negative values pass through,
        // as -1 means forever.
        n->loops = loops == 0 ? 1 : loops;
        n->loopType = type;
    }
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetUpdate(bool unscaledTime) {
    // The manager reads this flag only for tweens it advances itself, so on a nested tween it
    // doesn't affect which delta the sequence gets.
    if (auto n = Live()) n->unscaledTime = unscaledTime;
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (auto n = Live()) n->autoKill = autoKill;
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetLink(Object* target) {
    if (auto n = Live()) {
        // A null target clears both the link and the owner, leaving the tween tied to nothing but
        // the object given to SetTarget, if any.
        n->link = target ? target->lifeToken() : nullptr;
        // Its callbacks now run as the linked object's, so what they start belongs to it.
        n->owner = target;
        // TweenManager::Add sets this for the component that started the tween; clearing it means
        // that component's end no longer kills the tween.
        n->ownerBinds = false;
    }
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::SetTarget(Object* target) {
    // Kept apart from the link, so setting one doesn't undo the other.
    if (auto n = Live()) n->target = target ? target->lifeToken() : nullptr;
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::OnStart(TweenCallback cb) {
    if (auto n = Live()) n->onStart = Wrap(std::move(cb));
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::OnUpdate(TweenCallback cb) {
    if (auto n = Live()) n->onUpdate = Wrap(std::move(cb));
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::OnStepComplete(TweenCallback cb) {
    if (auto n = Live()) n->onStepComplete = Wrap(std::move(cb));
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::OnComplete(TweenCallback cb) {
    if (auto n = Live()) n->onComplete = Wrap(std::move(cb));
    return self();
}

template <typename Self>
Self& TweenHandle<Self>::OnKill(TweenCallback cb) {
    if (auto n = Live()) n->onKill = Wrap(std::move(cb));
    return self();
}

template <typename Self>
void TweenHandle<Self>::Play() {
    if (auto n = Controllable("Play")) n->playing = true;
}

template <typename Self>
void TweenHandle<Self>::Pause() {
    if (auto n = Controllable("Pause")) n->playing = false;
}

template <typename Self>
void TweenHandle<Self>::TogglePause() {
    if (auto n = Controllable("TogglePause")) n->playing = !n->playing;
}

template <typename Self>
void TweenHandle<Self>::Restart() {
    if (auto n = Controllable("Restart")) n->Restart();
}

template <typename Self>
void TweenHandle<Self>::Kill(bool complete) {
    if (auto n = Controllable("Kill")) {
        // Completing first lets the end values and OnComplete come before the kill. The shared
        // pointer `n` keeps the node alive while those callbacks run.
        if (complete) n->Complete();
        n->Kill();
    }
}

template <typename Self>
void TweenHandle<Self>::Complete() {
    if (auto n = Controllable("Complete")) n->Complete();
}

template <typename Self>
void TweenHandle<Self>::Goto(float seconds, bool andPlay) {
    if (auto n = Controllable("Goto")) n->Goto(seconds, andPlay);
}

template <typename Self>
bool TweenHandle<Self>::IsActive() const {
    auto n = Live();
    // A tween whose object has been destroyed is marked killed only at the manager's next update;
    // until then this check makes it read as inactive.
    return n && !n->LinkDead();
}

template <typename Self>
bool TweenHandle<Self>::IsPlaying() const {
    auto n = Live();
    // A finished tween with auto-kill off is still active, hence the separate test for completion.
    return n && !n->LinkDead() && n->playing && !n->completed;
}

template <typename Self>
bool TweenHandle<Self>::IsComplete() const {
    auto n = Live();
    // Turns false again once the tween is killed, so with auto-kill on, a finished tween doesn't
    // read as complete afterwards.
    return n && n->completed;
}

template <typename Self>
bool TweenHandle<Self>::IsNested() const {
    auto n = Live();
    return n && n->parent;
}

template <typename Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    auto n = Live();
    if (!n) return 0.0f;
    if (includeLoops) return static_cast<float>(n->elapsed);
    // At the end the remainder below would be 0: three loops of 2 s end at 6, and 6 mod 2 is 0,
    // though the tween stands at 2.
    if (n->completed) return n->duration;
    // A zero duration would make fmod return NaN.
    if (n->duration <= 0) return 0.0f;
    // Position within the current loop: 5 s elapsed in loops of 2 s gives 1.
    return static_cast<float>(std::fmod(n->elapsed, static_cast<double>(n->duration)));
}

template <typename Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    auto n = Live();
    if (!n) return 0.0f;
    if (!includeLoops) return n->duration;
    // An endless tween has no total, so -1 stands for it; callers must check for it before doing
    // sums.
    return n->Infinite() ? -1.0f : static_cast<float>(n->TotalDuration());
}

template <typename Self>
int TweenHandle<Self>::CompletedLoops() const {
    auto n = Live();
    return n ? n->CompletedLoops() : 0;
}

// The member templates are defined in this source file, so other files link against these two
// instantiations. A new handle type needs its own line here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace engine
