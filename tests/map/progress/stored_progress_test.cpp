// The stored half of a level's end: stars under the scene the map launched, the best stars of a
// chooser point, the ticket grant of the ticket levels, and reads of damaged or wrongly typed keys.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"
#include "tests/map/progress/progress_fixture.hpp"
#include "tests/support/case_name.hpp"

namespace {

using engine::Prefs;
using GameMap::MapTicketController;
using GameMap::PointOnMap;
using Zorv::Scenes;

// Checks what the end of a level leaves in the preferences and which ticket events it raises. Two
// paths are covered: SetStars stores the latest result under the scene set by SetScenePlayingNow
// and tries to grant a ticket, while PointOnMap::SetLevelDone keeps the best result of the point
// in selectedLevel and opens the next one. The ticket depends on a third record, the last selected
// scene in the preferences. Tests therefore set these records first, then end the level and read
// the keys back.
class StoredProgressTest : public progress_test::ProgressTest {
protected:
    // Each call creates another object, so a test that ends several levels on one panel keeps the
    // reference.
    LevelProgress& Panel() { return engine::GameObject::Create("Panel").AddComponent<LevelProgress>(); }
    std::vector<int> raised;
    // Call it before the change to be observed, since counts raised earlier are not collected.
    void Listen() {
        MapTicketController::OnTicketCountChanged += engine::Delegate<void(int)>::Lambda([this](int n) { raised.push_back(n); });
    }
};

TEST_F(StoredProgressTest, ReplaysOverwriteTheSceneKeyWhileAChooserPointKeepsItsBest) {
    MapProgressController::SetScenePlayingNow(Scenes::Minigame7);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "scenePlayingNow Minigame7"));
    PointOnMap::selectedLevel = 5;
    LevelProgress& panel = Panel();
    // The last value, 2, is neither the best nor the worst of the three, so a 2 under the scene
    // key can only be the latest result, while the point stays at 3.
    for (int stars : {3, 1, 2}) {
        PointOnMap::SetLevelDone(stars);
        panel.SetStars(stars);
    }
    EXPECT_EQ(Prefs::GetInt("Map_Minigame7"), 2);
    // A flag and not a counter: it is 1 after three ends.
    EXPECT_EQ(Prefs::GetInt("Minigame7_completed"), 1);
    EXPECT_EQ(Prefs::GetInt("Map_5"), 3);
    EXPECT_TRUE(Prefs::HasKey("Map_6"));
    // The default of -1 tells a stored 0, an open point without stars, from an absent key.
    EXPECT_EQ(Prefs::GetInt("Map_6", -1), 0);
    EXPECT_EQ(panel.GetStars(), 2);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "<color=blue>Сохраняем звёзды </color>2"));
}

// Nothing calls SetScenePlayingNow here, so the result goes under None although the harness runs
// in Minigame7. With no last selected scene stored, no ticket is granted either.
TEST_F(StoredProgressTest, AGameEndedAfterAFreshStartStoresUnderNone) {
    Panel().SetStars(3);
    EXPECT_EQ(Prefs::GetInt("Map_None"), 3);
    EXPECT_EQ(Prefs::GetInt("None_completed"), 1);
    EXPECT_FALSE(Prefs::HasKey("Map_Minigame7"));
    EXPECT_EQ(MapTicketController::GetTicketsCount(), 0);
}

TEST_F(StoredProgressTest, StarsOutsideOneToThreeAreLoggedAndRecordedClamped) {
    MapProgressController::SetScenePlayingNow(Scenes::Minigame8);
    LevelProgress& panel = Panel();
    struct Case {
        int given, recorded;
    };
    // Values below the range become 1 and values above it 3, so even the worst input records at
    // least one star. The 2 passes unchanged.
    for (Case c : {Case{0, 1}, Case{-4, 1}, Case{4, 3}, Case{INT_MAX, 3}, Case{2, 2}}) {
        h.ClearLogs();
        panel.SetStars(c.given);
        EXPECT_EQ(panel.GetStars(), c.recorded) << c.given;
        EXPECT_EQ(Prefs::GetInt("Map_Minigame8"), c.recorded) << c.given;
        // Compares two truth values: the error has to appear when the value was changed and has to
        // be absent when it was not.
        EXPECT_EQ(h.HasLog(engine::LogLevel::Error, "SetStars(" + std::to_string(c.given) + ") is outside 1-3"),
                  c.given != c.recorded);
    }
}

class FollowOnSceneTest : public progress_test::ProgressTest {
protected:
    // The running scene differs from the one the map launched, which is what the test below relies
    // on.
    FollowOnSceneTest() : ProgressTest("Minigame2Final") {}
};

TEST_F(FollowOnSceneTest, TheLastSceneOfASeriesStoresUnderTheMapsLaunchAndEarnsItsTicket) {
    // The ticket follows this preference and the star key follows SetScenePlayingNow, so both have
    // to name the launch.
    Prefs::SetString(MapTicketController::kLastSelectedScenePref, "Minigame2");
    MapProgressController::SetScenePlayingNow(Scenes::Minigame2);
    engine::GameObject::Create("Panel").AddComponent<LevelProgress>().SetStars(3);
    EXPECT_EQ(Prefs::GetInt("Map_Minigame2"), 3);
    EXPECT_EQ(Prefs::GetInt("Minigame2_completed"), 1);
    EXPECT_FALSE(Prefs::HasKey("Map_Minigame2Final"));
    // Minigame2Final on its own earns nothing, as the grant cases below show, so this ticket can
    // only come from the stored launch.
    EXPECT_EQ(MapTicketController::GetTicketsCount(), 1);
    EXPECT_EQ(Prefs::GetString(MapTicketController::kLastSceneWithTicketPref), "Minigame2");
}

// --- the ticket grant ---

struct GrantCase {
    // Also becomes the test's name, after Sanitised.
    std::string name;
    std::optional<std::string> lastSelected;  // nullopt: the key is absent
    bool storedAsNumber = false;              // the key holds an int instead of a text
    // Tickets for one end of a level; the test ends it twice and expects double.
    int tickets = 0;
    const char* logged = nullptr;             // an error line expected, once
};

class TicketGrantTest : public StoredProgressTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(TicketGrantTest, OneTicketPerEndOfATicketLevelAndNoneOtherwise) {
    const GrantCase& c = GetParam();
    // A case uses at most one of these two lines; with both, the number would overwrite the text.
    if (c.lastSelected) Prefs::SetString(MapTicketController::kLastSelectedScenePref, *c.lastSelected);
    if (c.storedAsNumber) Prefs::SetInt(MapTicketController::kLastSelectedScenePref, 16);
    Listen();
    // Two ends in a row: the grant has no once-only guard, and a damaged key is logged once.
    MapTicketController::TryGiveTicketForLevel(Scenes::Minigame7);
    // The two calls pass different scenes, neither of them a ticket level, yet the grants still
    // come: the stored selection decides and not the argument.
    MapTicketController::TryGiveTicketForLevel(Scenes::None);
    EXPECT_EQ(MapTicketController::GetTicketsCount(), 2 * c.tickets);
    // One event for each ticket granted and none when nothing is granted.
    EXPECT_EQ(raised.size(), static_cast<std::size_t>(2 * c.tickets));
    if (c.tickets > 0) {
        // Reading lastSelected is valid here because each case with tickets stores a text.
        EXPECT_EQ(Prefs::GetString(MapTicketController::kLastSceneWithTicketPref), *c.lastSelected);
    } else {
        EXPECT_FALSE(Prefs::HasKey(MapTicketController::kLastSceneWithTicketPref));
    }
    if (c.logged) {
        // Both calls meet the damaged key, but only one error may result.
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, c.logged));
    } else {
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    }
}

// Each ticket level gives one ticket. The other rows give none, and they differ in whether that is
// logged: an absent key or None is an ordinary state and stays silent, while an unknown name or a
// wrong type counts as damage.
std::vector<GrantCase> GrantCases() {
    std::vector<GrantCase> cases;
    for (const char* level : {"Minigame1_part1", "Minigame1_part2", "Minigame2", "Minigame4_Intro", "Minigame5Intro",
                              "Minigame6", "Minigame11", "Minigame14"}) {
        cases.push_back({level, std::string(level), false, 1});
    }
    cases.push_back({"another_level", std::string("Minigame7"), false, 0});
    // Only the launched scene of a series counts, not the one it ends in.
    cases.push_back({"a_follow_on_scene", std::string("Minigame2Final"), false, 0});
    // Scene names are compared with their case, so minigame6 is not Minigame6.
    cases.push_back({"another_case", std::string("minigame6"), false, 0});
    cases.push_back({"absent", std::nullopt, false, 0});
    cases.push_back({"empty", std::string(""), false, 0});
    cases.push_back({"none", std::string("None"), false, 0});
    cases.push_back({"unknown", std::string("Minigame99"), false, 0, "\"LastSelectedScene\" names no scene"});
    cases.push_back({"wrongly_typed", std::nullopt, true, 0, "\"LastSelectedScene\" does not hold a text"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, TicketGrantTest, ::testing::ValuesIn(GrantCases()),
                         [](const auto& info) { return testnames::Sanitised(info.param.name); });

// The count goes 1, 2, 3 and then stays at 3. What ends the run of tickets is a new launch record,
// not a change of chooser point.
TEST_F(StoredProgressTest, AChooserGameAfterATicketLevelEarnsAgainAndANonTicketLaunchEndsTheRun) {
    LevelProgress& panel = Panel();
    Prefs::SetString(MapTicketController::kLastSelectedScenePref, "Minigame6");  // the map launched a ticket level
    panel.SetStars(1);
    panel.SetStars(3);  // a replay
    EXPECT_EQ(MapTicketController::GetTicketsCount(), 2);
    PointOnMap::selectedLevel = 2;  // then a game from the chooser: the record still names Minigame6
    // This call and the SetStars after it add a single ticket between them.
    PointOnMap::SetLevelDone(2);
    panel.SetStars(2);
    EXPECT_EQ(MapTicketController::GetTicketsCount(), 3);
    Prefs::SetString(MapTicketController::kLastSelectedScenePref, "Minigame9");  // a launch of a non-ticket level
    panel.SetStars(3);
    EXPECT_EQ(MapTicketController::GetTicketsCount(), 3);
}

// --- the ticket count ---

struct CountCase {
    std::string name;
    // Left empty when storedAsFloat is set, so that the float is the only value under the key.
    std::optional<int> stored;  // nullopt: absent
    bool storedAsFloat = false;
    int added = 0;
    // The count expected in the preference, from GetTicketsCount and in the event alike.
    int expected = 0;
    bool logged = false;
};

class TicketCountTest : public StoredProgressTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TicketCountTest, TheCountStaysBetweenZeroAndTheLargestIntAndRaisesTheNewCount) {
    const CountCase& c = GetParam();
    if (c.stored) Prefs::SetInt(MapTicketController::TICKETS_PREF_NAME, *c.stored);
    if (c.storedAsFloat) Prefs::SetFloat(MapTicketController::TICKETS_PREF_NAME, 12.5f);
    Listen();
    MapTicketController::AddTicket(c.added);
    // With a default of 0, a key that was never written would pass in the cases that expect 0; -1
    // makes it fail.
    EXPECT_EQ(Prefs::GetInt(MapTicketController::TICKETS_PREF_NAME, -1), c.expected);
    EXPECT_EQ(MapTicketController::GetTicketsCount(), c.expected);
    // One AddTicket raises one event, and it carries the new count after limiting: -5 on 3 raises
    // 0, not -2 or -5.
    EXPECT_EQ(raised, std::vector<int>{c.expected});
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), c.logged ? 1 : 0);
}

// The sum is limited at both ends: INT_MAX - 2 plus 5 would overflow and stays at INT_MAX, and
// INT_MIN on 5 gives 0. A damaged count is taken as 0 before adding, so -7 plus 1 gives 1 and not
// -6, and a stored 12.5 plus 2 gives 2 and not 14.
INSTANTIATE_TEST_SUITE_P(
    Counts, TicketCountTest,
    ::testing::Values(CountCase{"minus_five_on_three", 3, false, -5, 0}, CountCase{"one_on_absent", std::nullopt, false, 1, 1},
                      CountCase{"ninety_nine_on_two", 2, false, 99, 101},
                      CountCase{"saturates_at_the_top", INT_MAX - 2, false, 5, INT_MAX},
                      CountCase{"smallest_int_on_five", 5, false, INT_MIN, 0},
                      CountCase{"negative_stored", -7, false, 1, 1, true},
                      CountCase{"float_stored", std::nullopt, true, 2, 2, true}),
    [](const auto& info) { return info.param.name; });

// Starts from an absent count, so it also shows that a missing key counts as 0.
TEST_F(StoredProgressTest, AddTicketWithoutACountAddsOne) {
    MapTicketController::AddTicket();
    MapTicketController::AddTicket();
    EXPECT_EQ(MapTicketController::GetTicketsCount(), 2);
}

// --- chooser points ---

TEST_F(StoredProgressTest, SetLevelDoneWithoutAChosenPointStoresAndSavesNothing) {
    // A marker that is set but not saved: if SetLevelDone saved the preferences, the marker would
    // reach the disk with them.
    Prefs::SetInt("Unsaved", 1);
    // -1 is the cleared selection, and 0 and 15 lie just outside the points 1 to 14.
    for (int level : {-1, 0, 15}) {
        PointOnMap::selectedLevel = level;
        PointOnMap::SetLevelDone(3);
        PointOnMap::SetLevelDone(7);  // no point: even bad stars are not looked at
    }
    // Runs to 16, the point that would be opened if 15 were taken for a real one.
    for (int point = 0; point <= 16; ++point) EXPECT_FALSE(Prefs::HasKey(PointOnMap::PointKey(point))) << point;
    EXPECT_FALSE(SavedHasKey("Unsaved"));
}

TEST_F(StoredProgressTest, TheLastPointStoresItsStarsOpensNothingFurtherAndIsSaved) {
    PointOnMap::selectedLevel = PointOnMap::maxLevelOrder;
    PointOnMap::SetLevelDone(2);
    EXPECT_EQ(Prefs::GetInt("Map_14"), 2);
    EXPECT_FALSE(Prefs::HasKey("Map_15"));
    // The test never saves by itself, so the key can be on disk only because SetLevelDone saved
    // it.
    EXPECT_TRUE(SavedHasKey("Map_14"));
}

TEST_F(StoredProgressTest, StarsOutsideOneToThreeForAChosenPointAreRefusedAndNothingIsStored) {
    PointOnMap::selectedLevel = 4;
    // 0 and 4 are the nearest values outside the range. Unlike SetStars, which clamps them, a
    // chosen point throws.
    for (int stars : {0, 4, -1}) {
        try {
            PointOnMap::SetLevelDone(stars);
            // Records the failure without leaving the loop, so the remaining values are still
            // tried.
            ADD_FAILURE() << stars << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Stars can be only 1-3");
        }
    }
    EXPECT_FALSE(Prefs::HasKey("Map_4"));
    // The refusal comes before any write, so the next point is not opened either.
    EXPECT_FALSE(Prefs::HasKey("Map_5"));
    EXPECT_EQ(SavedFile(), "");
}

TEST_F(StoredProgressTest, UnlockingOpensAPointOnceAndRefusesPointsOutsideTheChooser) {
    PointOnMap::UnlockLevel(1);
    EXPECT_EQ(Prefs::GetInt("Map_1", -1), 0);
    // An open point keeps its stars: unlocking writes 0 only where no key exists.
    Prefs::SetInt("Map_3", 2);
    PointOnMap::UnlockLevel(3);
    EXPECT_EQ(Prefs::GetInt("Map_3"), 2);
    for (int level : {0, 15, -1}) {
        try {
            PointOnMap::UnlockLevel(level);
            ADD_FAILURE() << level << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "Cant unlock level " + std::to_string(level));
        }
    }
    PointOnMap::selectedLevel = 9;
    // -1 is one of the values for which SetLevelDone stores nothing, so clearing detaches later
    // results from the chooser.
    PointOnMap::ClearSelectedLevel();
    EXPECT_EQ(PointOnMap::selectedLevel, -1);
}

// --- damaged stars ---

struct StarsReadCase {
    std::string name;
    // Used only when the case sets neither a text nor a float.
    int storedInt = 0;
    const char* storedText = nullptr;  // stored as a text instead
    bool storedAsFloat = false;
    int reads = 0;
    // The part of the error after the quoted key; null means that no error may appear.
    const char* logged = nullptr;
};

class DamagedStarsTest : public StoredProgressTest, public ::testing::WithParamInterface<StarsReadCase> {};

TEST_P(DamagedStarsTest, AStarValueOutOfRangeReadsAsTheNearestAndIsLoggedOnceWithItsKey) {
    const StarsReadCase& c = GetParam();
    const std::string key = MapProgressController::SceneKey(Scenes::Minigame3);
    if (c.storedText) {
        Prefs::SetString(key, c.storedText);
    } else if (c.storedAsFloat) {
        Prefs::SetFloat(key, 2.f);
    } else {
        Prefs::SetInt(key, c.storedInt);
    }
    // Three rounds with two reads each make six reads of one key. A single error is allowed for
    // all six, so both functions have to share the record of what was already logged.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(MapProgressController::GetSceneStars(Scenes::Minigame3), c.reads);
        EXPECT_EQ(MapProgressController::ReadStars(key), c.reads);
    }
    if (c.logged) {
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "\"Map_Minigame3\" " + std::string(c.logged)));
    } else {
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    }
}

// Whole numbers are limited to 0 to 3, so 7 reads as 3 and -2 as 0. A value of another type is not
// converted: the text 3 and the float 2 both read as 0 and are logged.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedStarsTest,
    ::testing::Values(StarsReadCase{"zero", 0, nullptr, false, 0}, StarsReadCase{"three", 3, nullptr, false, 3},
                      StarsReadCase{"seven", 7, nullptr, false, 3, "holds 7 stars; it reads as 3"},
                      StarsReadCase{"huge", INT_MAX, nullptr, false, 3, "holds 2147483647 stars; it reads as 3"},
                      StarsReadCase{"negative", -2, nullptr, false, 0, "holds -2 stars; it reads as 0"},
                      StarsReadCase{"a_text", 0, "3", false, 0, "does not hold a whole number"},
                      StarsReadCase{"a_float", 0, nullptr, true, 0, "does not hold a whole number"}),
    [](const auto& info) { return info.param.name; });

// A level not yet played is an ordinary state, so its missing key causes no error, unlike a
// damaged one.
TEST_F(StoredProgressTest, AnAbsentSceneKeyReadsAsNoStarsSilently) {
    EXPECT_EQ(MapProgressController::GetSceneStars(Scenes::Minigame12), 0);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST_F(StoredProgressTest, ADamagedPointValueNeverBlocksABetterResult) {
    Prefs::SetInt("Map_2", -3);
    PointOnMap::selectedLevel = 2;
    PointOnMap::SetLevelDone(1);
    EXPECT_EQ(Prefs::GetInt("Map_2"), 1);
    // A text cannot be compared with the new stars, so it counts for nothing and the result
    // replaces it with a whole number.
    Prefs::SetString("Map_7", "lots");
    PointOnMap::selectedLevel = 7;
    PointOnMap::SetLevelDone(2);
    EXPECT_EQ(Prefs::GetInt("Map_7"), 2);
}

}  // namespace
