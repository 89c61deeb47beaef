#pragma once
// Internal: the settings, timeline and callbacks of one tween or sequence. A node is owned by a
// TweenManager while it runs on its own, or by the sequence it was placed in; user code reaches it
// only through the Tween / Sequence handles, which hold it weakly.
//
// Time model: `elapsed` runs from 0 to the total duration (loops times one loop's duration),
// excluding the start delay. Every change of position goes through MoveTo, which applies values
// and fires the callbacks crossed on the way. Callbacks may kill or move the node they belong
// to: `m_serial` is bumped by every such jump, and a move that sees it change stops at once.
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine::detail {

class SequenceNode;

// Callbacks are held by shared pointer so that one may replace itself while it runs.
using CallbackPtr = std::shared_ptr<const TweenCallback>;

class TweenNode {
public:
    TweenNode() = default;
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Settings.
    float duration = 0;  // of one loop
    float delay = 0;
    int loops = 1;       // negative: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0;
    std::shared_ptr<const EaseCurve> customEase;
    bool autoKill = true;
    bool unscaledTime = false;
    // What ends the tween early: the object it moves (`target`), the link given, or else the object
    // whose code started it (`owner`, while `ownerBinds`). The owner (the linked object once a link
    // is given) is the scope its callbacks run in, so a tween they start belongs to the same one.
    std::shared_ptr<LifeToken> link;
    std::shared_ptr<LifeToken> target;
    Ref<Object> owner;
    bool ownerBinds = false;
    CallbackPtr onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool playing = true;
    bool started = false;    // start values captured, OnStart fired
    bool completed = false;  // at the end of the last loop
    bool killed = false;
    SequenceNode* parent = nullptr;  // set while placed in a sequence, which then drives it
    float delayElapsed = 0;
    double elapsed = 0;

    // A zero-length tween cannot loop forever; it runs once.
    bool Infinite() const { return loops < 0 && duration > 0; }
    int FiniteLoops() const { return loops <= 0 ? 1 : loops; }
    double TotalDuration() const;
    int CompletedLoops() const { return CompletedLoopsAt(elapsed, completed); }
    bool LinkDead() const {
        return (link && !link->alive) || (target && !target->alive) || (ownerBinds && !owner);
    }
    bool LinkedTo(const LifeToken* token) const {
        return (link && link.get() == token) || (target && target.get() == token) ||
               (ownerBinds && owner && owner->lifeToken().get() == token);
    }

    // Top level only: counts down the delay, then moves along the timeline.
    void Advance(float dt);
    // Moves to `target` (clamped to the timeline). `rewinding` lets a zero-length node go back to
    // its not-yet-complete state, which a position alone cannot express.
    void MoveTo(double target, bool fireCallbacks, bool rewinding = false);
    // Jumps to the end (an endless tween: to the end of its current loop) and fires OnComplete.
    void Complete();
    void Goto(double target, bool andPlay);
    // Back to the start values and the start of the delay, playing.
    void Restart();
    // Fires OnKill; a sequence kills what it holds first. The manager frees the node later.
    void Kill();

    // Tweens of a value support these; the rest return false.
    virtual bool SetRelative(bool /*relative*/) { return false; }
    virtual bool ApplyFrom(bool /*relative*/) { return false; }

protected:
    struct LoopPosition {
        int loop;
        double ratio;  // 0..1 within the loop, before easing
    };
    LoopPosition PositionAt(double t, bool complete) const;
    int CompletedLoopsAt(double t, bool complete) const;
    // Eased progress of a loop position, mirrored on the way back of a yoyo.
    float EasedRatio(const LoopPosition& p) const;
    bool Interrupted(unsigned serial) const { return killed || m_serial != serial; }
    bool Fire(const CallbackPtr& cb, unsigned serial);
    void Bump() { ++m_serial; }
    unsigned Serial() const { return m_serial; }

    // Reads start values; called once, on the first move.
    virtual void Startup() {}
    // Shows the new position. `fresh`: first move since creation or Restart, so whatever sits at
    // the very start is still due. Returns false when interrupted.
    virtual bool Apply(double from, double to, bool wasCompleted, bool fresh, bool fireCallbacks) = 0;
    virtual void OnKilled() {}

private:
    unsigned m_serial = 0;
    bool m_fresh = true;
};

}  // namespace engine::detail
