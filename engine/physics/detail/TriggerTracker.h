#pragma once
// Remembers which collider pairs overlap (at least one of each pair a trigger) and turns each
// step's findings into enter and exit notifications. Internal to engine/physics.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics {

struct Overlap {
    std::uint64_t serialA = 0;  // serialA < serialB
    std::uint64_t serialB = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    float distance = 0.0f;  // deepest separation found (negative: penetrating)
};

class TriggerTracker {
public:
    // A pair already overlapping stays so while it is closer than this, so resting contact on a
    // trigger's face does not flicker.
    static constexpr float kStaySlack = 0.001f;

    // Replaces the overlap set with this step's findings (any order, duplicates allowed) and
    // queues the enters and exits.
    void Update(std::vector<Overlap> found);
    // Calls OnTriggerExit, then OnTriggerEnter, for the queued changes. Safe against callbacks
    // that destroy or disable anything, or that add colliders.
    void Deliver();
    std::size_t count() const { return m_current.size(); }
    void Clear();

private:
    std::vector<Overlap> m_current;
    std::vector<Overlap> m_enters;
    std::vector<Overlap> m_exits;
};

}  // namespace engine::physics
