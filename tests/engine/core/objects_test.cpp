// Objects, hierarchy queries, copies and templates.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Exercises object creation, copying, lookup, transforms and templates in a world run by the
// harness. The fixture starts a scene before each test body, so component hooks run on the objects
// a test creates. Counter holds a plain value, references into and out of its tree and a count of
// its own hook calls, so one Instantiate shows what a copy takes over, what it re-points and what
// it runs again. Marker has no state and serves the lookups by type.
struct Counter : Component {
    int value = 0;
    Ref<GameObject> target;      // points inside the tree: re-pointed on copy
    Ref<GameObject> outside;     // points outside: kept
    std::vector<Ref<Counter>> friends;
    // Copied like a plain field, so a copy starts from its source's count: 1 becomes 2 for a live
    // source, 0 becomes 1 for a template that never ran OnCreate.
    int creates = 0;
    void OnCreate() override { ++creates; }
};

struct Marker : Component {};

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Start("Test"); }
    engine::testing::Harness harness;
};

TEST_F(ObjectsTest, InstantiateCopiesCurrentStateAndRepointsInternalRefs) {
    GameObject& outside = GameObject::Create("Outside");
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.transform());
    child.SetActive(false);
    // The root is active, so OnCreate has already run once here, before the copy is made.
    Counter& counter = root.AddComponent<Counter>();
    Counter& childCounter = child.AddComponent<Counter>();
    counter.value = 7;
    counter.target = &child;
    counter.outside = &outside;
    // References held in a container must be re-pointed element by element, just like the single
    // field target.
    counter.friends.push_back(&childCounter);
    root.transform().SetLocalPosition({1, 2, 0});

    GameObject& copy = Instantiate(root);
    // Only the root of the copy gets the suffix; the child below keeps its plain name.
    EXPECT_EQ(copy.name, "Root (Clone)");
    Counter* copied = copy.GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(copied->creates, 2);  // the copied count, then the copy's own OnCreate
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copiedChild = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copiedChild.name, "Child");
    EXPECT_FALSE(copiedChild.activeSelf());
    EXPECT_EQ(copied->target.get(), &copiedChild);
    EXPECT_EQ(copied->outside.get(), &outside);
    ASSERT_EQ(copied->friends.size(), 1u);
    EXPECT_EQ(copied->friends[0].get(), copiedChild.GetComponent<Counter>());
    EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 0));
}

TEST_F(ObjectsTest, LookupsSeeActiveObjectsInHierarchyOrder) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B", &a.transform());
    GameObject& c = GameObject::Create("C");
    b.AddComponent<Marker>();
    c.AddComponent<Marker>();
    b.tag = "Player";
    c.tag = "Player";
    EXPECT_EQ(GameObject::Find("B"), &b);
    // Both B and C carry the tag. B wins because A's subtree is walked before the next root, C.
    EXPECT_EQ(GameObject::FindWithTag("Player"), &b);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
    // An inactive object drops out of the global lookups, so the first Marker found is now C's.
    // The search from A skips it too, unless its argument asks for inactive objects.
    b.SetActive(false);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(), c.GetComponent<Marker>());
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(a.GetComponentInChildren<Marker>(true), nullptr);
}

TEST_F(ObjectsTest, ChildrenKeepSiblingOrder) {
    GameObject& parent = GameObject::Create("P");
    GameObject& x = GameObject::Create("X", &parent.transform());
    GameObject& y = GameObject::Create("Y", &parent.transform());
    GameObject& z = GameObject::Create("Z", &parent.transform());
    // The order goes from X, Y, Z to Z, X, Y, which puts X at index 1. Moving Y to 0 then gives Y,
    // Z, X.
    z.transform().SetAsFirstSibling();
    EXPECT_EQ(parent.transform().GetChild(0), &z.transform());
    EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
    y.transform().SetSiblingIndex(0);
    std::vector<std::string> names;
    // Descendants yields the starting transform first, hence the leading P in the expected list.
    for (Transform* t : parent.transform().Descendants()) names.push_back(t->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"P", "Y", "Z", "X"}));
}

TEST_F(ObjectsTest, WorldTransformsTolerateZeroScaleAndKeepEulerAngles) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", &parent.transform());
    // With an x scale of 0 the parent's transform has no inverse. A plain division would turn (5 -
    // 1) / 0 into infinity; the inverse must give 0 on that axis instead.
    parent.transform().SetLocalScale({0, 2, 1});
    parent.transform().SetPosition({1, 1, 0});
    Vector3 local = child.transform().InverseTransformPoint({5, 5, 0});
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
    EXPECT_FLOAT_EQ(local.x, 0.f);
    // Angles set as Euler values are kept as written. Deriving them again from the rotation would
    // give 0, since a turn of 360 degrees is the same rotation as none.
    child.transform().SetLocalEulerAngles({0, 0, 360});
    EXPECT_FLOAT_EQ(child.transform().localEulerAngles().z, 360.f);
    // Writing a rotation replaces the kept angles, so they are now computed from the quaternion
    // and need a tolerance.
    child.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(child.transform().localEulerAngles().z, 90.f, 1e-3f);
    // A quaternion of length zero describes no rotation. The write is refused with an error, and
    // the 90 degrees from before stay.
    child.transform().SetLocalRotation(Quaternion(0, 0, 0, 0));
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "zero"));
    EXPECT_NEAR(child.transform().localEulerAngles().z, 90.f, 1e-3f);
}

TEST_F(ObjectsTest, HasChangedIsSetByAncestorWrites) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", &parent.transform());
    // Cleared first, so that the true seen below can come only from the parent's move.
    child.transform().hasChanged = false;
    parent.transform().SetPosition({0, 3, 0});
    EXPECT_TRUE(child.transform().hasChanged);
    EXPECT_FLOAT_EQ(child.transform().position().y, 3.f);
}

TEST_F(ObjectsTest, TemplatesAreKeptInactiveAndCopiedWithTheirChanges) {
    int builds = 0;
    Templates::Register("Effects/Star", [&]() -> GameObject& {
        ++builds;
        GameObject& star = GameObject::Create("Star");
        // The component is added while the template is being built, yet its OnCreate is held back,
        // as the count of 0 below shows.
        star.AddComponent<Counter>().value = 3;
        return star;
    });
    EXPECT_EQ(Templates::Load("Missing"), nullptr);
    GameObject* star = Templates::Load("Effects/Star");
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->activeInHierarchy());
    EXPECT_EQ(star->GetComponent<Counter>()->creates, 0);
    EXPECT_EQ(GameObject::Find("Star"), nullptr);
    // Written to the template itself. The second Load returns the same object without building
    // again, so the copy starts from 9 and not from the builder's 3.
    star->GetComponent<Counter>()->value = 9;
    GameObject& copy = Instantiate(*Templates::Load("Effects/Star"));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.GetComponent<Counter>()->value, 9);
    EXPECT_EQ(copy.GetComponent<Counter>()->creates, 1);
    EXPECT_EQ(Templates::LoadAll("Effects").size(), 1u);
}

TEST_F(ObjectsTest, ReplacingTheTransformKeepsThePlaceInTheHierarchy) {
    struct WideTransform : Transform {};
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", &parent.transform());
    // A grandchild, so that the replaced transform has a child of its own to hand over.
    GameObject::Create("G", &child.transform());
    child.transform().SetLocalPosition({4, 0, 0});
    // Adding a component derived from Transform replaces the object's transform. The checks below
    // call child.transform() again, since a reference taken earlier would name the old one.
    child.AddComponent<WideTransform>();
    EXPECT_NE(dynamic_cast<WideTransform*>(&child.transform()), nullptr);
    EXPECT_EQ(parent.transform().GetChild(0), &child.transform());
    EXPECT_EQ(child.transform().childCount(), 1);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 4.f);
}

}  // namespace
