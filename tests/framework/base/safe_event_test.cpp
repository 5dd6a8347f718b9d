// Zorv::SafeEvent: one copy per handler, failures logged and dropped, walks safe against changes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/testing/harness.hpp"
#include "framework/events/safe_event.hpp"

namespace {

using Event = Zorv::SafeEvent<void(int)>;
using Handler = Event::Handler;

// Listeners share one record through the pointer, so the order of calls across them can be
// checked. Each call adds the name and the value, such as "a1". Handlers refer to the object
// itself, so it must outlive its use by the event.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void On(int v) { calls->push_back(name + std::to_string(v)); }
};

TEST(SafeEvent, NormalUseAndDeduplication) {
    engine::testing::Harness h;
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    Event e;
    EXPECT_FALSE(e);
    // The braces build a handler from an object and a method, and that pair is its identity for
    // both adding and removing.
    e += {&a, &Listener::On};
    e += {&a, &Listener::On};  // a fresh wrapper of the same method is the same handler
    e += {&b, &Listener::On};
    e += Handler();            // an empty handler is never stored
    // Four additions leave two handlers: the repeat and the empty one do not count.
    EXPECT_EQ(e.Count(), 2);
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    e -= {&a, &Listener::On};
    e -= {&a, &Listener::On};  // already gone: nothing
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    Listener never{&calls, "n"};
    // Same method but an object that was never added, so nothing matches and b stays.
    e -= {&never, &Listener::On};
    EXPECT_EQ(e.Count(), 1);
    e.Clear();
    EXPECT_FALSE(e);
}

TEST(SafeEvent, CountIgnoresRemovalOfUnknownHandler) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"}, d{&calls, "d"};
    Event e;
    e += {&a, &Listener::On};
    e += {&b, &Listener::On};
    e += {&c, &Listener::On};
    // The count must follow what was really removed: d matches nothing, so it stays 3 and does not
    // drop to 2.
    e -= {&d, &Listener::On};
    EXPECT_EQ(e.Count(), 3);
}

TEST(SafeEvent, ThrowingHandlerIsLoggedAndRemoved) {
    engine::testing::Harness h;
    std::vector<std::string> calls;
    Event e;
    e += Handler::Lambda([&](int v) { calls.push_back("first" + std::to_string(v)); });
    e += Handler::Lambda([&](int) {
        // Recorded before the throw, so the single "bad" in the result proves that the handler ran
        // in the first raise and was gone by the second.
        calls.push_back("bad");
        throw std::runtime_error("broken handler");
    });
    e += Handler::Lambda([&](int v) { calls.push_back("last" + std::to_string(v)); });
    EXPECT_NO_THROW(e.Invoke(1));
    EXPECT_NO_THROW(e.Invoke(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "bad", "last1", "first2", "last2"}));
    // The two healthy handlers stay; a failure costs only the handler that threw.
    EXPECT_EQ(e.Count(), 2);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "SafeEvent std::runtime_error - broken handler"));
}

// What handlers do to the list while it is walked, and who gets called in that walk.
TEST(SafeEvent, ChangesDuringInvoke) {
    // Each case raises the event twice: firstWalk shows how a change acts on the walk in progress,
    // secondWalk what it left behind.
    struct Case {
        const char* name;
        // Builds handlers 0..3 given the event and the call record; returns nothing.
        std::function<void(Event&, std::vector<std::string>&, std::vector<Handler>&)> setup;
        std::vector<std::string> firstWalk;
        std::vector<std::string> secondWalk;
    };
    // The record is captured by reference and the name by value, since n ends with this call. The
    // name doubles as the handler's identity, so other handlers can remove it by name.
    auto plain = [](std::vector<std::string>& calls, std::string n) {
        return Handler(n, [&calls, n](int) { calls.push_back(n); });
    };
    const std::vector<Case> cases = {
        {"self removal keeps the walk going",
         [&](Event& e, std::vector<std::string>& calls, std::vector<Handler>& hs) {
             hs.push_back(Handler("A", [&calls, &e](int) {
                 calls.push_back("A");
                 // A named handler is matched by its name, not its function, so an empty lambda is
                 // enough to remove the running one. The walk must still go on to B, without
                 // skipping it.
                 e -= Handler("A", [](int) {});
             }));
             hs.push_back(plain(calls, "B"));
             hs.push_back(plain(calls, "C"));
         },
         {"A", "B", "C"},
         {"B", "C"}},
        {"an earlier handler removes the next one: it is not called, the rest are",
         [&](Event& e, std::vector<std::string>& calls, std::vector<Handler>& hs) {
             hs.push_back(Handler("A", [&calls, &e](int) {
                 calls.push_back("A");
                 // B is removed before the walk reaches it and must not be called, although it was
                 // registered when the raise began.
                 e -= Handler("B", [](int) {});
             }));
             hs.push_back(plain(calls, "B"));
             hs.push_back(plain(calls, "C"));
         },
         {"A", "C"},
         {"A", "C"}},
        {"removing itself and its successor",
         [&](Event& e, std::vector<std::string>& calls, std::vector<Handler>& hs) {
             hs.push_back(Handler("A", [&calls, &e](int) {
                 calls.push_back("A");
                 // Both the current position and the one after it vanish within one call, so the
                 // walk has to find C without relying on either.
                 e -= Handler("A", [](int) {});
                 e -= Handler("B", [](int) {});
             }));
             hs.push_back(plain(calls, "B"));
             hs.push_back(plain(calls, "C"));
         },
         {"A", "C"},
         {"C"}},
        {"a handler appended during the walk is reached in it",
         [&](Event& e, std::vector<std::string>& calls, std::vector<Handler>& hs) {
             hs.push_back(Handler("A", [&calls, &e](int) {
                 calls.push_back("A");
                 // D joins at the end and is reached in the same walk. In the second walk A adds
                 // it again, but the equal name keeps it single, so D is recorded once.
                 e += Handler("D", [&calls](int) { calls.push_back("D"); });
             }));
             hs.push_back(plain(calls, "B"));
         },
         {"A", "B", "D"},
         {"A", "B", "D"}},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        Event e;
        std::vector<std::string> calls;
        std::vector<Handler> handlers;
        // The setup only fills the list; the loop below registers the handlers, and their order
        // there is the order of the calls.
        c.setup(e, calls, handlers);
        for (const Handler& handler : handlers) e += handler;
        e.Invoke(0);
        EXPECT_EQ(calls, c.firstWalk) << c.name;
        calls.clear();
        e.Invoke(0);
        EXPECT_EQ(calls, c.secondWalk) << c.name;
    }
}

TEST(SafeEvent, InvokeAndClear) {
    engine::testing::Harness h;
    std::vector<std::string> calls;
    Event e;
    e += Handler::Lambda([&](int) {
        calls.push_back("A");
        // Unlike with Invoke, a handler added during this raise is not called in it, but waits for
        // the next one.
        e += Handler("late", [&](int) { calls.push_back("late"); });
    });
    // The failure is logged and the walk goes on to the handler that records "C".
    e += Handler::Lambda([&](int) { throw std::runtime_error("oops"); });
    e += Handler::Lambda([&](int) {
        calls.push_back("C");
        e -= Handler("D", [](int) {});  // removed by an earlier handler: not called in this raise
    });
    e += Handler("D", [&](int) { calls.push_back("D"); });
    e.InvokeAndClear(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "SafeEvent std::runtime_error - oops"));
    ASSERT_EQ(e.Count(), 1);  // only the handler added during the raise stays
    calls.clear();
    // The waiting handler now runs once and is cleared in turn, leaving the event empty.
    e.InvokeAndClear(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    EXPECT_FALSE(e);
    e.InvokeAndClear(0);  // empty: nothing happens
}

TEST(SafeEvent, HandlerBoundToDestroyedObjectIsDropped) {
    engine::testing::Harness h;
    h.Start();
    engine::GameObject& owner = engine::GameObject::Create("Owner");
    int calls = 0;
    Event e;
    // The handler is tied to the owner's lifetime, so nobody has to remove it by hand.
    e += Handler::Bound(&owner, [&](int) { ++calls; });
    e.Invoke(0);
    engine::Destroy(owner);
    // The step lets the destruction take effect before the second raise.
    h.Step();
    // The counter stays at 1, because the handler is dropped and not run once its owner is gone.
    e.Invoke(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0);
}

}  // namespace
