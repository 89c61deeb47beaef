#pragma once
// Multicast events raised synchronously in subscription order.
// Subscribing or unsubscribing while the event is being raised is safe: a handler removed during a
// raise is not called afterwards, a handler added during a raise is first called on the next raise.
// A handler runs in the owner scope of whoever subscribed it (see OwnerScope), not of the raiser.
//
// An event only its owner may raise says so: OwnedEvent<Owner, Args...> offers Subscribe to everyone
// and Raise to Owner alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct EventSlotBase {
    virtual ~EventSlotBase() = default;
    std::uint64_t id = 0;
    bool active = true;
};
struct EventCore {
    virtual ~EventCore() = default;
    // Slots are named by id: the slot itself may already be gone.
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Has(std::uint64_t id) const = 0;
};
}  // namespace detail

// RAII handle of one subscription: destroying or resetting it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t slot) : m_core(std::move(core)), m_slot(slot) {}
    Subscription(Subscription&& o) noexcept : m_core(std::move(o.m_core)), m_slot(std::exchange(o.m_slot, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_core = std::move(o.m_core);
            m_slot = std::exchange(o.m_slot, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (m_slot != 0) {
            if (auto core = m_core.lock()) core->Remove(m_slot);
        }
        m_slot = 0;
        m_core.reset();
    }
    bool connected() const {
        auto core = m_core.lock();
        return m_slot != 0 && core && core->Has(m_slot);
    }

private:
    std::weak_ptr<detail::EventCore> m_core;
    std::uint64_t m_slot = 0;
};

// A bag of subscriptions a component holds for its whole life.
class Subscriptions {
public:
    void Add(Subscription s) { m_items.push_back(std::move(s)); }
    Subscriptions& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { m_items.clear(); }
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<Subscription> m_items;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_unique<Slot>();
        slot->handler = std::move(handler);
        slot->owner = OwnerScope::Current();
        slot->id = ++m_core->nextId;
        const std::uint64_t id = slot->id;
        m_core->slots.push_back(std::move(slot));
        return Subscription(m_core, id);
    }

    void Raise(Args... args) {
        // Keep the core alive even if the owner of the event goes away inside a handler.
        std::shared_ptr<Core> core = m_core;
        const std::size_t count = core->slots.size();
        ++core->raising;
        for (std::size_t i = 0; i < count; ++i) {
            Slot* slot = core->slots[i].get();
            if (!slot->active) continue;
            const OwnerScope scope(slot->owner.get());
            slot->handler(args...);
        }
        --core->raising;
        core->Sweep();
    }

    // Removes every subscriber; their subscriptions become disconnected.
    void Clear() {
        for (auto& s : m_core->slots) s->active = false;
        m_core->Sweep();
    }

    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (auto& s : m_core->slots) n += s->active ? 1 : 0;
        return n;
    }

private:
    struct Slot : detail::EventSlotBase {
        Handler handler;
        Ref<Object> owner;
    };
    struct Core : detail::EventCore {
        std::vector<std::unique_ptr<Slot>> slots;
        int raising = 0;
        std::uint64_t nextId = 0;
        void Remove(std::uint64_t id) override {
            for (auto& s : slots) {
                if (s->id == id) s->active = false;
            }
            Sweep();
        }
        bool Has(std::uint64_t id) const override {
            for (auto& s : slots) {
                if (s->id == id) return s->active;
            }
            return false;
        }
        void Sweep() {
            if (raising > 0) return;
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s->active; });
        }
    };
    std::shared_ptr<Core> m_core;
};

// An event that only `Owner` may raise: anyone subscribes, Raise and Clear are Owner's.
template <typename Owner, typename... Args>
class OwnedEvent {
public:
    [[nodiscard]] Subscription Subscribe(typename Event<Args...>::Handler handler) {
        return m_event.Subscribe(std::move(handler));
    }
    std::size_t subscriberCount() const { return m_event.subscriberCount(); }

private:
    friend Owner;
    void Raise(Args... args) { m_event.Raise(args...); }
    void Clear() { m_event.Clear(); }
    Event<Args...> m_event;
};

}  // namespace engine
