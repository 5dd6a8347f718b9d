// The lifecycle and frame order, pinned by components that record their hooks as they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Pins down which lifecycle hooks run, in what order and in which frame. Recorder and its
// subclasses append "id.hook" entries to this shared trace, and Take hands over what has gathered
// since the last call and empties it. A test therefore acts, steps the harness and compares one
// slice at a time. Destroys and scene loads need a Step before their effects are checked, while
// AddComponent and SetActive show theirs at once.
std::vector<std::string> gTrace;

// Overrides each hook to leave a trace entry and nothing else, so the trace is the full record of
// what the engine called. The id tells apart several recorders on one object.
class Recorder : public Component {
public:
    explicit Recorder(std::string id = "r") : id(std::move(id)) {}
    std::string id;
    void OnCreate() override { gTrace.push_back(id + ".create"); }
    void OnActivate() override { gTrace.push_back(id + ".activate"); }
    void OnBegin() override { gTrace.push_back(id + ".begin"); }
    void Tick() override { gTrace.push_back(id + ".tick"); }
    void LateTick() override { gTrace.push_back(id + ".late"); }
    void FixedTick() override { gTrace.push_back(id + ".fixed"); }
    void OnDeactivate() override { gTrace.push_back(id + ".deactivate"); }
    void OnTeardown() override { gTrace.push_back(id + ".teardown"); }
};

class Early : public Recorder {
public:
    using Recorder::Recorder;
    // Lower values run earlier: -50 puts this type ahead of a plain Recorder, whatever the
    // creation order.
    int ExecutionOrder() const override { return -50; }
};

class SelfDestroyer : public Recorder {
public:
    using Recorder::Recorder;
    void OnCreate() override {
        // Recorded before the destroy request, so the trace proves that OnCreate ran.
        Recorder::OnCreate();
        Destroy(this);
    }
};

// Swapping with an empty vector returns the entries and clears the global in one go. Tests also
// call it and ignore the result, to discard setup entries before the part they check.
std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(gTrace);
    return out;
}

using Trace = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trace is global and outlives the fixture, so entries from an earlier test have to go
        // before this one starts.
        gTrace.clear();
        harness.Start("Test");
    }
    engine::testing::Harness harness;
};

TEST_F(LifecycleTest, AddComponentRunsCreateAndActivateInsideTheCall) {
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Recorder>("a");
    // No Step has run yet: on an active object both hooks finish before AddComponent returns,
    // while OnBegin waits for a frame.
    EXPECT_EQ(Take(), (Trace{"a.create", "a.activate"}));
    go.AddComponent<Recorder>("b");
    EXPECT_EQ(Take(), (Trace{"b.create", "b.activate"}));
}

TEST_F(LifecycleTest, BeginRunsBeforeFirstTickAndFixedTick) {
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Recorder>("a");
    Take();
    harness.Step();
    Trace trace = Take();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "a.begin");
    // With 1/60 s frames and a 0.02 s fixed step, the first frame has no fixed step.
    EXPECT_EQ(trace, (Trace{"a.begin", "a.tick", "a.late"}));
    // Two frames add up to about 0.033 s, past the first 0.02 s fixed step but short of the second
    // at 0.04 s, so there is one fixed entry, ahead of the tick.
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"a.fixed", "a.tick", "a.late"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsCreateOnFirstActivation) {
    GameObject& go = GameObject::Create("A");
    go.SetActive(false);
    go.AddComponent<Recorder>("a");
    harness.Step();
    // Adding a component to an inactive object runs no hook at all, and stepping does not change
    // that.
    EXPECT_TRUE(Take().empty());
    go.SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.create", "a.activate"}));
    // OnCreate runs once in a component's life, so the second activation brings activate alone.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.deactivate", "a.activate"}));
}

TEST_F(LifecycleTest, ExecutionOrderDecidesWithinEachPass) {
    SceneManager::RegisterScene("Ordered", [](Scene) {
        GameObject& first = GameObject::Create("First");
        // The recorder named late is added first on purpose: if creation order decided, it would
        // lead each pass and the test would fail.
        first.AddComponent<Recorder>("late");
        GameObject& second = GameObject::Create("Second");
        second.AddComponent<Early>("early");
    });
    SceneManager::LoadScene("Ordered");
    harness.Step();
    Trace trace = Take();
    // Every create before any activate, and the early type first in each pass.
    EXPECT_EQ(Trace(trace.begin(), trace.begin() + 4),
              (Trace{"early.create", "late.create", "early.activate", "late.activate"}));
    // Components of a scene loaded during one frame get OnBegin in the next, so the begin entries
    // are looked for here.
    harness.Step();
    Trace next = Take();
    ASSERT_GE(next.size(), 4u);
    EXPECT_EQ(next[0], "early.begin");
    EXPECT_EQ(next[1], "late.begin");
}

TEST_F(LifecycleTest, SceneBuildCreatesEverythingBeforeAnyBegin) {
    SceneManager::RegisterScene("Many", [](Scene) {
        for (int i = 0; i < 3; ++i) GameObject::Create("O" + std::to_string(i)).AddComponent<Recorder>(std::to_string(i));
    });
    SceneManager::LoadScene("Many");
    harness.Step();
    Trace trace = Take();
    // Six entries and no begin: each pass covers all three objects before the next pass starts.
    // With equal execution order, creation order decides.
    EXPECT_EQ(trace, (Trace{"0.create", "1.create", "2.create", "0.activate", "1.activate", "2.activate"}));
}

TEST_F(LifecycleTest, DestroyingItselfInCreateGetsNothingMore) {
    GameObject& go = GameObject::Create("A");
    go.AddComponent<SelfDestroyer>("s");
    harness.Step(3);
    // AddComponent would normally activate right after create, but the pending destroy stops that.
    // As the component was never activated, teardown comes without a deactivate.
    EXPECT_EQ(Take(), (Trace{"s.create", "s.teardown"}));
}

TEST_F(LifecycleTest, DisableAndEnableRunDeactivateAndActivateOnly) {
    GameObject& go = GameObject::Create("A");
    Recorder& r = go.AddComponent<Recorder>("a");
    harness.Step(2);
    Take();
    r.SetEnabled(false);
    // A frame passes while the component is disabled and leaves no tick or late entry. Enabling it
    // again repeats neither create nor begin.
    harness.Step();
    r.SetEnabled(true);
    EXPECT_EQ(Take(), (Trace{"a.deactivate", "a.activate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndTearsDownChildrenBeforeParents) {
    GameObject& parent = GameObject::Create("P");
    parent.AddComponent<Recorder>("p");
    GameObject& child = GameObject::Create("C", &parent.transform());
    child.AddComponent<Recorder>("c");
    harness.Step();
    Take();
    Ref<GameObject> childRef(&child);
    Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the frame's teardown point
    harness.Step();
    // Deactivation goes from parent to child and teardown from child to parent, so a parent's
    // OnTeardown runs after its children's.
    Trace trace = Take();
    // Marked objects get no further ticks.
    EXPECT_EQ(trace, (Trace{"p.deactivate", "c.deactivate", "c.teardown", "p.teardown"}));
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, RefReadsEmptyFromTheStartOfTeardown) {
    struct Watcher : Component {
        Ref<GameObject> self;
        // The answer is written through a pointer to a local of the test, because the watcher
        // itself no longer exists when the test reads it.
        bool* result = nullptr;
        // Asks from inside the hook whether a Ref to its own object already reads as empty,
        // although the component's code is still running.
        void OnTeardown() override { *result = !self; }
    };
    bool emptyInTeardown = false;
    GameObject& go = GameObject::Create("W");
    Watcher& watcher = go.AddComponent<Watcher>();
    watcher.self = &go;
    watcher.result = &emptyInTeardown;
    Destroy(go);
    harness.Step();
    EXPECT_TRUE(emptyInTeardown);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledSeconds) {
    GameObject& go = GameObject::Create("A");
    Ref<GameObject> ref(&go);
    Destroy(go, 0.5f);
    harness.RunFor(0.4f);
    EXPECT_TRUE(ref);
    // With the scale at zero the destroy clock stays at about 0.4 s for a whole second of frames.
    // The last 0.2 s brings it to 0.6 s, past the 0.5 s delay.
    Time::SetTimeScale(0.f);
    harness.RunFor(1.f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.f);
    harness.RunFor(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyOneComponentLeavesTheObject) {
    GameObject& go = GameObject::Create("A");
    Recorder& r = go.AddComponent<Recorder>("a");
    go.AddComponent<Recorder>("b");
    Take();
    // Destroyed before its first frame, this component never ticks, while its sibling ticks once
    // and the object lives on. GetComponents then finds just the sibling.
    Destroy(r);
    harness.Step();
    Trace trace = Take();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.teardown"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.tick"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.tick"), 1);
    EXPECT_EQ(go.GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentAddedDuringTickFirstTicksNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Tick() override {
            // The guard limits this to one added component; without it each further frame would
            // add another and disturb the trace.
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>("late");
        }
    };
    GameObject::Create("S").AddComponent<Spawner>();
    harness.Step();
    Trace trace = Take();
    // Created and activated inside the Tick that adds it, the newcomer gets no begin, tick or late
    // in that same frame.
    EXPECT_EQ(trace, (Trace{"late.create", "late.activate"}));
    harness.Step();
    Trace next = Take();
    EXPECT_EQ(next.front(), "late.begin");
    EXPECT_NE(std::find(next.begin(), next.end(), "late.tick"), next.end());
}

TEST_F(LifecycleTest, SetActiveInsideOwnDeactivateChangesNothing) {
    struct Reactivator : Component {
        int deactivations = 0;
        void OnDeactivate() override {
            ++deactivations;
            // A nested call for the state the object is already going into. If it ran the hook
            // again, the count would pass 1 and the hook would keep calling itself.
            gameObject().SetActive(false);
        }
    };
    GameObject& go = GameObject::Create("A");
    Reactivator& r = go.AddComponent<Reactivator>();
    go.SetActive(false);
    EXPECT_EQ(r.deactivations, 1);
    EXPECT_FALSE(go.activeInHierarchy());
}

TEST_F(LifecycleTest, HookFailureIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Tick() override { throw std::runtime_error("boom"); }
    };
    // Created ahead of the recorder, so its exception comes first in the frame; the recorder still
    // ticks in both frames.
    GameObject::Create("T").AddComponent<Thrower>();
    GameObject::Create("A").AddComponent<Recorder>("a");
    Take();
    harness.Step(2);
    EXPECT_TRUE(harness.HasLog(LogLevel::Exception, "boom"));
    Trace trace = Take();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.tick"), 2);
}

TEST_F(LifecycleTest, AppSignalsReachActiveComponentsInOrder) {
    struct PauseListener : Component {
        explicit PauseListener(std::string id) : id(std::move(id)) {}
        std::string id;
        // Overrides just the pause signal, so creating and deactivating these objects leaves
        // nothing in the trace to filter out.
        void OnAppPause(bool paused) override { gTrace.push_back(id + (paused ? ".paused" : ".resumed")); }
    };
    struct EarlyPause : PauseListener {
        using PauseListener::PauseListener;
        int ExecutionOrder() const override { return -10; }
    };
    GameObject::Create("A").AddComponent<PauseListener>("a");
    GameObject& inactive = GameObject::Create("I");
    inactive.AddComponent<PauseListener>("i");
    // Deactivated after its component was added, so the listener exists and is skipped for being
    // inactive. The early one is created last yet comes first, since -10 sorts before the default
    // order.
    inactive.SetActive(false);
    GameObject::Create("E").AddComponent<EarlyPause>("e");
    harness.world().SendAppPause(true);
    EXPECT_EQ(Take(), (Trace{"e.paused", "a.paused"}));
}

}  // namespace
