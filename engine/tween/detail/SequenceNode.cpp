/*
 * Maps a sequence's own time onto its items. Insertion keeps the items sorted and stretches the
 * duration; after the first move the list is fixed. Apply then splits each move into stretches
 * that lie within one loop, and Run drives the items over one stretch by calling MoveTo on them. A
 * callback may kill or move the sequence at any point, so each step checks the serial taken at the
 * start and false is passed up to stop the rest.
 */
#include "engine/tween/detail/SequenceNode.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine::detail {

bool SequenceNode::Editable() const {
    if (killed) return false;
    if (started || parent) {
        Log::Warning("Sequence: items can be added only before it starts, and not once it is nested");
        return false;
    }
    return true;
}

void SequenceNode::AddItem(Item item) {
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](double t, const Item& i) { return t < i.start; });
    const double end = item.start + item.length;
    m_items.insert(at, std::move(item));
    duration = std::max(duration, static_cast<float>(end));
}

bool SequenceNode::Insert(double at, const std::shared_ptr<TweenNode>& node) {
    if (!Editable()) return false;
    if (!node || node->killed || node.get() == this) {
        Log::Warning("Sequence: cannot add a tween that is gone, or the sequence itself");
        return false;
    }
    if (node->parent || node->started) {
        Log::Warning("Sequence: a tween joins one sequence only, before it has started");
        return false;
    }
    if (node->Infinite()) {
        Log::Warning("Sequence: a tween with endless loops plays them once inside a sequence");
        node->loops = 1;
    }
    at = std::max(at, 0.0);
    node->parent = this;
    // Its own delay becomes part of where it sits.
    const double start = at + std::max(node->delay, 0.0f);
    node->delay = 0;
    node->delayElapsed = 0;
    AddItem({start, node->TotalDuration(), node, nullptr});
    // Keeps the time without the delay, so in that example a joined tween is placed at 1, not 1.5.
    lastInsertTime = at;
    return true;
}

// Leaves lastInsertTime alone, so a later join still pairs with the last tween.
void SequenceNode::InsertCallback(double at, TweenCallback callback) {
    if (!Editable()) return;
    AddItem({std::max(at, 0.0), 0.0, nullptr, std::make_shared<const TweenCallback>(std::move(callback))});
}

void SequenceNode::AppendInterval(double seconds) {
    if (!Editable() || seconds <= 0) return;
    duration += static_cast<float>(seconds);
}

// Every start shifts by the same amount, so the list stays sorted.
void SequenceNode::PrependInterval(double seconds) {
    if (!Editable() || seconds <= 0) return;
    for (Item& i : m_items) i.start += seconds;
    lastInsertTime += seconds;
    duration += static_cast<float>(seconds);
}

// Turns a loop position into timeline seconds, with ease and yoyo applied: for a linear 4 s yoyo,
// ratio 0.25 of loop 1 gives 3.
double SequenceNode::Local(int loop, double ratio) const {
    return static_cast<double>(EasedRatio({loop, ratio})) * duration;
}

bool SequenceNode::Apply(double from, double to, bool wasCompleted, bool fresh, bool fire) {
    const unsigned serial = Serial();
    if (LinkDead()) {
        Kill();
        return false;
    }
    const LoopPosition a = PositionAt(from, wasCompleted);
    const LoopPosition b = PositionAt(to, completed);
    // Going back takes one pass straight to the target, without replaying the loops between.
    if (to < from || (wasCompleted && !completed)) {
        return Run(Local(a.loop, a.ratio), Local(b.loop, b.ratio), fire, false, serial, true);
    }
    // With a 2 s Restart sequence, a move from 1.5 to 2.5 runs 1.5 to 2, snaps silently to 0, then
    // runs 0 to 0.5.
    for (int k = a.loop; k <= b.loop; ++k) {
        bool includeFrom = fresh && k == a.loop;
        if (k > a.loop && loopType != LoopType::Yoyo) {
            // A new loop snaps every item back to its start, silently; things at 0 are due again.
            if (!Run(Local(k - 1, 1.0), Local(k, 0.0), false, false, serial, true)) return false;
            includeFrom = true;
        }
        const double lf = Local(k, k == a.loop ? a.ratio : 0.0);
        const double lt = Local(k, k == b.loop ? b.ratio : 1.0);
        // A yoyo loop starts where the last one ended, so it needs no snap. The turning point is
        // left out of the new stretch, so a callback there fires once.
        if (!Run(lf, lt, fire, includeFrom, serial, lt < lf)) return false;
    }
    return true;
}

bool SequenceNode::Run(double from, double to, bool fire, bool includeFrom, unsigned serial, bool backward) {
    if (!backward) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            Item& it = m_items[i];
            if (it.callback) {
                const bool reached = includeFrom ? it.start >= from : it.start > from;
                if (fire && reached && it.start <= to && !Fire(it.callback, serial)) return false;
                continue;
            }
            TweenNode& n = *it.node;
            if (n.killed || (to < it.start && !n.started)) continue;
            const double t = std::clamp(to - it.start, 0.0, it.length);
            // An item at its end but not yet completed still needs the move; a zero-length tween
            // would otherwise never complete.
            if (n.started && n.elapsed == t && (n.completed || t < it.length)) continue;
            n.MoveTo(t, fire);
            if (Interrupted(serial)) return false;
        }
        return true;
    }
    // Reverse order lets the earliest item write last when several share a value.
    for (std::size_t i = m_items.size(); i-- > 0;) {
        Item& it = m_items[i];
        if (it.callback) {
            if (fire && it.start >= to && it.start < from && !Fire(it.callback, serial)) return false;
            continue;
        }
        TweenNode& n = *it.node;
        if (n.killed || !n.started) continue;
        const double t = std::clamp(to - it.start, 0.0, it.length);
        // Tells a zero-length item that it lies ahead again, so it can complete once more.
        const bool before = to <= it.start;
        if (n.elapsed == t && !(before && n.completed)) continue;
        n.MoveTo(t, fire, before);
        if (Interrupted(serial)) return false;
    }
    return true;
}

// Items are not killed on completing, so that loops can replay them; they go with the sequence.
void SequenceNode::OnKilled() {
    for (Item& i : m_items) {
        if (i.node) i.node->Kill();
    }
}

}  // namespace engine::detail
