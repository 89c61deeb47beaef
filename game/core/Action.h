#pragma once
// A multicast callback owned by one object: handlers are added with +=, replaced with =, dropped
// with Clear. Unlike engine::Event no subscription token is kept, so it suits the one-shot and
// "run then clear" callbacks screens hand to each other.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Quillo {

template <typename... Args>
class Action {
public:
    using Handler = std::function<void(Args...)>;

    Action() = default;
    Action(Handler handler) { Add(std::move(handler)); }

    Action& operator=(Handler handler) {
        m_handlers.clear();
        Add(std::move(handler));
        return *this;
    }
    Action& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Clear() { m_handlers.clear(); }
    std::size_t size() const { return m_handlers.size(); }
    explicit operator bool() const { return !m_handlers.empty(); }

    // Handlers run from a copy: one may clear or extend this action while it runs.
    void Invoke(Args... args) const {
        const auto handlers = m_handlers;
        for (const auto& h : handlers) h(args...);
    }
    // Clears first, then runs what was there: a handler may register the next one-shot.
    void InvokeOnce(Args... args) {
        const auto handlers = std::exchange(m_handlers, {});
        for (const auto& h : handlers) h(args...);
    }

private:
    void Add(Handler handler) {
        if (handler) m_handlers.push_back(std::move(handler));
    }
    std::vector<Handler> m_handlers;
};

}  // namespace Quillo
