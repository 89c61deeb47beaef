#pragma once
// Base of everything the scene owns (game objects and components), and the liveness-checked
// handle used for every reference between them: a destroyed object reads as absent, never dangles.
#include <memory>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // True until the object has really been destroyed (a pending Destroy still counts as alive).
    bool alive() const { return m_life->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return m_life; }

    // Schedules destruction at the end of the frame, after `delay` seconds of game time.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys now: callbacks run at once and every handle reads as absent afterwards.
    static void DestroyImmediate(Object* object);

protected:
    // Called by the scene when the object dies; the life token is cleared before memory goes.
    void MarkDead() { m_life->alive = false; }
    friend class Scene;
    friend class GameObject;

private:
    std::string m_name;
    std::shared_ptr<LifeToken> m_life;
};

// Names the object whose code runs now, for as long as the scope lives: the world names each
// component it calls (creation, enabling, start, updates, routines, triggers, pointer events), an
// event names the component that subscribed the handler it calls, a tween names its owner while
// its callbacks run. What is started meanwhile (a tween) belongs to that object. Scopes nest.
class OwnerScope {
public:
    explicit OwnerScope(Object* owner);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;
    // The innermost scope's object; null outside every scope or in one that names nobody.
    static Object* Current();

private:
    Object* m_previous;
};

namespace detail {
// Stops the program with a message naming the handle's type: a dead handle was dereferenced.
[[noreturn]] void DeadRefAccess(const char* where);
}  // namespace detail

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p), m_life(p ? p->lifeToken() : nullptr) {}
    template <typename U>
    Ref(const Ref<U>& o) : m_ptr(o.get()), m_life(o.get() ? o.get()->lifeToken() : nullptr) {}

    T* get() const { return (m_life && m_life->alive) ? m_ptr : nullptr; }
    // Debug builds stop with a clear message when the target is gone; test with `if (ref)` first.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        m_ptr = nullptr;
        m_life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* Checked() const {
        T* p = get();
#ifndef NDEBUG
        if (!p) detail::DeadRefAccess(__PRETTY_FUNCTION__);
#endif
        return p;
    }

    T* m_ptr = nullptr;
    std::shared_ptr<LifeToken> m_life;
};

// True when the pointer is set and the object behind it has not been destroyed.
template <typename T>
bool IsAlive(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace engine
