/*
 * Compares each step's overlapping pairs with the previous set and tells the components on both
 * sides about the differences. Update sorts the findings by serials and merges them with
 * m_current, which is kept in the same order, filling the exit and enter queues. Deliver then
 * empties those queues through Notify. Update clears both queues first, so changes not delivered
 * before the next Update are lost.
 */
#include "engine/physics/detail/TriggerTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {

namespace {

bool Before(const Overlap& x, const Overlap& y) {
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}
bool Same(const Overlap& x, const Overlap& y) { return x.serialA == y.serialA && x.serialB == y.serialB; }

// Every live component of the object, taken before any of them runs.
void Snapshot(GameObject* go, std::vector<Ref<Component>>& out) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return;
    for (Component* c : go->GetComponents<Component>()) out.emplace_back(c);
}

// Targets are the collider's own object's components, then those of its body's object if that is a
// different one, so a shared object is not told twice.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other, const Ref<Rigidbody>& body, bool enter) {
    Collider* s = self.get();
    if (!s || !other) return;
    std::vector<Ref<Component>> targets;
    GameObject* own = s->gameObject();
    Snapshot(own, targets);
    if (Rigidbody* rb = body.get(); rb && rb->gameObject() != own) Snapshot(rb->gameObject(), targets);
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        // Checked again for each target, because an earlier callback in this loop may have
        // destroyed or deactivated it.
        if (!c || c->destroyed() || !c->awoken() || !c->gameObject()->activeInHierarchy()) continue;
        Collider* o = other.get();
        if (!o) return;  // destroyed by an earlier callback: nothing left to name
        const OwnerScope scope(c);
        if (enter) {
            c->OnTriggerEnter(o);
        } else {
            c->OnTriggerExit(o);
        }
    }
}

}  // namespace

void TriggerTracker::Update(std::vector<Overlap> found) {
    // Sorting equal pairs by distance makes std::unique keep the deepest: of 0.02 and -0.01, the
    // -0.01 entry survives.
    std::sort(found.begin(), found.end(), [](const Overlap& x, const Overlap& y) {
        return Before(x, y) || (Same(x, y) && x.distance < y.distance);
    });
    found.erase(std::unique(found.begin(), found.end(), Same), found.end());

    std::vector<Overlap> next;
    next.reserve(found.size());
    m_enters.clear();
    m_exits.clear();
    auto old = m_current.begin();
    for (Overlap& f : found) {
        while (old != m_current.end() && Before(*old, f)) m_exits.push_back(*old++);
        const bool existed = old != m_current.end() && Same(*old, f);
        if (existed) ++old;
        // At a distance of 0.0005 a known pair stays, but a new pair does not enter; entering
        // takes a negative distance.
        if (f.distance < (existed ? kStaySlack : 0.0f)) {
            if (!existed) m_enters.push_back(f);
            next.push_back(std::move(f));
        } else if (existed) {
            // The merge has already stepped past the matching old entry, hence old - 1.
            m_exits.push_back(*(old - 1));
        }
    }
    while (old != m_current.end()) m_exits.push_back(*old++);
    m_current = std::move(next);
}

void TriggerTracker::Deliver() {
    // Local copies: callbacks may start another delivery (never nested steps, but stay safe).
    auto exits = std::move(m_exits);
    auto enters = std::move(m_enters);
    // A moved-from vector has unspecified contents, so both queues are emptied explicitly.
    m_exits.clear();
    m_enters.clear();
    for (const Overlap& o : exits) {
        Notify(o.a, o.b, o.bodyA, false);
        Notify(o.b, o.a, o.bodyB, false);
    }
    for (const Overlap& o : enters) {
        Notify(o.a, o.b, o.bodyA, true);
        Notify(o.b, o.a, o.bodyB, true);
    }
}

void TriggerTracker::Clear() {
    m_current.clear();
    m_enters.clear();
    m_exits.clear();
}

}  // namespace engine::physics
