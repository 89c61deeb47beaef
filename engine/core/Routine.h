#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);      // game time
//       co_await WaitForSecondsRealtime(1);  // real time, ignores the time scale
//       co_await NextFrame();               // resumes after the next frame's Update
//       co_await WaitForEndOfFrame();       // resumes after this frame is rendered
//       co_await WaitUntil([this] { return ready; });
//       co_await Other();                   // nested routine: runs now, we go on when it ends
//   }
//
// A routine is started with Component::StartCoroutine, which runs it at once until its first
// wait, and it is stopped with its owner. Beware lambda coroutines: their captures dangle after the
// first wait; write routines as member functions and pass values as parameters.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

// The state of one started routine chain (the outermost routine and any nested ones).
struct RoutineRun {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    std::uint64_t yieldFrame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;  // innermost suspended routine
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class Routine {
public:
    struct promise_type {
        RoutineRun* run = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.run) p.run->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }


private:
    friend struct NestedRoutineAwaiter;
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Awaiting a routine from another one runs it as a nested part of the same chain.
struct NestedRoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.done(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept {
        auto& cp = child.m_handle.promise();
        cp.run = parent.promise().run;
        cp.continuation = parent;
        return child.m_handle;
    }
    void await_resume() noexcept {}
};
inline NestedRoutineAwaiter operator co_await(Routine&& r) { return NestedRoutineAwaiter{std::move(r)}; }

// Identifies a started routine; it reads as not running once the routine ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : m_run(std::move(run)) {}
    bool running() const {
        auto r = m_run.lock();
        return r && !r->finished && !r->stopRequested;
    }
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineRun> lock() const { return m_run.lock(); }
    void reset() { m_run.reset(); }

private:
    std::weak_ptr<RoutineRun> m_run;
};

namespace detail {
std::uint64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
}  // namespace detail

struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
struct WaitForEndOfFrame : WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
struct WaitForSeconds : WaitAwaiterBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};
struct WaitForSecondsRealtime : WaitAwaiterBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};
struct WaitUntil : WaitAwaiterBase {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
};
struct WaitWhile : WaitAwaiterBase {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
};

}  // namespace engine
