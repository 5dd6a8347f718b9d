// Scene-bound callbacks: builder bindings with constants, run-time listeners, re-pointing on copy.
#include <gtest/gtest.h>

#include "engine/core/scene_event.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Checks which callbacks a SceneEvent runs, in what order, and on whose components after a copy or
// a destroy. ClickSource owns the event and Panel receives its calls. A binding names its target
// component, so it follows a copied tree and is skipped once the target is torn down. A listener
// is a closure tied to no component, so it stays with the event it was added to.
struct Panel : Component {
    int closes = 0;
    int* allCloses = nullptr;  // a counter the test owns, shared by several panels
    std::string lastSound;
    void Close() {
        ++closes;
        if (allCloses) ++*allCloses;
    }
    void PlaySound(std::string name) { lastSound = name; }
};

struct ClickSource : Component {
    SceneEvent<> onClick;
};

class SceneEventTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Start("Test"); }
    engine::testing::Harness harness;
};

TEST_F(SceneEventTest, BindingsAndListenersRunInOrder) {
    GameObject& root = GameObject::Create("Root");
    Panel& panel = root.AddComponent<Panel>();
    ClickSource& button = root.AddComponent<ClickSource>();
    std::vector<std::string> order;
    button.onClick.BindCall(panel, [&](Panel&) { order.push_back("binding"); });
    // The event passes no arguments, so the string is stored in the binding and handed to
    // PlaySound at each Invoke.
    button.onClick.BindWith(panel, &Panel::PlaySound, std::string("Star"));
    button.onClick.AddListener(Delegate<void()>::Lambda([&] { order.push_back("listener"); }));
    button.onClick.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"binding", "listener"}));
    EXPECT_EQ(panel.lastSound, "Star");
    // Two bindings are counted; the run-time listener is not.
    EXPECT_EQ(button.onClick.GetPersistentEventCount(), 2);
}

TEST_F(SceneEventTest, ACopiedTreeCallsItsOwnCopies) {
    GameObject& root = GameObject::Create("Root");
    Panel& panel = root.AddComponent<Panel>();
    // Button and panel sit on different objects of one tree, so the copied binding has to be
    // re-pointed across objects.
    GameObject& child = GameObject::Create("Button", &root.transform());
    ClickSource& button = child.AddComponent<ClickSource>();
    button.onClick.Bind(panel, &Panel::Close);
    int listenerCalls = 0;
    button.onClick.AddListener(Delegate<void()>::Lambda([&] { ++listenerCalls; }));

    GameObject& copy = Instantiate(root);
    ClickSource* copiedButton = copy.transform().GetChild(0)->gameObject().GetComponent<ClickSource>();
    ASSERT_NE(copiedButton, nullptr);
    copiedButton->onClick.Invoke();
    EXPECT_EQ(copy.GetComponent<Panel>()->closes, 1);
    EXPECT_EQ(panel.closes, 0);
    EXPECT_EQ(listenerCalls, 0);  // run-time listeners stay with the original
}

TEST_F(SceneEventTest, ATornDownTargetIsSkippedAndTheOthersStillRun) {
    int allCloses = 0;
    GameObject& target = GameObject::Create("Target");
    Panel& gone = target.AddComponent<Panel>();
    // Calls are counted in a local of the test because the panel itself must not be read after its
    // teardown.
    gone.allCloses = &allCloses;
    Panel& kept = GameObject::Create("Kept").AddComponent<Panel>();
    kept.allCloses = &allCloses;
    ClickSource& button = GameObject::Create("Button").AddComponent<ClickSource>();
    button.onClick.Bind(gone, &Panel::Close);
    button.onClick.Bind(kept, &Panel::Close);
    int listenerCalls = 0;
    button.onClick.AddListener(Delegate<void()>::Lambda([&] { ++listenerCalls; }));
    Destroy(target);
    // Destroy only marks the target; the step carries out the teardown.
    harness.Step();

    button.onClick.Invoke();
    EXPECT_EQ(kept.closes, 1);
    // The kept panel accounts for the 1. A call to the destroyed one would make it 2.
    EXPECT_EQ(allCloses, 1) << "the torn-down panel was called";
    EXPECT_EQ(listenerCalls, 1);
}

}  // namespace
