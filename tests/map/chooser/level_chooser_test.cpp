/*
 * Runs the level chooser headless and checks how stored values become locks and stars, how a click
 * picks a level, and how Escape and the picture swap behave. Values that a point has to show are
 * written before Open, because the points set themselves up as the scene comes in.
 * PointOnMap::selectedLevel is static and links the steps: a click sets it, opening the chooser
 * clears it to -1, and SetLevelDone stores its result under it.
 */
#include <gtest/gtest.h>

#include "app_services/scene_loader/scene_loader.hpp"
#include "demos/placeholder_menu.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/ui/image.hpp"
#include "map/chooser/level_chooser_scene.hpp"
#include "map/chooser/map_start.hpp"
#include "map/map_progress_controller.hpp"
#include "map/point_on_map.hpp"
#include "tests/map/progress/progress_fixture.hpp"

namespace progress_test {
namespace {

using GameMap::PointOnMap;

class ChooserTest : public ProgressTest {
protected:
    ChooserTest() : ProgressTest("InitScene") { GameMap::RegisterLevelChooser(); }
    void Open() {
        engine::SceneManager::LoadScene(GameMap::kLevelChooserScene);
        ASSERT_TRUE(h.RunUntil([] { return engine::GameObject::Find("Point (1)") != nullptr; }, 1.f));
        h.Step(2);
    }
    static PointOnMap& Point(int n) {
        return *engine::GameObject::Find("Point (" + std::to_string(n) + ")")->GetComponent<PointOnMap>();
    }
    static int ShownStars(const PointOnMap& p) {
        int n = 0;
        // An empty slot adds nothing, and neither does a star that is itself switched off; the
        // state of its parents is not looked at.
        for (const auto& s : p.stars) n += s && s->activeSelf();
        return n;
    }
};

TEST_F(ChooserTest, PointsSetThemselvesUpFromTheirStoredValues) {
    struct Case {
        int point;
        // No value means the key is never written, which differs from a stored 0: without a key
        // point 2 stays locked, while 0 opens point 3 without stars.
        std::optional<int> stored;
        bool open;
        int stars;
    };
    const Case cases[] = {
        {1, std::nullopt, true, 0},  // point 1 opens by itself
        {2, std::nullopt, false, 0}, {3, 0, true, 0},   {4, 1, true, 1}, {5, 2, true, 2},
        {6, 3, true, 3},             {7, -2, false, 0}, {8, 9, true, 3},
    };
    for (const Case& c : cases) {
        if (c.stored) engine::Prefs::SetInt(PointOnMap::PointKey(c.point), *c.stored);
    }
    Open();
    for (const Case& c : cases) {
        const PointOnMap& p = Point(c.point);
        EXPECT_EQ(p.isOpen(), c.open) << c.point;
        EXPECT_EQ(ShownStars(p), c.stars) << c.point;
        EXPECT_EQ(p.lockedCover->activeSelf(), !c.open) << c.point;
        if (!c.open) {
            EXPECT_FLOAT_EQ(p.GetComponent<engine::Image>()->color.r, PointOnMap::kLockedTint) << c.point;
        }
    }
    // The default of -5 tells a missing key from a stored 0, so this shows that opening the
    // chooser wrote the 0 for point 1.
    EXPECT_EQ(engine::Prefs::GetInt(PointOnMap::PointKey(1), -5), 0);
}

TEST_F(ChooserTest, ThePointJustPlayedRevealsItsStarsAndTheSelectionIsCleared) {
    engine::Prefs::SetInt(PointOnMap::PointKey(1), 2);
    PointOnMap::selectedLevel = 1;
    Open();
    EXPECT_EQ(PointOnMap::selectedLevel, -1);
    h.RunFor(1.5f);
    EXPECT_EQ(ShownStars(Point(1)), 2);
}

TEST_F(ChooserTest, OneClickIsAcceptedAndRecordsItsSceneAsTheSceneBeingPlayed) {
    MapProgressController::SetScenePlayingNow(Zorv::Scenes::Minigame7);
    Open();
    Point(1).OnClick();
    EXPECT_EQ(PointOnMap::selectedLevel, 1);
    EXPECT_EQ(MapProgressController::scenePlayingNow, Point(1).startScene);
    engine::Prefs::SetInt(PointOnMap::PointKey(2), 0);
    Point(2).OnClick();  // a second click before the switch is ignored
    EXPECT_EQ(PointOnMap::selectedLevel, 1);
}

TEST_F(ChooserTest, EscapeLeadsToTheMainMenuAndOtherKeysDoNothing) {
    Zorv::SceneManagement::RegisterPlaceholderScenes("MainMenu");
    Open();
    h.Key(engine::KeyCode::Space);
    h.Step(3);
    EXPECT_FALSE(Zorv::SceneManagement::SceneLoaderBase::GetTransitionHandler());
    h.Key(engine::KeyCode::Escape);
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "MainMenu"; }, 5.f));
}

// Both calls have to count: if the second were dropped, the Earth picture would stay swapped. The
// first check comes 2.25 s after the first call but only 2.15 s after the second, so one swap is
// done and the other still due.
TEST_F(ChooserTest, TwoQuickSwitchesEndWhereTheyBegan) {
    Open();
    auto& pictures = *engine::GameObject::Find("Chooser")->GetComponent<SwitchMap>();
    const engine::Vector3 earth = pictures.EarthMap->position();
    pictures.MapSwitcher();
    h.RunFor(0.1f);
    pictures.MapSwitcher();
    h.RunFor(2.15f);
    EXPECT_FALSE(pictures.EarthMap->position() == earth);  // the first swap has happened
    h.RunFor(0.2f);
    EXPECT_TRUE(pictures.EarthMap->position() == earth);
}

// The scene stays closed, since SetLevelDone works from the static selectedLevel. The default of
// -1 would show a result that was not stored.
TEST_F(ChooserTest, FinishingPointFourteenOpensNothingFurther) {
    PointOnMap::selectedLevel = 14;
    PointOnMap::SetLevelDone(2);
    EXPECT_EQ(engine::Prefs::GetInt(PointOnMap::PointKey(14), -1), 2);
    EXPECT_FALSE(engine::Prefs::HasKey(PointOnMap::PointKey(15)));
}

}  // namespace
}  // namespace progress_test
