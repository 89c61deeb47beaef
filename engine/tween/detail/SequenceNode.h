#pragma once
// Internal: a timeline of tweens, nested sequences and callbacks. The sequence owns what it holds
// and drives each item by position (never by frame time), so items stay in step through loops,
// yoyos and jumps. Items may be added only until the sequence first moves.
#include <memory>
#include <vector>

#include "engine/tween/detail/TweenNode.h"

namespace engine::detail {

class SequenceNode : public TweenNode {
public:
    SequenceNode() { ease = Ease::Linear; }

    // False (with a warning) when the sequence can no longer change.
    bool Editable() const;
    // Places `node` so it begins at `at` plus its own delay. False when the node cannot be placed.
    bool Insert(double at, const std::shared_ptr<TweenNode>& node);
    void InsertCallback(double at, TweenCallback callback);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);

    double lastInsertTime = 0;  // where Join places the next item

protected:
    bool Apply(double from, double to, bool wasCompleted, bool fresh, bool fireCallbacks) override;
    void OnKilled() override;

private:
    struct Item {
        double start;
        double length;
        std::shared_ptr<TweenNode> node;  // or a callback
        CallbackPtr callback;
    };
    void AddItem(Item item);
    double Local(int loop, double ratio) const;
    // Moves every item from local time `from` to `to` within one loop, firing the callbacks
    // crossed. Forward, a callback exactly at `from` fires only with `includeFrom`.
    bool Run(double from, double to, bool fire, bool includeFrom, unsigned serial, bool backward);

    std::vector<Item> m_items;  // by start time; equal starts keep insertion order
};

}  // namespace engine::detail
