// Routines and timed calls hosted by components: start rules, deactivation, teardown.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Checks what keeps a component's routines and timed calls alive and what ends them. Count bumps
// steps before each yield, so steps tells how often the routine has run, including the part run
// inside StartRoutine. The tests then disable, deactivate or destroy the host and step the harness
// to see whether steps or the recorded calls still grow.
struct Host : Component {
    int steps = 0;
    Routine Count() {
        for (;;) {
            ++steps;
            co_yield nullptr;
        }
    }
};

class HostingTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Start("Test"); }
    engine::testing::Harness harness;
};

TEST_F(HostingTest, DeactivationStopsRoutinesOfEnabledAndDisabledComponents) {
    GameObject& go = GameObject::Create("H");
    Host& enabled = go.AddComponent<Host>();
    Host& disabled = go.AddComponent<Host>();
    enabled.StartRoutine(enabled.Count());
    disabled.StartRoutine(disabled.Count());
    disabled.SetEnabled(false);
    harness.Step(2);
    EXPECT_EQ(enabled.steps, 3);   // the first step runs inside StartRoutine
    EXPECT_EQ(disabled.steps, 3);  // disabling does not touch routines
    go.SetActive(false);
    // Reactivation does not restart what deactivation stopped, so both counters stay at 3 over the
    // next two frames.
    go.SetActive(true);
    harness.Step(2);
    EXPECT_EQ(enabled.steps, 3);
    EXPECT_EQ(disabled.steps, 3);
}

TEST_F(HostingTest, StartingOnAnInactiveObjectLogsAndStartsNothing) {
    GameObject& go = GameObject::Create("H");
    Host& host = go.AddComponent<Host>();
    go.SetActive(false);
    RoutineHandle handle = host.StartRoutine(host.Count());
    EXPECT_FALSE(handle);
    // Calling Count merely creates the routine; its body waits for StartRoutine, which refuses
    // here, so even the first step is missing.
    EXPECT_EQ(host.steps, 0);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "inactive"));
}

TEST_F(HostingTest, RoutinesDieWithTheirHost) {
    GameObject& go = GameObject::Create("H");
    Host& host = go.AddComponent<Host>();
    // The handle is kept past the host's teardown and can still be asked whether its routine is
    // running.
    RoutineHandle handle = host.StartRoutine(host.Count());
    Destroy(go);
    harness.Step(3);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(HostingTest, TimedCallsByNameRunInScaledTime) {
    GameObject& go = GameObject::Create("H");
    Host& host = go.AddComponent<Host>();
    std::vector<std::string> calls;
    host.Invoke("Now", 0.f, [&] { calls.push_back("Now"); });
    // A zero delay still waits for the next frame's timed calls, so a caller never re-enters its
    // own callback.
    EXPECT_TRUE(calls.empty());  // never inside the call
    host.Invoke("Later", 0.5f, [&] { calls.push_back("Later"); });
    host.Invoke("Cancelled", 0.2f, [&] { calls.push_back("Cancelled"); });
    host.InvokeRepeating("Tick", 0.1f, 0.25f, [&] { calls.push_back("Tick"); });
    EXPECT_TRUE(host.IsInvoking("Later"));
    host.CancelInvoke("Cancelled");
    EXPECT_FALSE(host.IsInvoking("Cancelled"));
    harness.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"Now"}));
    host.SetEnabled(false);  // timed calls survive disabling
    // The clock reaches about 0.617 s. Tick is due at 0.1, 0.35 and 0.6 s and Later at 0.5 s, so
    // Later falls between the second and third Tick; Cancelled, due at 0.2 s, is missing.
    harness.RunFor(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Now", "Tick", "Tick", "Later", "Tick"}));
    // The next Tick is due at 0.85 s of scaled time. With the clock stopped, a further second of
    // frames does not reach it.
    Time::SetTimeScale(0.f);
    harness.RunFor(1.f);
    EXPECT_EQ(calls.size(), 5u);
    Time::SetTimeScale(1.f);
    // Without a name, CancelInvoke drops all of the host's timed calls, the repeating one
    // included, and IsInvoking asks about any of them.
    host.CancelInvoke();
    harness.RunFor(1.f);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(HostingTest, TimedCallsDieAtTeardown) {
    GameObject& go = GameObject::Create("H");
    Host& host = go.AddComponent<Host>();
    int calls = 0;
    host.Invoke("Late", 0.3f, [&] { ++calls; });
    // The host is torn down in the first frame, well before the 0.3 s delay has passed.
    Destroy(go);
    harness.RunFor(1.f);
    EXPECT_EQ(calls, 0);
}

}  // namespace
