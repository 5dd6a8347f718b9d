// Delegates compare by target and method; events call a snapshot and let failures through.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/event.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Exercises delegate equality, event dispatch and the startup registry. Delegates are compared
// directly, then added to an Event through fresh wrappers, so removal depends on equality rather
// than on keeping the added object. The event tests count handler calls on plain locals. The one
// using a component target and both startup tests need a running harness, and startup work must be
// registered before Start, which runs it.
struct Listener {
    int calls = 0;
    void OnPing(int) { ++calls; }
    void OnOther(int) {}
};

int gFree = 0;
void FreePing(int) { ++gFree; }

TEST(DelegateTest, EqualityByTargetAndMethod) {
    Listener a, b;
    using D = Delegate<void(int)>;
    EXPECT_EQ(D(&a, &Listener::OnPing), D(&a, &Listener::OnPing));
    EXPECT_NE(D(&a, &Listener::OnPing), D(&b, &Listener::OnPing));
    EXPECT_NE(D(&a, &Listener::OnPing), D(&a, &Listener::OnOther));
    EXPECT_EQ(D(&FreePing), D(&FreePing));
    // A lambda has no target or method to compare, so a delegate made by Lambda equals its own
    // copies and differs from a separately wrapped lambda. Code that wants to unsubscribe one must
    // keep the delegate.
    D lambda = D::Lambda([](int) {});
    D copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_NE(lambda, D::Lambda([](int) {}));
    // With a key, the key decides equality, even though the two lambdas here are distinct objects.
    EXPECT_EQ(D("key", [](int) {}), D("key", [](int) {}));
}

TEST(EventTest, AddTwiceCallsTwiceAndRemoveTakesTheLastEqual) {
    Listener a;
    Event<int> event;
    event += Delegate<void(int)>(&a, &Listener::OnPing);
    event += Delegate<void(int)>(&a, &Listener::OnPing);
    event.Invoke(1);
    EXPECT_EQ(a.calls, 2);
    // One removal takes one of the two equal entries, so the next Invoke adds one call and the
    // count goes from 2 to 3.
    event -= Delegate<void(int)>(&a, &Listener::OnPing);  // a fresh wrapper removes it
    event.Invoke(1);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(event.Count(), 1);
}

TEST(EventTest, InvokeCallsASnapshot) {
    Event<> event;
    int late = 0;
    Delegate<void()> lateHandler = Delegate<void()>::Lambda([&] { ++late; });
    // The handler subscribes another one while the event is being raised. The first Invoke works
    // on the list as it stood at its start, so late stays 0; the second sees one added entry and
    // gives 1.
    event += Delegate<void()>::Lambda([&] { event += lateHandler; });
    event.Invoke();
    EXPECT_EQ(late, 0);
    event.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, AHandlerFailureReachesTheRaiser) {
    Event<> event;
    int after = 0;
    event += Delegate<void()>::Lambda([] { throw std::runtime_error("handler failed"); });
    event += Delegate<void()>::Lambda([&] { ++after; });
    // The exception leaves Invoke at once, so the handler added after the throwing one never runs
    // and after stays 0.
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventTest, HandlersOfTornDownObjectsAreDroppedSilently) {
    engine::testing::Harness harness;
    harness.Start("Test");
    struct Target : Component {
        int calls = 0;
        void OnPing(int) { ++calls; }
    };
    GameObject& go = GameObject::Create("T");
    Target& target = go.AddComponent<Target>();
    Event<int> event;
    event += Delegate<void(int)>(&target, &Target::OnPing);
    event.Invoke(1);
    EXPECT_EQ(target.calls, 1);
    Destroy(go);
    harness.Step();
    // Destroy takes effect during the Step above, so the target is gone by now. Invoke skips its
    // handler and removes the entry, which is why Count is read after the call.
    EXPECT_NO_THROW(event.Invoke(2));
    EXPECT_EQ(event.Count(), 0);
}

TEST(StartupTest, InitialisersRunInPhasesInRegistrationOrderAndFailuresAreLogged) {
    std::vector<std::string> order;
    // Registered ahead of the BeforeSceneLoad entry yet expected after it: the phase decides
    // first, and registration order counts within a phase.
    Startup::Register(StartupPhase::AfterSceneLoad, "b", [&] { order.push_back("after1"); });
    Startup::Register(StartupPhase::BeforeSceneLoad, "a", [&] {
        order.push_back("before:" + std::to_string(SceneManager::sceneCount()));
    });
    // The failure is logged instead of leaving Start, and the entry registered after it in the
    // same phase still runs.
    Startup::Register(StartupPhase::AfterSceneLoad, "c", [] { throw std::runtime_error("by the settings."); });
    Startup::Register(StartupPhase::AfterSceneLoad, "d", [&] {
        order.push_back("after2:" + SceneManager::GetActiveScene().name());
    });
    SceneManager::RegisterScene("InitScene", [](Scene) {});
    engine::testing::Harness harness;
    harness.Start("InitScene");
    EXPECT_EQ(order, (std::vector<std::string>{"before:0", "after1", "after2:InitScene"}));
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "by the settings."));
}

TEST(StartupTest, ObjectsCreatedBeforeAnySceneJoinTheFirstScene) {
    SceneManager::RegisterScene("InitScene", [](Scene) {});
    // No scene exists in this phase, so the object has nowhere to go at creation and is found in
    // InitScene once that has loaded.
    Startup::Register(StartupPhase::BeforeSceneLoad, "early", [] { GameObject::Create("Early"); });
    engine::testing::Harness harness;
    harness.Start("InitScene");
    GameObject* early = GameObject::Find("Early");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->scene().name(), "InitScene");
}

}  // namespace
