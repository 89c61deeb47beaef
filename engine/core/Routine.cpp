/*
 * Suspends routines by writing into the chain's shared RoutineRun what it waits for, when it
 * yielded and which coroutine to resume. Nothing here resumes a routine: control returns to
 * whoever was running it.
 */
#include "engine/core/Routine.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Routines follow the no-exceptions rule; an escaped one is a programming error.
    Log::Error("Routine - unhandled exception");
    std::abort();
}

namespace {
// The promise's run must be set before the first wait; a nested routine gets its parent's.
RoutineRun* RunOf(Routine::Handle h) { return h.promise().run; }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineRun* r = RunOf(h);
    r->wait = WaitKind::NextFrame;
    r->yieldFrame = detail::CurrentFrame();
    r->leaf = h;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineRun* r = RunOf(h);
    r->wait = WaitKind::EndOfFrame;
    r->yieldFrame = detail::CurrentFrame();
    r->leaf = h;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineRun* r = RunOf(h);
    r->wait = WaitKind::GameSeconds;
    // The deadline is absolute on the game clock: 0.5 seconds awaited at 12.0 gives 12.5. The
    // realtime wait uses the other clock, so the kind must tell which one to compare with.
    r->resumeAt = detail::CurrentGameTime() + seconds;
    r->yieldFrame = detail::CurrentFrame();
    r->leaf = h;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    RoutineRun* r = RunOf(h);
    r->wait = WaitKind::RealSeconds;
    r->resumeAt = detail::CurrentRealTime() + seconds;
    r->yieldFrame = detail::CurrentFrame();
    r->leaf = h;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineRun* r = RunOf(h);
    r->wait = WaitKind::Until;
    r->predicate = predicate;
    r->yieldFrame = detail::CurrentFrame();
    r->leaf = h;
}

void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    RoutineRun* r = RunOf(h);
    r->wait = WaitKind::Until;
    auto p = predicate;
    // Inverting the condition lets this wait share the Until kind; the lambda holds its own copy,
    // not a reference into the awaiter.
    r->predicate = [p] { return !p(); };
    r->yieldFrame = detail::CurrentFrame();
    r->leaf = h;
}

}  // namespace engine
