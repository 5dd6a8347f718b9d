// The map's opening: which level is next, the sonar, the stars revealed once, the greeting, the
// camera's ground view, the rocket game's stored flag, and damaged progress.
#include <set>

#include "tests/map/level_map/map_fixture.hpp"
#include "toolkit/saves/prefs_manager.hpp"

namespace map_test {
namespace {

struct ScanCase {
    const char* name;
    std::vector<int> completed;  // queue indexes with stored stars
    int next;                    // queue index of the next level, -1 for none
    float sonar;                 // its volume, 0 for no sonar
    int revealed;                // the level whose stars are revealed with animation, -1 for none
    std::set<std::string> greetings;
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class MapScanTest : public MapTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(MapScanTest, MarksTheNextLevelPlaysTheSonarRevealsAndGreets) {
    const ScanCase& c = GetParam();
    for (int i : c.completed) StoreStars(GameMap::MapLevels()[static_cast<std::size_t>(i)].scene, 2);
    Open();
    const int levels = static_cast<int>(GameMap::MapLevels().size());
    for (int i = 0; i < levels; ++i) {
        MapItem& level = LevelAt(i);
        const bool done = std::find(c.completed.begin(), c.completed.end(), i) != c.completed.end();
        EXPECT_EQ(level.isNext, i == c.next) << i;
        // The space station opens early, together with the third level.
        const bool early = i == 11 && LevelAt(2).isUnlocked;
        EXPECT_EQ(level.isUnlocked, done || i == c.next || early) << i;
        EXPECT_EQ(level.isCompleted, done) << i;
        // Completed levels show their stars at once; the one revealed pops them in one by one.
        if (i == c.revealed) {
            EXPECT_LT(ActiveStars(level), 2);
        } else {
            EXPECT_EQ(ActiveStars(level), done ? 2 : 0) << i;
        }
    }
    EXPECT_EQ(Playing("sonarSound", Zorv::StreamGroup::FX), c.sonar > 0.f);
    if (c.sonar > 0.f) EXPECT_FLOAT_EQ(VolumeOf("sonarSound", Zorv::StreamGroup::FX), c.sonar);
    EXPECT_EQ(Switcher().nextLevelButton.get(), c.next >= 0 ? &LevelAt(c.next) : nullptr);
    if (c.revealed >= 0) {
        MapItem& level = LevelAt(c.revealed);
        EXPECT_EQ(engine::Prefs::GetInt(level.StarsShownKey()), 1);
        h.RunFor(1.2f);  // a star every 0.5 s
        EXPECT_EQ(ActiveStars(level), 2);
    }
    // The greeting comes 2.5 s after the opening, not before.
    EXPECT_TRUE(Map()->greeting.empty());
    h.RunUntil([] { return !Map()->greeting.empty(); }, 3.f);
    EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 2.5f, 2.f * kFrame);
    if (c.greetings.empty()) {
        EXPECT_TRUE(Map()->greeting.empty());
    } else {
        EXPECT_TRUE(c.greetings.count(Map()->greeting)) << Map()->greeting;
        EXPECT_TRUE(Playing(Map()->greeting, Zorv::StreamGroup::VOICE)) << Map()->greeting;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Openings, MapScanTest,
    ::testing::Values(ScanCase{"FreshInstall", {}, 0, 0.1f, -1, {"bm-3"}},
                      ScanCase{"FirstDone", {0}, 1, 0.5f, 0, {"bm-6", "bm-7", "bm-8"}},
                      ScanCase{"ThreeDone", {0, 1, 2}, 3, 0.5f, 2, {"bm-6", "bm-7", "bm-8"}},
                      ScanCase{"AGapInTheQueue", {0, 1, 3}, 2, 0.5f, 1, {"bm-6", "bm-7", "bm-8"}},
                      ScanCase{"FirstSpaceLevelNext", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 9, 0.5f, 8, {"bm-6", "bm-7", "bm-8"}},
                      ScanCase{"EverythingDone", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, -1, 0.f, -1,
                               {"bm-3", "bm-4", "bm-5"}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST_F(MapTest, StarsAreRevealedWithAnimationOnceAndShownAtOnceAfterwards) {
    CompleteFirst(3, 3);
    Open();
    MapItem& third = LevelAt(2);
    EXPECT_EQ(ActiveStars(third), 1);  // the first star pops in at the end of the first frame
    h.Step();
    EXPECT_GT(third.list_stars[0]->localScale().x, 1.5f);  // shrinking from 3 to its resting size
    h.RunFor(0.5f);
    EXPECT_EQ(ActiveStars(third), 2);
    h.RunFor(1.2f);
    EXPECT_EQ(ActiveStars(third), 3);
    // The next opening shows them at once; a worse replay does not reveal again either.
    StoreStars(third.curScene, 1);
    Open();
    EXPECT_EQ(ActiveStars(LevelAt(2)), 1);
}

TEST_F(MapTest, EveryOpeningClearsTheRocketGamesStoredFlag) {
    for (int opening = 0; opening < 3; ++opening) {
        PrefsManager::SetIntPrefs(PrefsManager::Prefs::Minigame6Save, 1);
        Open();
        EXPECT_EQ(PrefsManager::GetIntPrefs(PrefsManager::Prefs::Minigame6Save), 0) << opening;
    }
}

TEST_F(MapTest, TheCameraSettlesOnTheGroundViewOnlyWhileGroundLevelsRemain) {
    struct Case {
        int completed;
        engine::Vector3 end;
    };
    for (const Case& c : {Case{0, GameMap::kGroundView}, Case{8, GameMap::kGroundView}, Case{9, {0.f, 0.8f, -10.f}}}) {
        engine::Prefs::DeleteAll();
        CompleteFirst(c.completed);
        Open();
        EXPECT_EQ(Map()->IsGroundLevelsComplete(), c.completed == 9);
        h.RunFor(1.55f);
        const engine::Vector3 at = Camera().transform().position();
        EXPECT_NEAR(at.x, c.end.x, 1e-3f) << c.completed;
        EXPECT_NEAR(at.y, c.end.y, 1e-3f) << c.completed;
        EXPECT_FLOAT_EQ(Camera().orthographicSize(), 5.f);
    }
}

TEST_F(MapTest, DamagedProgressKeysAreLoggedAndTheMapStaysUsable) {
    engine::Prefs::SetString(MapProgressController::SceneKey(Scenes::Minigame6), "three");
    engine::Prefs::SetInt(MapProgressController::SceneKey(Scenes::Minigame1_part1), 9);
    engine::Prefs::SetString("Level_Minigame1_part1_starsShown", "yes");
    engine::Prefs::SetString(GameMap::MapTicketController::TICKETS_PREF_NAME, "lots");
    Open();
    // A text where the stars belong reads as no stars; 9 reads as the most a level has.
    EXPECT_FALSE(Level(Scenes::Minigame6).isCompleted);
    EXPECT_TRUE(Level(Scenes::Minigame6).isNext);
    EXPECT_TRUE(Level(Scenes::Minigame1_part1).isCompleted);
    EXPECT_EQ(ActiveStars(Level(Scenes::Minigame1_part1)), 3);
    EXPECT_EQ(Counter().textTicketCounter->text, "0");
    EXPECT_GE(h.CountLogs(engine::LogLevel::Error), 3);
    RecordLaunches();
    TapLevel(Scenes::Minigame6);
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame6});
}

}  // namespace
}  // namespace map_test
