/*
 * Holds the clock shared by tweens and sequences. Advance uses up the delay and passes the rest to
 * MoveTo, which Complete, Goto and Restart also use. MoveTo updates the state, lets the subclass
 * write its values in Apply, then fires the callbacks.
 */
#include "engine/tween/detail/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

double TweenNode::TotalDuration() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(std::max(duration, 0.0f)) * FiniteLoops();
}

// With a 2 s duration and 3 loops, time 4 is the start of loop 2, while time 6 is held at the end
// of loop 2.
TweenNode::LoopPosition TweenNode::PositionAt(double t, bool complete) const {
    if (complete) return {FiniteLoops() - 1, 1.0};
    if (duration <= 0) return {0, 0.0};
    const double d = duration;
    double k = std::floor(t / d);
    if (!Infinite()) k = std::min(k, static_cast<double>(FiniteLoops() - 1));
    k = std::max(k, 0.0);
    const double ratio = std::clamp((t - k * d) / d, 0.0, 1.0);
    return {static_cast<int>(k), ratio};
}

// The last loop of a finite tween counts only on completion, so its step callback is not fired
// early.
int TweenNode::CompletedLoopsAt(double t, bool complete) const {
    if (complete) return FiniteLoops();
    if (duration <= 0) return 0;
    const int k = static_cast<int>(std::floor(t / duration));
    return Infinite() ? k : std::min(k, FiniteLoops() - 1);
}

float TweenNode::EasedRatio(const LoopPosition& p) const {
    double r = p.ratio;
    if (loopType == LoopType::Yoyo && (p.loop % 2) == 1) r = 1.0 - r;
    const float f = static_cast<float>(r);
    if (customEase) return (*customEase)(f);
    return Evaluate(ease, f, overshootOrAmplitude, period);
}

bool TweenNode::Fire(const CallbackPtr& cb, unsigned serial) {
    if (cb && *cb) {
        // The copy keeps the function alive if it replaces or clears its own slot.
        const CallbackPtr keep = cb;
        const OwnerScope scope(owner.get());
        (*keep)();
    }
    return !Interrupted(serial);
}

void TweenNode::Advance(float dt) {
    if (killed || completed || !playing) return;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // Time beyond the delay is not lost: delay 0.5, 0.4 waited and a 0.2 step leave 0.1 to
        // play.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    MoveTo(elapsed + static_cast<double>(dt), true);
}

void TweenNode::MoveTo(double target, bool fire, bool rewinding) {
    if (killed) return;
    if (LinkDead()) {
        Kill();
        return;
    }
    // A callback that moves, restarts or kills this tween bumps the serial again, which makes this
    // outer call stop.
    Bump();
    const unsigned serial = m_serial;
    if (!started) {
        started = true;
        Startup();
        if (Interrupted(serial)) return;
        if (fire && !Fire(onStart, serial)) return;
    }
    const double total = TotalDuration();
    target = std::clamp(target, 0.0, total);
    const bool nowComplete = !Infinite() && target >= total && !(rewinding && total <= 0);
    const bool fresh = m_fresh;
    if (!fresh && target == elapsed && nowComplete == completed) return;

    const double from = elapsed;
    const bool wasCompleted = completed;
    // State is stored before Apply and the callbacks, so a nested move starts from the new
    // position.
    elapsed = target;
    completed = nowComplete;
    m_fresh = false;
    if (!Apply(from, target, wasCompleted, fresh, fire) || Interrupted(serial)) return;

    if (fire) {
        if (!Fire(onUpdate, serial)) return;
        const int before = CompletedLoopsAt(from, wasCompleted);
        const int after = CompletedLoopsAt(target, completed);
        // Fires once for each loop passed in this step; going backward fires none.
        for (int i = before; i < after; ++i) {
            if (!Fire(onStepComplete, serial)) return;
        }
        if (completed && !wasCompleted && !Fire(onComplete, serial)) return;
    }
    // A sequence's item stays alive so it can be rewound.
    if (completed && autoKill && !parent) Kill();
}

void TweenNode::Complete() {
    if (killed) return;
    // An endless tween ends with the loop it is in.
    if (Infinite()) loops = CompletedLoopsAt(elapsed, false) + 1;
    delayElapsed = delay;
    MoveTo(TotalDuration(), true);
}

void TweenNode::Goto(double target, bool andPlay) {
    if (killed) return;
    delayElapsed = delay;
    MoveTo(target, true, target <= 0);
    if (!killed) playing = andPlay;
}

void TweenNode::Restart() {
    if (killed) return;
    // Puts the start values back without callbacks. Since started stays set, Startup and onStart
    // do not run again.
    if (started) MoveTo(0, false, true);
    if (killed) return;
    Bump();
    elapsed = 0;
    completed = false;
    delayElapsed = 0;
    playing = true;
    // Lets the next move apply even when it lands on 0.
    m_fresh = true;
}

void TweenNode::Kill() {
    if (killed) return;
    // Set first, so a Kill made from inside onKill returns at once.
    killed = true;
    playing = false;
    Bump();
    OnKilled();
    if (onKill && *onKill) {
        const CallbackPtr keep = onKill;
        (*keep)();
    }
}

}  // namespace engine::detail
