#pragma once
// What Tween and Sequence handles share: fluent settings, callbacks, control and state.
// A handle holds its tween weakly: once the tween has completed (and auto-killed), was killed,
// lost its linked target or its manager went away, the handle reads as inactive and every call
// on it does nothing. Copying a handle is cheap; it never owns the tween.
//
// A tween placed in a sequence is driven by that sequence: control calls (Play, Pause, Kill,
// Goto, ...) and timing settings (delay, loops) on it are ignored with a warning.
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
class Sequence;
namespace detail {
class TweenNode;
}

template <typename Self>
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenNode> node) : m_node(std::move(node)) {}

    // Settings, chainable.
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshoot);
    Self& SetEase(Ease ease, float amplitude, float period);
    Self& SetEase(EaseCurve curve);
    Self& SetDelay(float seconds);  // before the first loop; only before the tween starts
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Self& SetUpdate(bool unscaledTime);  // true: runs on real time, ignoring the time scale
    Self& SetAutoKill(bool autoKill);    // false: stays alive (and restartable) after completing
    // A tween started from a component's code (see OwnerScope) belongs to that component and is
    // killed with it. SetLink ties it to `target` instead (null: to nothing): once that is destroyed
    // the tween is killed without touching it, whatever becomes of the starter; its callbacks then
    // run as `target`'s.
    Self& SetLink(Object* target);
    // The object the tween moves: the tween is killed with it too, besides its owner or link. The
    // transform shortcuts set it.
    Self& SetTarget(Object* target);

    // Callbacks. Setting one replaces the previous.
    Self& OnStart(TweenCallback cb);         // first move, after the delay
    Self& OnUpdate(TweenCallback cb);        // every move
    Self& OnStepComplete(TweenCallback cb);  // end of each loop
    Self& OnComplete(TweenCallback cb);      // end of the last loop
    Self& OnKill(TweenCallback cb);          // when killed, by any means (also after auto-kill)

    // Control.
    void Play();
    void Pause();
    void TogglePause();
    void Restart();  // back to the start values and the start of the delay
    // Stops the tween where it is; with `complete`, jumps to the end first.
    void Kill(bool complete = false);
    // Jumps to the end values, firing the callbacks on the way and OnComplete. An endless tween
    // ends with the loop it is in.
    void Complete();
    // Jumps to `seconds` on the timeline (delay excluded, loops included); pauses unless `andPlay`.
    void Goto(float seconds, bool andPlay = false);

    // State.
    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused and not complete
    bool IsComplete() const;
    bool IsNested() const;   // placed in a sequence
    float Elapsed(bool includeLoops = true) const;   // delay excluded
    float Duration(bool includeLoops = true) const;  // -1 when endless
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

protected:
    std::shared_ptr<detail::TweenNode> Live() const;
    // The node when it may be controlled on its own: alive and not placed in a sequence.
    std::shared_ptr<detail::TweenNode> Controllable(const char* what) const;
    Self& self() { return static_cast<Self&>(*this); }

    std::weak_ptr<detail::TweenNode> m_node;
    friend class Sequence;
};

}  // namespace engine
