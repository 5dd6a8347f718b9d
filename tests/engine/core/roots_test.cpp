// The order of a scene's top-level objects through creates, destroys, sibling moves, re-parenting
// and moves between scenes, checked against a plain list; and the hierarchy order an activation
// batch runs its hooks in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* g : objects) out.push_back(g->name);
    return out;
}

class RootsTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Start("Test"); }

    // The scene's roots, each one's sibling index, and the Find helpers' walk all agree with `model`.
    void ExpectRoots(const std::vector<GameObject*>& model, const std::string& step) {
        Scene scene = SceneManager::GetActiveScene();
        ASSERT_EQ(Names(scene.GetRootGameObjects()), Names(model)) << step;
        EXPECT_EQ(scene.rootCount(), static_cast<int>(model.size())) << step;
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(model[i]->transform().GetSiblingIndex(), static_cast<int>(i)) << step << ", " << model[i]->name;
        }
        std::vector<GameObject*> walked;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Root")) {
            if (g->scene() == scene && !g->transform().parent()) walked.push_back(g);
        }
        ASSERT_EQ(Names(walked), Names(model)) << step;
    }

    engine::testing::Harness harness;
};

// Long runs of growth and of shrinking, so holes pile up and the list closes them, with moves mixed in.
TEST_F(RootsTest, OrderMatchesAPlainListThroughEveryKindOfChange) {
    enum Op { Create, DestroyNow, DestroyDeferred, MoveSibling, Reparent, Unparent, ToOtherSceneAndBack };
    struct Phase {
        const char* name;
        int steps;
        std::vector<int> weights;  // per Op
    };
    const std::vector<Phase> phases = {
        {"growth", 300, {8, 1, 1, 1, 1, 1, 1}},
        {"shrinking", 300, {1, 5, 3, 1, 1, 0, 1}},
        {"mixed", 300, {3, 2, 2, 2, 2, 2, 2}},
        {"emptying", 200, {0, 6, 4, 0, 0, 0, 0}},
        {"regrowth", 100, {8, 1, 1, 2, 1, 2, 1}},
    };
    Scene other = SceneManager::CreateScene("Other");
    std::minstd_rand random(2024);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<GameObject*> model;
    std::vector<GameObject*> children;  // re-parented roots waiting to become roots again
    int created = 0;
    std::size_t peak = 0;
    std::size_t lowAfterPeak = 0;
    // Takes a root out of the model, and the re-parented objects that go with it.
    auto removeAt = [&](std::size_t i) {
        GameObject* g = model[i];
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        std::erase_if(children, [g](GameObject* c) { return c->transform().IsChildOf(g->transform()); });
    };
    for (const Phase& phase : phases) {
        std::discrete_distribution<int> choose(phase.weights.begin(), phase.weights.end());
        for (int step = 0; step < phase.steps; ++step) {
            const Op op = static_cast<Op>(choose(random));
            std::string what = std::string(phase.name) + " step " + std::to_string(step) + " op " + std::to_string(op);
            if (op == Create || model.empty()) {
                GameObject& g = GameObject::Create("R" + std::to_string(created++));
                g.tag = "Root";
                model.push_back(&g);
            } else if (op == DestroyNow) {
                const std::size_t i = pick(model.size());
                GameObject* g = model[i];
                removeAt(i);
                DestroyImmediate(g);
            } else if (op == DestroyDeferred) {
                const std::size_t i = pick(model.size());
                Destroy(model[i]);
                removeAt(i);
                harness.Step();
            } else if (op == MoveSibling) {
                const std::size_t i = pick(model.size());
                const int to = static_cast<int>(pick(model.size() + 2));  // past the end too
                GameObject* g = model[i];
                g->transform().SetSiblingIndex(to);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
                model.insert(model.begin() + std::min<std::ptrdiff_t>(to, static_cast<std::ptrdiff_t>(model.size())), g);
            } else if (op == Reparent && model.size() >= 2) {
                const std::size_t i = pick(model.size());
                const std::size_t parent = (i + 1 + pick(model.size() - 1)) % model.size();
                GameObject* g = model[i];
                g->transform().SetParent(&model[parent]->transform(), false);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
                children.push_back(g);
            } else if (op == Unparent && !children.empty()) {
                const std::size_t i = pick(children.size());
                GameObject* g = children[i];
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
                g->transform().SetParent(nullptr, false);
                model.push_back(g);
            } else if (op == ToOtherSceneAndBack) {
                const std::size_t i = pick(model.size());
                GameObject* g = model[i];
                SceneManager::MoveGameObjectToScene(*g, other);
                ASSERT_EQ(other.rootCount(), 1) << what;
                SceneManager::MoveGameObjectToScene(*g, SceneManager::GetActiveScene());
                EXPECT_EQ(other.rootCount(), 0) << what;
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
                model.push_back(g);
            }
            ExpectRoots(model, what);
            if (HasFatalFailure()) return;
            if (model.size() > peak) peak = lowAfterPeak = model.size();
            lowAfterPeak = std::min(lowAfterPeak, model.size());
        }
    }
    // The run did grow the scene well past its first slots and empty it again.
    EXPECT_GE(peak, 100u);
    EXPECT_LE(lowAfterPeak, 2u);
}

struct Recorder : Component {
    std::vector<std::string>* order = nullptr;
    void OnCreate() override { order->push_back(gameObject().name); }
};

// Components added inside a batch get OnCreate when it ends, in the order of their roots in the
// scene, however the roots were created, removed and moved before.
TEST_F(RootsTest, BatchHooksRunInRootOrderAfterRemovalsAndMoves) {
    struct Case {
        const char* name;
        std::vector<int> destroyed;                // of R0..R11, destroyed before the batch
        std::vector<std::pair<int, int>> moves;    // root, new sibling index
        std::vector<std::string> expected;         // OnCreate order (R12 is created after the changes)
    };
    const std::vector<Case> cases = {
        {"untouched", {}, {}, {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12"}},
        {"a few removed", {1, 5, 9}, {}, {"R0", "R2", "R3", "R4", "R6", "R7", "R8", "R10", "R11", "R12"}},
        {"most removed", {1, 2, 4, 5, 7, 8, 10}, {}, {"R0", "R3", "R6", "R9", "R11", "R12"}},
        {"most removed, then moved", {1, 2, 4, 5, 7, 8, 10}, {{11, 0}, {3, 3}}, {"R11", "R0", "R6", "R3", "R9", "R12"}},
        {"a few removed, then moved to the ends", {0, 11}, {{10, 0}, {1, 20}},
         {"R10", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R1", "R12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> roots;
        for (int i = 0; i < 12; ++i) roots.push_back(&GameObject::Create("R" + std::to_string(i)));
        for (int i : c.destroyed) DestroyImmediate(roots[static_cast<std::size_t>(i)]);
        for (auto [root, index] : c.moves) roots[static_cast<std::size_t>(root)]->transform().SetSiblingIndex(index);
        roots.push_back(&GameObject::Create("R12"));
        std::vector<std::string> order;
        {
            World::ActivationBatch batch(harness.world());
            // Newest first, so creation order cannot pass for root order.
            for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
                if ((*it)->IsAlive()) (*it)->AddComponent<Recorder>().order = &order;
            }
            EXPECT_TRUE(order.empty());
        }
        EXPECT_EQ(order, c.expected);
        for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects()) DestroyImmediate(g);
    }
}

// Objects made before any scene exists wait in order, removals included, and join the first scene.
TEST(RootsBeforeAnySceneTest, WaitingObjectsJoinTheFirstSceneInOrder) {
    engine::testing::Harness harness;
    std::vector<GameObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(&GameObject::Create("W" + std::to_string(i)));
    DestroyImmediate(made[1]);
    DestroyImmediate(made[2]);
    DestroyImmediate(made[4]);
    made[5]->transform().SetSiblingIndex(0);
    harness.Start("First");
    EXPECT_EQ(Names(SceneManager::GetActiveScene().GetRootGameObjects()),
              (std::vector<std::string>{"W5", "W0", "W3"}));
}

}  // namespace
