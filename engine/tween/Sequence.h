#pragma once
// Handle of a sequence: a timeline of tweens, nested sequences, intervals and callbacks, run as
// one tween (it has its own delay, loops, ease and callbacks; see TweenHandle).
//
// Items may be added only before the sequence first updates. A tween's own delay shifts where
// it sits; its endless loops are played once. Callbacks placed on the timeline fire when the
// play head crosses them, in time order (items at the same time in the order they were added),
// also on the way back of a yoyo loop. When one update spans several items, each is brought up
// to date in that order, so a long tween may complete before a callback that lies inside it.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Sequence : public TweenHandle<Sequence> {
public:
    using TweenHandle::TweenHandle;

    Sequence& Append(const Tween& tween);      // at the end
    Sequence& Append(const Sequence& nested);
    Sequence& Join(const Tween& tween);        // with the item appended, joined or inserted last
    Sequence& Join(const Sequence& nested);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& Insert(float atTime, const Sequence& nested);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);  // moves everything already placed later
    Sequence& AppendCallback(TweenCallback cb);
    Sequence& InsertCallback(float atTime, TweenCallback cb);

private:
    Sequence& Place(float atTime, bool atEnd, bool joined, const std::shared_ptr<detail::TweenNode>& node);
};

}  // namespace engine
