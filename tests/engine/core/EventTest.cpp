/*
 * Exercises events through what their handlers record: lambdas push values to a local list or bump
 * a counter, and the test compares that record after raising. A connection lasts as long as the
 * Subscription object that Subscribe returned, so the tests end it by scope exit, Reset, Clear and
 * the death of the event itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::Subscription;

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribesOnDestruction) {
    Event<int> e;
    std::vector<int> calls;
    Subscription a = e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    {
        // b dies at the closing brace, so only Raise(1) reaches it: 1 * 10 + 1 = 11 and 1 * 10 + 2
        // = 12, then Raise(2) adds 21 alone.
        Subscription b = e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
        e.Raise(1);
    }
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
    EXPECT_EQ(e.subscriberCount(), 1u);
}

TEST(Event, ChangesDuringARaise) {
    Event<> e;
    std::vector<char> calls;
    // Declared ahead of the handlers, which reach these handles by reference while the event is
    // being raised.
    Subscription b, c, added;
    Subscription a = e.Subscribe([&] {
        calls.push_back('a');
        b.Reset();  // removed during the raise: not called any more
        if (!added.connected()) added = e.Subscribe([&] { calls.push_back('n'); });  // first called next time
    });
    b = e.Subscribe([&] { calls.push_back('b'); });
    c = e.Subscribe([&] {
        calls.push_back('c');
        c.Reset();  // removing itself while running is safe
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c', 'a', 'n'}));
}

TEST(Event, ClearDisconnectsEverySubscription) {
    Event<> e;
    int n = 0;
    Subscription s = e.Subscribe([&] { ++n; });
    e.Clear();
    e.Raise();
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(s.connected());
    // A stale subscription must not remove a newer one.
    Subscription t = e.Subscribe([&] { ++n; });
    s.Reset();
    e.Raise();
    EXPECT_EQ(n, 1);
}

TEST(Event, SubscriptionOutlivingItsEvent) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    EXPECT_FALSE(s.connected());
    s.Reset();  // no crash
}

namespace {

// Access is checked during substitution, so a Raise that is out of reach here makes the concept
// false instead of breaking the build.
template <typename E>
concept RaisableByAnyone = requires(E& e) { e.Raise(1); };

// Announces its own changes; nobody else may.
class Counter {
public:
    // Static, so every Counter raises the same event.
    static inline engine::OwnedEvent<Counter, int> onChanged;
    void Add(int n) {
        m_value += n;
        onChanged.Raise(m_value);
    }

private:
    int m_value = 0;
};

}  // namespace

TEST(Event, AnOwnedEventIsRaisedOnlyByItsOwner) {
    static_assert(RaisableByAnyone<Event<int>>);
    static_assert(!RaisableByAnyone<engine::OwnedEvent<Counter, int>>, "outsiders only subscribe");
    std::vector<int> seen;
    Subscription s = Counter::onChanged.Subscribe([&](int v) { seen.push_back(v); });
    Counter c;
    c.Add(2);
    c.Add(3);
    // The payload is the running total, not the increment: 0 + 2 = 2, then 2 + 3 = 5.
    EXPECT_EQ(seen, (std::vector<int>{2, 5}));
    EXPECT_EQ(Counter::onChanged.subscriberCount(), 1u);
}
