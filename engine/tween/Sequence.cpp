/*
 * Turns the building calls of a sequence handle into items on its SequenceNode's timeline. Tweens
 * and nested sequences go through Place, which works out their start time; intervals and callbacks
 * go to the node directly. On a dead handle nothing is added, but the handle is still returned, so
 * a chain runs on.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/detail/SequenceNode.h"

namespace engine {

namespace {
detail::SequenceNode* AsSequence(const std::shared_ptr<detail::TweenNode>& n) {
    // The cast gives null both for a null pointer and for a node of another kind, so callers need
    // one check.
    return dynamic_cast<detail::SequenceNode*>(n.get());
}
}  // namespace

Sequence& Sequence::Place(float atTime, bool atEnd, bool joined, const std::shared_ptr<detail::TweenNode>& node) {
    auto n = Live();
    detail::SequenceNode* s = AsSequence(n);
    if (!s) return *this;
    // With 2 s placed and the last item inserted at 1.5, Append gives 2, Join gives 1.5 and
    // Insert(0.5) gives 0.5; atTime is ignored in the first two cases.
    const double at = atEnd ? s->duration : joined ? s->lastInsertTime : atTime;
    s->Insert(at, node);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Place(0, true, false, tween.Live()); }
Sequence& Sequence::Append(const Sequence& nested) { return Place(0, true, false, nested.Live()); }
Sequence& Sequence::Join(const Tween& tween) { return Place(0, false, true, tween.Live()); }
Sequence& Sequence::Join(const Sequence& nested) { return Place(0, false, true, nested.Live()); }
Sequence& Sequence::Insert(float atTime, const Tween& tween) { return Place(atTime, false, false, tween.Live()); }
Sequence& Sequence::Insert(float atTime, const Sequence& nested) { return Place(atTime, false, false, nested.Live()); }

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSequence(Live())) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = AsSequence(Live())) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback cb) {
    // The end is read now: a callback appended when 2 s are placed goes at 2, not at the end the
    // sequence finally has.
    if (auto* s = AsSequence(Live())) s->InsertCallback(s->duration, std::move(cb));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback cb) {
    if (auto* s = AsSequence(Live())) s->InsertCallback(atTime, std::move(cb));
    return *this;
}

}  // namespace engine
