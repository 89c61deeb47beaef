/*
 * Creates tween nodes, keeps them alive and advances them once per Update. The factory functions
 * fill in a node and pass it to Add, which puts it in the main list, or in a pending list while an
 * update pass is running. Handles are weak, so these lists are what keeps a free-standing tween
 * alive. Kills only mark a node; marked nodes, and those since placed in a sequence, are dropped
 * from the lists at the end of a pass.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/tween/detail/OffsetTweener.h"
#include "engine/tween/detail/SequenceNode.h"
#include "engine/tween/detail/ValueTweener.h"

namespace engine {

using detail::TweenNode;

namespace {
// A timeline with nothing to move, for delayed calls.
class EmptyNode : public TweenNode {
protected:
    // There is no value to set: a delayed call only needs its time to run out, and its callback
    // sits in onComplete.
    bool Apply(double, double, bool, bool, bool) override { return true; }
};
}  // namespace

TweenManager::TweenManager() = default;

// Tweens still running are dropped silently: their callbacks may refer to things already gone.
TweenManager::~TweenManager() = default;

// During a pass new nodes go to m_pending, so m_nodes doesn't grow under the loop in Update and a
// new tween first moves on the next one.
void TweenManager::Add(const std::shared_ptr<TweenNode>& node) {
    // Started from a component's code: it dies with that component unless given another link.
    if (Object* starter = OwnerScope::Current()) {
        // A later SetLink replaces this owner and clears ownerBinds.
        node->owner = starter;
        node->ownerBinds = true;
    }
    (m_updating ? m_pending : m_nodes).push_back(node);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // A callback that calls Update again would advance tweens twice in one pass, so the inner call
    // does nothing.
    if (m_updating) return;
    m_updating = true;
    const std::size_t count = m_nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A raw pointer is enough because the list stays fixed during the pass: Add uses
        // m_pending, and kills only set a flag.
        TweenNode* n = m_nodes[i].get();
        // A tween placed in a sequence was first added here like any other; its sequence drives it
        // now, and advancing it here too would move it twice.
        if (n->killed || n->parent) continue;
        // Checked before Advance, so that no setter runs on an object already destroyed.
        if (n->LinkDead()) {
            n->Kill();
            continue;
        }
        n->Advance(n->unscaledTime ? unscaledDelta : scaledDelta);
    }
    m_updating = false;
    std::erase_if(m_nodes, [](const std::shared_ptr<TweenNode>& n) { return n->killed || n->parent; });
    for (auto& n : m_pending) {
        // A sequence built inside a callback leaves its tweens here with a parent already set;
        // those, and tweens killed before the pass ended, are not taken over.
        if (!n->killed && !n->parent) m_nodes.push_back(std::move(n));
    }
    m_pending.clear();
}

// The getter is only stored here, as the start value is read when the tween starts. The default
// ease is copied at creation, so a later SetDefaultEase changes new tweens only. A negative
// duration becomes 0.
template <typename T>
Tween TweenManager::MakeValue(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                              float duration) {
    auto n = std::make_shared<detail::ValueTweener<T>>();
    n->getter = std::move(getter);
    n->setter = std::move(setter);
    n->given = endValue;
    n->duration = std::max(duration, 0.0f);
    n->ease = m_defaultEase;
    Add(n);
    return Tween(n);
}

// Works like MakeValue, but the movement comes from `path`, an offset as a vec3 even when T is a
// rotation, and there is no end value.
template <typename T>
Tween TweenManager::MakeOffset(std::function<T()> getter, std::function<void(T)> setter,
                               std::function<glm::vec3(float)> path, float duration) {
    auto n = std::make_shared<detail::OffsetTweener<T>>();
    n->getter = std::move(getter);
    n->setter = std::move(setter);
    n->path = std::move(path);
    n->duration = std::max(duration, 0.0f);
    n->ease = Ease::Linear;  // the path carries its own decay
    Add(n);
    return Tween(n);
}

// The To overloads fix the value types on offer; MakeValue is private and defined in this file, so
// a new type needs an overload here.
Tween TweenManager::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return MakeValue<float>(std::move(g), std::move(s), end, duration);
}
Tween TweenManager::To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, const glm::vec2& end,
                       float duration) {
    return MakeValue<glm::vec2>(std::move(g), std::move(s), end, duration);
}
Tween TweenManager::To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, const glm::vec3& end,
                       float duration) {
    return MakeValue<glm::vec3>(std::move(g), std::move(s), end, duration);
}
Tween TweenManager::To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, const glm::vec4& end,
                       float duration) {
    return MakeValue<glm::vec4>(std::move(g), std::move(s), end, duration);
}
Tween TweenManager::To(std::function<glm::quat()> g, std::function<void(glm::quat)> s, const glm::quat& end,
                       float duration) {
    return MakeValue<glm::quat>(std::move(g), std::move(s), end, duration);
}

namespace {
// The reach of a punch or a shake: none while the player asks for reduced motion.
glm::vec3 Motion(const glm::vec3& v) { return TweenManager::motionReduced() ? glm::vec3(0.0f) : v; }
}  // namespace

// Reduced motion is looked up once, when the path is built: changing the setting later doesn't
// affect a punch already running. A zero reach still makes a full tween, so its timing and
// callbacks stay the same.
Tween TweenManager::Punch(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, const glm::vec3& punch,
                          float duration, int vibrato, float elasticity) {
    return MakeOffset<glm::vec3>(std::move(g), std::move(s), detail::PunchPath(Motion(punch), duration, vibrato, elasticity),
                                 duration);
}

Tween TweenManager::Shake(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, float duration,
                          const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return MakeOffset<glm::vec3>(std::move(g), std::move(s),
                                 detail::ShakePath(Motion(strength), duration, vibrato, randomness, fadeOut), duration);
}

// Uses the same path builder as Punch; the vec3 holds Euler degrees here, and only the getter and
// setter deal in quaternions.
Tween TweenManager::PunchRotation(std::function<glm::quat()> g, std::function<void(glm::quat)> s,
                                  const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return MakeOffset<glm::quat>(std::move(g), std::move(s), detail::PunchPath(Motion(punch), duration, vibrato, elasticity),
                                 duration);
}

Tween TweenManager::ShakeRotation(std::function<glm::quat()> g, std::function<void(glm::quat)> s, float duration,
                                  const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return MakeOffset<glm::quat>(std::move(g), std::move(s),
                                 detail::ShakePath(Motion(strength), duration, vibrato, randomness, fadeOut), duration);
}

// The callback is the tween's OnComplete, so a plain kill cancels it, while a kill with `complete`
// fires it early. With a delay of 0 or less it still waits for an Update, since nothing runs here.
// Calling OnComplete on the returned handle replaces the callback.
Tween TweenManager::DelayedCall(float delay, TweenCallback callback, bool unscaledTime) {
    auto n = std::make_shared<EmptyNode>();
    n->duration = std::max(delay, 0.0f);
    n->ease = Ease::Linear;
    n->unscaledTime = unscaledTime;
    if (callback) n->onComplete = std::make_shared<const TweenCallback>(std::move(callback));
    Add(n);
    return Tween(n);
}

// The manager's default ease isn't applied here, so changing it doesn't alter the easing of whole
// sequences.
Sequence TweenManager::CreateSequence() {
    auto n = std::make_shared<detail::SequenceNode>();
    Add(n);
    return Sequence(n);
}

template <typename F>
int TweenManager::KillWhere(F&& match, bool complete) {
    int killed = 0;
    // The pending list is searched too, so a kill made from a callback also reaches tweens created
    // earlier in the same pass.
    for (auto* list : {&m_nodes, &m_pending}) {
        // Callbacks may add tweens meanwhile; those are not part of this kill.
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied, not referenced: a callback may add a tween and make the vector move its
            // elements, and the copy also keeps the node alive through Complete and Kill.
            const std::shared_ptr<TweenNode> n = (*list)[i];
            // Nested tweens are passed over, so a matching sequence counts as one however many
            // items it holds. Skipping killed nodes keeps them from being counted again before
            // they are removed.
            if (n->killed || n->parent || !match(*n)) continue;
            if (complete) n->Complete();
            n->Kill();
            ++killed;
        }
    }
    return killed;
}

int TweenManager::Kill(const Object* target, bool complete) {
    // Null matches nothing; it doesn't stand for tweens without a link.
    if (!target) return 0;
    const LifeToken* token = target->lifeToken().get();
    return KillWhere([token](const TweenNode& n) { return n.LinkedTo(token); }, complete);
}

int TweenManager::KillAll(bool complete) {
    // Tweens inside sequences are still skipped by KillWhere; they stop because the sequence
    // driving them is killed.
    return KillWhere([](const TweenNode&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const LifeToken* token = target->lifeToken().get();
    for (const auto* list : {&m_nodes, &m_pending}) {
        for (const auto& n : *list) {
            // A paused tween counts, and so does a completed one kept alive with auto-kill off.
            // One whose object is gone doesn't, even before the next Update kills it.
            if (!n->killed && !n->parent && n->LinkedTo(token) && !n->LinkDead()) return true;
        }
    }
    return false;
}

int TweenManager::activeCount() const {
    int count = 0;
    for (const auto* list : {&m_nodes, &m_pending}) {
        // Uses the same filter as IsTweening, so three tweens placed in one sequence add 1 to the
        // count, not 4.
        for (const auto& n : *list) count += (!n->killed && !n->parent && !n->LinkDead()) ? 1 : 0;
    }
    return count;
}

}  // namespace engine
