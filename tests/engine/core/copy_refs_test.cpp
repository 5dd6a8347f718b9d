// Which Refs a copy re-points: those kept inside the copied objects (however the copy constructor
// fills them), never a Ref kept elsewhere that only moves while the copy runs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// How the registry outside the copied objects takes in each new copy.
enum class Join {
    AppendGrowing,  // push_back into a full vector: every entry moves to a new buffer
    InsertAtFront,  // insert at the front: every entry shifts one place by move assignment
};

struct Registered : Component {
    std::vector<Ref<Registered>>* registry = nullptr;
    Join join = Join::AppendGrowing;
    Ref<GameObject> partner;                 // a child of the copied tree
    Ref<GameObject> movedIn;                 // filled through a temporary in the copy constructor
    std::vector<Ref<GameObject>> grownList;  // grows inside the copy constructor

    Registered() = default;
    Registered(const Registered& other)
        : Component(other), registry(other.registry), join(other.join), partner(other.partner) {
        Ref<GameObject> temporary(other.movedIn);
        movedIn = std::move(temporary);
        for (int i = 0; i < 9; ++i) grownList.push_back(other.partner);
        if (!registry) return;
        if (join == Join::AppendGrowing) {
            registry->shrink_to_fit();
            registry->push_back(Ref<Registered>(this));
        } else {
            registry->insert(registry->begin(), Ref<Registered>(this));
        }
    }
};

class CopyRefsTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Start("Test"); }
    engine::testing::Harness harness;
};

TEST_F(CopyRefsTest, RefsInsideTheCopyAimAtTheCopyAndRefsElsewhereKeepTheirTarget) {
    struct Case {
        const char* name;
        Join join;
        std::size_t originalAt;  // where the registry keeps the original's entry after the copy
        std::size_t copyAt;
    };
    const Case cases[] = {
        {"a registry that grows", Join::AppendGrowing, 0, 1},
        {"a registry that shifts its entries", Join::InsertAtFront, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<Registered>> registry;
        GameObject& original = GameObject::Create("Original");
        GameObject& child = GameObject::Create("Child", &original.transform());
        GameObject& outside = GameObject::Create("Outside");
        Registered& registered = original.AddComponent<Registered>();
        registered.registry = &registry;
        registered.join = c.join;
        registered.partner = &child;
        registered.movedIn = &child;
        registry.push_back(Ref<Registered>(&registered));
        Ref<GameObject> keptOutside(&child);  // a Ref to a copied original, outside the tree

        GameObject& copy = Instantiate(original);
        Registered* copied = copy.GetComponent<Registered>();
        ASSERT_NE(copied, nullptr);
        GameObject& copiedChild = copy.transform().GetChild(0)->gameObject();

        ASSERT_EQ(registry.size(), 2u);
        EXPECT_EQ(registry[c.originalAt].get(), &registered);
        EXPECT_EQ(registry[c.copyAt].get(), copied);
        EXPECT_EQ(keptOutside.get(), &child);
        EXPECT_EQ(registered.partner.get(), &child);
        EXPECT_EQ(copied->partner.get(), &copiedChild);
        EXPECT_EQ(copied->movedIn.get(), &copiedChild);
        ASSERT_EQ(copied->grownList.size(), 9u);
        for (const Ref<GameObject>& ref : copied->grownList) EXPECT_EQ(ref.get(), &copiedChild);
        // A Ref to something outside the tree is never changed.
        copied->partner = &outside;
        GameObject& second = Instantiate(copy);
        EXPECT_EQ(second.GetComponent<Registered>()->partner.get(), &outside);
        DestroyImmediate(&second);
        DestroyImmediate(&original);
        DestroyImmediate(&copy);
        DestroyImmediate(&outside);
    }
}

}  // namespace
