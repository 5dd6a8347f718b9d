// Taps on the map: locked and unlocked levels, the launch and its records, one launch per visit,
// taps over the UI, overlapping levels, refused scenes, the play button and the debug unlock key.
#include "engine/input/key_code.hpp"
#include "engine/render/animation/animator.hpp"
#include "framework/scenes/transition_handler.hpp"
#include "tests/map/level_map/map_fixture.hpp"

namespace map_test {
namespace {

using Zorv::SceneManagement::SceneLoaderBase;

// The scene a running transition goes to, or the scene it has already reached.
std::string TransitionTarget() {
    auto handler = SceneLoaderBase::GetTransitionHandler();
    if (handler) return handler->target_scene;
    const std::string current = SceneLoaderBase::GetCurrentSceneName();
    return current == GameMap::kGameMapScene ? "" : current;
}

bool InState(const MapItem& level, const char* state) {
    return level.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// Moves a level so its collider is at `at` from the next fixed step on.
void MoveLevel(MapItem& level, engine::Vector3 at) { level.transform().SetPosition(at); }

TEST_F(MapTest, ALockedLevelOnlySquashesAndAnUnlockedOneLaunchesAfterAPause) {
    Open();
    RecordLaunches();
    TapLevel(Scenes::Minigame1_part1);
    EXPECT_TRUE(InState(Level(Scenes::Minigame1_part1), "Select"));
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(Map()->isSelectDone);

    TapLevel(Scenes::Minigame6);
    EXPECT_TRUE(InState(Level(Scenes::Minigame6), "Select"));
    // At the tap: the launch event, the launch record, no more taps and no auto-start.
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame6});
    EXPECT_EQ(engine::Prefs::GetString(GameMap::MapTicketController::kLastSelectedScenePref), "Minigame6");
    EXPECT_TRUE(Map()->isSelectDone);
    EXPECT_FALSE(Switcher().isCounting());
    EXPECT_EQ(MapProgressController::scenePlayingNow, Scenes::None);
    // 0.3 s later: the scene being played, then the switch with the default fade.
    const int frames = FramesFor(MapController::kLaunchDelay);
    h.Step(frames - 2);
    EXPECT_EQ(MapProgressController::scenePlayingNow, Scenes::None);
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    h.Step(2);
    EXPECT_EQ(MapProgressController::scenePlayingNow, Scenes::Minigame6);
    EXPECT_EQ(TransitionTarget(), "Minigame6");
}

TEST_F(MapTest, OneLaunchPerVisitWhateverAsksForTheNextOne) {
    CompleteFirst(1);
    Open();
    RecordLaunches();
    TapLevel(Scenes::Minigame6);
    // A second tap, the auto-start and the play button in the same 0.3 s change nothing.
    TapLevel(Scenes::Minigame1_part1);
    Map()->StartLoadLevel(Level(Scenes::Minigame1_part1));
    h.Tap(ScreenOf(engine::GameObject::Find("PlayButton")->transform().position()));
    h.RunFor(0.4f);
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame6});
    EXPECT_EQ(engine::Prefs::GetString(GameMap::MapTicketController::kLastSelectedScenePref), "Minigame6");
    EXPECT_EQ(MapProgressController::scenePlayingNow, Scenes::Minigame6);
    EXPECT_EQ(TransitionTarget(), "Minigame6");
}

TEST_F(MapTest, AnAutoStartUnderWayRefusesALaterTap) {
    Open();
    RecordLaunches();
    Switcher().timeToStart = 0.5f;
    Switcher().StartNewLevelWithDelay();
    h.RunUntil([this] { return !launches.empty(); }, 1.f);
    CompleteFirst(1);  // the tap below finds the second level open
    Level(Scenes::Minigame1_part1).SetMeUnlocked();
    TapLevel(Scenes::Minigame1_part1);
    h.RunFor(0.4f);
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame6});
    EXPECT_EQ(MapProgressController::scenePlayingNow, Scenes::Minigame6);
}

TEST_F(MapTest, TapsOverTheUiAreLeftToTheUi) {
    Open();
    RecordLaunches();
    // The first level under the house button: the tap goes to the button, which goes home.
    engine::GameObject* home = engine::GameObject::Find("HomeButton");
    ASSERT_NE(home, nullptr);
    const engine::Vector3 under = Camera().ScreenToWorldPoint({76.f, 720.f - 76.f, 10.f});
    MoveLevel(Level(Scenes::Minigame6), {under.x, under.y, 0.f});
    h.Step(3);
    h.Tap({76.f, 720.f - 76.f});
    h.Step();
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(TransitionTarget(), "MainMenu");
}

TEST_F(MapTest, OfOverlappingLevelsTheFirstOpenOneHitLaunches) {
    Open();
    RecordLaunches();
    // Three levels under one point, hit in creation order: a locked one, then two open ones.
    Level(Scenes::Minigame14).SetMeUnlocked();
    Level(Scenes::Minigame2).SetMeUnlocked();
    const engine::Vector3 at = Level(Scenes::Minigame1_part1).transform().position();
    MoveLevel(Level(Scenes::Minigame14), at + engine::Vector3{0.3f, 0.f, 0.f});
    MoveLevel(Level(Scenes::Minigame2), at + engine::Vector3{-0.3f, 0.f, 0.f});
    h.Step(3);
    TapWorld(at);
    // The locked one squashes and is passed over, the first open one launches, the last is not reached.
    EXPECT_TRUE(InState(Level(Scenes::Minigame1_part1), "Select"));
    EXPECT_TRUE(InState(Level(Scenes::Minigame14), "Select"));
    EXPECT_FALSE(InState(Level(Scenes::Minigame2), "Select"));
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame14});
}

TEST_F(MapTest, ALevelWithoutAPlayableSceneIsRefusedAndTheMapGoesOn) {
    Open();
    RecordLaunches();
    for (Scenes broken : {Scenes::None, Scenes::Minigame3}) {  // none, and a scene the build lacks
        h.ClearLogs();
        Level(Scenes::Minigame6).curScene = broken;
        TapLevel(Scenes::Minigame6);
        EXPECT_TRUE(launches.empty());
        EXPECT_FALSE(Map()->isSelectDone);
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "has no scene to launch"));
    }
    Level(Scenes::Minigame6).curScene = Scenes::Minigame6;
    TapLevel(Scenes::Minigame6);
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame6});
}

TEST_F(MapTest, ThePlayButtonLaunchesTheNextLevel) {
    CompleteFirst(2);
    Open();
    RecordLaunches();
    h.Tap(ScreenOf(engine::GameObject::Find("PlayButton")->transform().position()));
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame14});
}

TEST_F(MapTest, TheUnlockKeyWorksOnlyInDebugBuilds) {
    for (bool debug : {false, true}) {
        engine::Application::SetDebugBuildForTests(debug);
        Open();
        h.Key(engine::KeyCode::W);
        h.Step();
        int open = 0;
        for (int i = 0; i < static_cast<int>(GameMap::MapLevels().size()); ++i) open += LevelAt(i).isUnlocked ? 1 : 0;
        EXPECT_EQ(open, debug ? 14 : 1) << debug;
        EXPECT_EQ(h.HasLog(engine::LogLevel::Info, "KeyCode.W UNLOCK"), debug);
        if (debug) {
            // Nothing was stored, and the opening's greeting runs again.
            EXPECT_FALSE(engine::Prefs::HasKey(MapProgressController::SceneKey(Scenes::Minigame9)));
            EXPECT_FALSE(LevelAt(0).isNext);
        }
    }
}

}  // namespace
}  // namespace map_test

namespace map_test {
namespace {

TEST_F(MapTest, TheBackKeyLeadsToTheMainMenu) {
    Open();
    h.Key(engine::KeyCode::Escape);
    h.Step();
    EXPECT_EQ(TransitionTarget(), "MainMenu");
}

TEST_F(MapTest, StarsAreNeverShownPastTheStarsALevelHas) {
    StoreStars(Scenes::Minigame6, 3);
    Open();
    MapItem& level = Level(Scenes::Minigame6);
    ASSERT_EQ(level.list_stars.size(), 3u);
    level.list_stars.resize(1);  // a level drawn with a single star
    h.ClearLogs();
    level.ShowStarsImmediate(3);
    level.StartRoutine(level.ShowStarsOpen(3));
    h.RunFor(1.f);
    EXPECT_EQ(ActiveStars(level), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "has 1 stars to show, not 3"));
}

}  // namespace
}  // namespace map_test
