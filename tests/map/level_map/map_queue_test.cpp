// The queue's edges (an empty queue, an empty entry, the early unlock), and the "coming soon"
// stand-ins of the games not built yet.
#include "app_services/scene_loader/go_to_scene_button.hpp"
#include "map/coming_soon_scene.hpp"
#include "map/map_item_play_for_video.hpp"
#include "tests/map/level_map/map_fixture.hpp"

namespace map_test {
namespace {

// Opens the map with its queue changed before the opening runs.
class MapQueueTest : public MapTest {
protected:
    // Edits the live queue in the gap between the map controller being built and its OnBegin. The
    // hadBegin checks on either side prove that the change landed in that gap. A failed ASSERT
    // here returns from this helper only, so the calling test would still run on.
    void OpenWithQueue(const std::function<void(std::vector<engine::Ref<MapItem>>&)>& change) {
        engine::SceneManager::LoadScene(GameMap::kGameMapScene);
        // The queue is read in the first frame's OnBegin; change it right after the build.
        ASSERT_TRUE(h.RunUntil([] { return Map() != nullptr; }, 1.f));
        ASSERT_FALSE(Map()->hadBegin());
        change(Map()->list_MapItemsQueue);
        h.Step();
        ASSERT_TRUE(Map()->hadBegin());
    }
};

TEST_F(MapQueueTest, AnEmptyQueueOnlyLogsAndTheMapOpensWithNothingNext) {
    OpenWithQueue([](auto& queue) { queue.clear(); });
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, MapController::kEmptyQueueError));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "MapItem_PlayForVideo: the map queue has 0 levels"));
    EXPECT_EQ(Map()->nextLevel.get(), nullptr);
    EXPECT_FALSE(Playing("sonarSound", Zorv::StreamGroup::FX));
    h.RunFor(3.2f);
    EXPECT_TRUE(Map()->greeting.empty());
    EXPECT_FALSE(Switcher().isCounting());
}

TEST_F(MapQueueTest, AnEmptyEntryIsLoggedAndLeftOut) {
    // Placed at index 1, the empty entry gets the number the log names, and the first level keeps
    // index 0, so LevelAt(0) is still the next one. The insertion makes the queue one longer than
    // MapLevels(); equal sizes afterwards mean that just this entry was dropped.
    OpenWithQueue([](auto& queue) { queue.insert(queue.begin() + 1, engine::Ref<MapItem>{}); });
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Map queue entry 1 is empty"));
    EXPECT_EQ(Map()->list_MapItemsQueue.size(), GameMap::MapLevels().size());
    EXPECT_TRUE(LevelAt(0).isNext);
    RecordLaunches();
    TapLevel(Scenes::Minigame6);
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame6});
}

TEST_F(MapQueueTest, TheSpaceStationOpensWithTheThirdLevelWhereverItStands) {
    struct Case {
        int completed;
        bool open;
    };
    // The cases sit on both sides of the threshold: with one level done the third is still closed,
    // with two done it opens, and with five done the station stays open.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
        // Progress left by the previous case would add to this one, so it is wiped before
        // CompleteFirst and the map is opened anew.
        engine::Prefs::DeleteAll();
        CompleteFirst(c.completed);
        Open();
        EXPECT_EQ(Level(Scenes::Minigame12).isUnlocked, c.open) << c.completed;
        EXPECT_FALSE(Level(Scenes::Minigame12).isNext);
    }
    // Open early, it launches like any other level.
    RecordLaunches();
    Map()->StartLoadLevel(Level(Scenes::Minigame12));
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame12});
}

TEST_F(MapQueueTest, AShortQueueOpensNothingEarly) {
    // Two entries leave no third level for the early unlock to follow, so the station must stay
    // locked.
    OpenWithQueue([](auto& queue) { queue.resize(2); });
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "MapItem_PlayForVideo: the map queue has 2 levels"));
    EXPECT_FALSE(Level(Scenes::Minigame12).isUnlocked);
}

TEST(ComingSoonTest, EveryGameNotBuiltYetOpensComingSoonAndStoresNothing) {
    // This is a plain TEST without the map fixture, so it resets the statics itself, here and
    // again at its end.
    ResetMapStatics();
    engine::Screen::SetSize(1280, 720);
    Zorv::RegisterGameStartup();
    // A game that has landed keeps its own scene.
    bool ownScene = false;
    engine::SceneManager::RegisterScene("Minigame7", [&ownScene](engine::Scene) { ownScene = true; });
    GameMap::RegisterGameMap();
    engine::testing::Harness h;
    h.Start("InitScene");
    for (Scenes game : GameMap::ComingSoonGames()) {
        const std::string name = Zorv::ToString(game);
        EXPECT_TRUE(engine::SceneManager::IsInBuild(name)) << name;
        // Its own scene builds no crane, so it is skipped here and loaded after the loop.
        if (game == Scenes::Minigame7) continue;
        engine::SceneManager::LoadScene(name);
        h.Step(2);
        ASSERT_NE(engine::GameObject::Find("Crane"), nullptr) << name;
        EXPECT_NE(engine::GameObject::Find("Picture"), nullptr) << name;
        EXPECT_TRUE(Zorv::AudioController::IsSoundPlaying("coming-soon", Zorv::StreamGroup::VOICE)) << name;
        auto* button = engine::GameObject::Find("MapButton")->GetComponent<Zorv::SceneManagement::GoToSceneButton>();
        EXPECT_EQ(button->TargetName(), "GameMap");
    }
    engine::SceneManager::LoadScene("Minigame7");
    h.Step(2);
    EXPECT_TRUE(ownScene);
    for (Scenes game : GameMap::ComingSoonGames()) {
        // The keys themselves are checked, since a stored 0 could pass for a game never played.
        EXPECT_FALSE(engine::Prefs::HasKey(MapProgressController::SceneKey(game)));
        EXPECT_FALSE(engine::Prefs::HasKey(Zorv::ToString(game) + "_completed"));
    }
    EXPECT_FALSE(engine::Prefs::HasKey(GameMap::MapTicketController::TICKETS_PREF_NAME));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    ResetMapStatics();
}

}  // namespace
}  // namespace map_test
