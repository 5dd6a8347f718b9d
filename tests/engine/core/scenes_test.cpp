// Scene loading: sync, async with held activation, additive, unload, persistent objects.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Drives scene loads and unloads frame by frame and checks at which step each effect shows. Load
// requests are queued and applied by a later harness step, so the tests compare the state before
// and after stepping. Each registered scene builds one root with its own name, which lets
// GameObject::Find tell whether that scene has been built. EnterCounter sits on an object that
// outlives a load and counts how often it is told of a new scene.
struct EnterCounter : Component {
    int entered = 0;
    void OnSceneEntered() override { ++entered; }
};

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before Start, so that InitScene has its builder when it is opened.
        SceneManager::RegisterScene("InitScene", [](Scene) { GameObject::Create("InitRoot"); });
        SceneManager::RegisterScene("Menu", [](Scene) { GameObject::Create("MenuRoot"); });
        SceneManager::RegisterScene("Game", [](Scene) { GameObject::Create("GameRoot"); });
        harness.Start("InitScene");
    }
    engine::testing::Harness harness;
};

TEST_F(ScenesTest, LoadSceneIsAppliedInTheSceneLoadStepNotInTheCall) {
    std::vector<std::pair<std::string, std::string>> changes;
    SceneManager::activeSceneChanged().Add(Delegate<void(Scene, Scene)>::Lambda(
        [&](Scene prev, Scene next) { changes.emplace_back(prev.name(), next.name()); }));
    SceneManager::LoadScene("Menu");
    // The call only queues the load; until the next step the old scene stays active.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "InitScene");
    harness.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(GameObject::Find("InitRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, "InitScene");  // the previous scene keeps its name
    EXPECT_EQ(changes[0].second, "Menu");
}

TEST_F(ScenesTest, AsyncLoadReportsProgressAndHoldsAtNinetyPercent) {
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Game");
    ASSERT_TRUE(op);
    // Holds the load before its last stage: progress stops at 0.9 and the scene's builder does not
    // run, however many frames pass.
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->isDone());
    harness.Step();
    EXPECT_GT(op->progress(), 0.5f);
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
    harness.Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
    int completions = 0;
    // Added before the hold is released, because the next step both builds the scene and reports
    // completion.
    op->completed.Add(Delegate<void(AsyncOperation&)>::Lambda([&](AsyncOperation&) { ++completions; }));
    op->allowSceneActivation = true;
    harness.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
}

// An asynchronous load completes in the frame the ready-to-show check first says so, at most
// kMaxFramesToShow frames after the activation; a plain load never asks it.
TEST_F(ScenesTest, AsyncLoadCompletesOnceTheSceneIsReadyToShow) {
    struct Case {
        const char* what;
        int readyAfter;  // frames after the activation frame (asked first in it); -1: never
        int completesAfter;
    };
    const std::vector<Case> cases = {
        {"ready at the activation", 0, 0},
        {"ready three frames later", 3, 3},
        {"never ready", -1, SceneManager::kMaxFramesToShow},
    };
    for (const Case& c : cases) {
        int asked = 0;
        // Call n answers true once n is above readyAfter. With 3, calls 1 to 3 say no and call 4
        // says yes, three frames after the activation because call 1 falls in that frame. With -1
        // the first test would pass at once, so the second keeps the answer false.
        SceneManager::SetReadyToShowCheck([&] { return ++asked > c.readyAfter && c.readyAfter >= 0; });
        AsyncOperationPtr op = SceneManager::LoadSceneAsync("Game");
        int frame = 0;
        // Waits for the builder's root to appear. The limit of 10 turns a load that never
        // activates into a failed check instead of an endless loop.
        while (!GameObject::Find("GameRoot") && frame < 10) {
            harness.Step();
            ++frame;
        }
        ASSERT_EQ(frame, 3) << c.what;  // two loading stages, then the activation
        int framesSinceActivation = 0;
        // The limit must stay above kMaxFramesToShow, or the case that is never ready would stop
        // here before the load completes by itself.
        while (!op->isDone() && framesSinceActivation < 200) {
            harness.Step();
            ++framesSinceActivation;
        }
        EXPECT_EQ(framesSinceActivation, c.completesAfter) << c.what;
        // The activation frame asks too, hence the + 1: readiness after 0 frames takes 1 call,
        // after 3 frames 4 calls.
        EXPECT_EQ(asked, (c.readyAfter < 0 ? SceneManager::kMaxFramesToShow : c.readyAfter) + 1) << c.what;

        asked = 0;
        // Besides showing that a plain load skips the check, this removes GameRoot, so the next
        // case waits for its own activation and does not find the old root.
        SceneManager::LoadScene("Menu");
        harness.Step();
        EXPECT_NE(GameObject::Find("MenuRoot"), nullptr) << c.what;
        EXPECT_EQ(asked, 0) << c.what;
    }
    // The stored check refers to asked and c, which ended with the loop, so it must not be left in
    // place for a later load.
    SceneManager::SetReadyToShowCheck(nullptr);
}

TEST_F(ScenesTest, RoutineSeesNinetyPercentBeforeTheBuildFrame) {
    struct Loader : Component {
        bool sawHeld = false;
        bool builtWhileWaiting = false;
        void OnBegin() override { StartRoutine(Load()); }
        // Polls the load once a frame, as game code would, and must get to see the held 0.9 before
        // the scene is built.
        Routine Load() {
            AsyncOperationPtr op = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
            while (!op->isDone()) {
                if (op->progress() >= 0.9f) {
                    sawHeld = true;
                    // Overwritten at each look, so it ends up with the answer from the last frame
                    // spent waiting, the one closest to the build.
                    builtWhileWaiting = GameObject::Find("GameRoot") != nullptr;
                }
                // Gives the frame back. Without it the loop would spin inside one frame and the
                // load could not advance.
                co_yield nullptr;
            }
        }
    };
    GameObject& host = GameObject::Create("Host");
    DontDestroyOnLoad(host);
    Loader& loader = host.AddComponent<Loader>();
    harness.Step(6);
    EXPECT_TRUE(loader.sawHeld);
    EXPECT_FALSE(loader.builtWhileWaiting);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(ScenesTest, UnknownScenesGiveNoOperationAndALoggedError) {
    // A failed request gives a null pointer, not an operation that reports an error, so callers
    // must test it before use.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // Game is registered but not loaded, and that alone is enough to get no operation.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Game"), nullptr);  // not loaded
    SceneManager::LoadScene("Nowhere");
    harness.Step();
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "InitScene");
    EXPECT_FALSE(SceneManager::IsInBuild("Nowhere"));
}

TEST_F(ScenesTest, SingleLoadKeepsPersistentObjectsAndResetsTimeScale) {
    GameObject& keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    EnterCounter& counter = keeper.AddComponent<EnterCounter>();
    // Time is frozen to show two things: the load is still applied by the step, and a single load
    // puts the scale back to 1.
    Time::SetTimeScale(0.f);
    SceneManager::LoadScene("Menu");
    harness.Step();
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    // The kept component hears of the new scene once, although it was not created by it.
    EXPECT_EQ(counter.entered, 1);
}

TEST_F(ScenesTest, AdditiveLoadAndUnloadChooseTheNextActiveScene) {
    SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
    harness.Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "InitScene");
    // Unloading the active scene hands that role to the one still loaded before the call returns.
    EXPECT_TRUE(SceneManager::UnloadScene("InitScene"));
    // Out of the loaded list inside the call; its roots go at the frame's teardown.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_FALSE(SceneManager::GetSceneByName("InitScene").IsValid());
    harness.Step();
    EXPECT_EQ(GameObject::Find("InitRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(ScenesTest, RunTimeSceneReceivesObjectsOnceActive) {
    Scene hidden = SceneManager::CreateScene("HiddenInfo");
    EXPECT_TRUE(hidden.isLoaded());
    // New objects go to the active scene, so this has to come before the panel is created.
    EXPECT_TRUE(SceneManager::SetActiveScene(hidden));
    GameObject& panel = GameObject::Create("Panel");
    EXPECT_EQ(panel.scene(), hidden);
    AsyncOperationPtr op = SceneManager::UnloadSceneAsync(hidden);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    harness.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "InitScene");
    // The handle still gives the name after the unload; isLoaded is what tells that the scene is
    // gone.
    EXPECT_EQ(hidden.name(), "HiddenInfo");
    EXPECT_FALSE(hidden.isLoaded());
}

TEST_F(ScenesTest, TimeSinceLevelLoadRestartsWithEachSingleLoad) {
    harness.RunFor(1.f);
    // The bound sits a little under the full second to leave room for frame rounding.
    EXPECT_GT(Time::timeSinceLevelLoad(), 0.9f);
    SceneManager::LoadScene("Game");
    harness.Step();
    // Just the time around the load step may have passed. A clock that ran on through the load
    // would read more than 0.9.
    EXPECT_LT(Time::timeSinceLevelLoad(), 0.05f);
}

}  // namespace
