// Named object pools: reuse of free copies (despawned or deactivated by their own code), dropping
// of destroyed ones, OnActivate but not OnBegin on reuse, OnSpawned on every spawn, nothing reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/poolable.hpp"
#include "engine/pool/pools.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Shared by the components below, which append to it in the order the engine calls them. Tests
// compare the whole list, so an extra or misplaced call fails too.
std::vector<std::string> gTrace;

// Hands over the calls so far and leaves the list empty, so the next call reports only what
// happened in between.
std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(gTrace);
    return out;
}

using Trace = std::vector<std::string>;

class Coin : public Component, public IPoolable {
public:
    // Changed by a test to show that a reused copy keeps its state.
    int value = 1;
    void OnActivate() override { gTrace.push_back("activate"); }
    void OnBegin() override { gTrace.push_back("begin"); }
    void OnSpawned() override { gTrace.push_back("spawned"); }
};

// Sits on a child of the template, to show that OnSpawned reaches the whole hierarchy and not just
// the root.
class Sparkle : public Component, public IPoolable {
public:
    void OnSpawned() override { gTrace.push_back("child spawned"); }
};

class PoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTrace.clear();
        harness.Start("Test");
        templateObject = &GameObject::Create("Coin");
        templateObject->AddComponent<Coin>();
        GameObject& child = GameObject::Create("Sparkle", &templateObject->transform());
        child.AddComponent<Sparkle>();
        // The template is built while active, so its own callbacks may run. It is then switched
        // off, stepped once, and the trace thrown away, leaving only calls made by spawned copies
        // for the tests to see.
        templateObject->SetActive(false);
        harness.Step();
        Take();
    }
    engine::testing::Harness harness;
    GameObject* templateObject = nullptr;
};

TEST_F(PoolsTest, FirstSpawnMakesACopyPlacedAndActive) {
    GameObject& coin = Pools::Spawn("Coins", *templateObject, {1.f, 2.f, 3.f}, Quaternion::Euler(0.f, 0.f, 90.f));
    // No step has run since the spawn, so begin is not in the list yet. OnActivate comes before
    // OnSpawned, and the root before its child.
    EXPECT_EQ(Take(), (Trace{"activate", "spawned", "child spawned"}));
    EXPECT_NE(&coin, templateObject);
    EXPECT_TRUE(coin.activeInHierarchy());
    EXPECT_EQ(coin.transform().position(), Vector3(1.f, 2.f, 3.f));
    EXPECT_NEAR(coin.transform().eulerAngles().z, 90.f, 1e-3f);
    EXPECT_EQ(Pools::CountLive("Coins"), 1);
}

TEST_F(PoolsTest, DespawnedCopyIsReusedWithOnActivateButNoSecondBegin) {
    GameObject& first = Pools::Spawn("Coins", *templateObject, {0.f, 0.f, 0.f});
    // Lets the first begin happen now, so that the Take below discards it. Otherwise it would look
    // like a second one after the reuse.
    harness.Step();
    first.GetComponent<Coin>()->value = 7;
    Take();
    Pools::Despawn(first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(Pools::CountFree("Coins"), 1);

    GameObject& again = Pools::Spawn("Coins", *templateObject, {5.f, 0.f, 0.f});
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.transform().position(), Vector3(5.f, 0.f, 0.f));
    // Gives a wrong second begin the chance to show up before the trace is compared.
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"activate", "spawned", "child spawned"}));
    EXPECT_EQ(again.GetComponent<Coin>()->value, 7);  // nothing is reset
    EXPECT_EQ(Pools::CountLive("Coins"), 1);
}

TEST_F(PoolsTest, CopiesDeactivatedByTheirOwnCodeCountAsFree) {
    GameObject& a = Pools::Spawn("Coins", *templateObject, {});
    GameObject& b = Pools::Spawn("Coins", *templateObject, {});
    EXPECT_NE(&a, &b);  // a is in use
    b.SetActive(false);
    // The copy is recognised by its address. Only b is inactive, so the third spawn returns it and
    // the total stays at two.
    EXPECT_EQ(&Pools::Spawn("Coins", *templateObject, {}), &b);
    EXPECT_EQ(Pools::CountLive("Coins"), 2);
}

TEST_F(PoolsTest, DestroyedCopiesAreDroppedAndNeverHandedOut) {
    GameObject& a = Pools::Spawn("Coins", *templateObject, {});
    a.SetActive(false);
    Destroy(a);  // marked: not free any more, even before the teardown
    GameObject& b = Pools::Spawn("Coins", *templateObject, {});
    EXPECT_NE(&a, &b);
    // The step finishes the destruction, after which only b is counted.
    harness.Step();
    EXPECT_EQ(Pools::CountLive("Coins"), 1);
    b.SetActive(false);
    EXPECT_EQ(&Pools::Spawn("Coins", *templateObject, {}), &b);
}

TEST_F(PoolsTest, PoolsAndTemplatesDoNotShareCopies) {
    GameObject& otherTemplate = GameObject::Create("Gem");
    otherTemplate.AddComponent<Coin>();
    otherTemplate.SetActive(false);
    GameObject& coin = Pools::Spawn("Coins", *templateObject, {});
    coin.SetActive(false);
    // Same pool name but another template: the free coin must not be handed out as a gem.
    GameObject& gem = Pools::Spawn("Coins", otherTemplate, {});
    EXPECT_NE(&gem, &coin);
    GameObject& elsewhere = Pools::Spawn("Other", *templateObject, {});
    EXPECT_NE(&elsewhere, &coin);
    // The inactive coin is counted too, so live means not destroyed, whether or not the copy is in
    // use.
    EXPECT_EQ(Pools::CountLive("Coins"), 2);
    EXPECT_EQ(Pools::CountLive("Other"), 1);
    // Asking for a pool that was never used gives 0.
    EXPECT_EQ(Pools::CountLive("Unknown"), 0);
}

}  // namespace
