/*
 * Checks what the decorations do over simulated time by reading component state and positions
 * rather than pixels. DecoratedMapTest builds on the map fixture and registers the decorations
 * before Open, so they are built along with the level map and react to its stored progress.
 * DecorDemoTest opens the demo scene straight away and drives the view switch by tapping its
 * button or by calling it directly. The expected times count from the opening or from the click,
 * so adding a step in between shifts every later check.
 */
#include <algorithm>
#include <string>

#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "map/map_item.hpp"
#include "engine/ui/button.hpp"
#include "map/decor/map_decor_content.hpp"
#include "map/point_on_map.hpp"
#include "tests/map/decor/decor_fixture.hpp"
#include "tests/map/level_map/map_fixture.hpp"
#include "tests/map/pixel_probes.hpp"

namespace decor_test {
namespace {

using namespace Varnok::Map;
using Zorv::Scenes;
using engine::GameObject;

// "GameMap" with its decorations, opened as the map tests open it.
class DecoratedMapTest : public map_test::MapTest {
protected:
    // Registration follows the reset, which removes the decorations builder, and precedes Open,
    // which loads the scene that uses it.
    DecoratedMapTest() {
        ResetDecorStatics();
        GameMap::RegisterMapDecorations();
    }
    ~DecoratedMapTest() override {
        engine::Screen::ResetForTests();
        ResetDecorStatics();
        GameMap::PointOnMap::ResetForTests();
    }
    int Missing() const {
        int n = 0;
        for (const auto& log : h.logs()) {
            // Warnings and errors both count. The first letter is left off "issing" so that
            // "Missing" and "missing" both match.
            n += log.level != engine::LogLevel::Info && (log.text.find("issing") != std::string::npos ||
                                                         log.text.find("no part") != std::string::npos ||
                                                         log.text.find("not found") != std::string::npos);
        }
        return n;
    }
};

TEST_F(DecoratedMapTest, TheDecorationsStandOnBothSidesOfTheMap) {
    Open();
    h.RunFor(4.f);
    for (const char* path : {"GroundDecorations/Radar", "GroundDecorations/Water/WaterWave (4)", "GroundDecorations/Telescope",
                             "GroundDecorations/UfoSmashed", "GroundDecorations/RocketArea", "SpaceDecorations/MapEarth",
                             "SpaceDecorations/Sputnik (2)", "SpaceDecorations/UfoSpace"}) {
        EXPECT_NE(engine::testing::Harness::FindByPath(path), nullptr) << path;
    }
    auto* cars = engine::GameObject::Find("Cars")->GetComponent<MapCarController>();
    EXPECT_EQ(cars->driving.size(), 3u);
    EXPECT_EQ(cars->roads.size(), 3u);
    EXPECT_EQ(Missing(), 0);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

// The first nine levels of the queue are the ground ones, so eight completed must leave the pad
// standing and nine must send it off.
TEST_F(DecoratedMapTest, ThePadDrivesAwayInSevenSecondsOnceTheGroundIsDone) {
    struct Case {
        int completed;
        bool leaves;
    };
    for (const Case c : {Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.completed);
        // Stored stars stay from one case to the next. The cases run upwards, so the second only
        // adds the ninth level; in the reverse order the case of eight would still find nine
        // completed.
        CompleteFirst(c.completed);
        Open();
        GameObject* pad = GameObject::Find("RocketArea");
        const engine::Vector3 start{-5.4f, -1.5f, 0.f};
        const engine::Vector3 target = GameObject::Find("RocketAreaTarget")->transform().position();
        auto* car = GameObject::Find("PadCar")->GetComponent<MapCar>();
        EXPECT_EQ(car->isBusy, c.leaves);
        h.RunFor(6.9f);
        const engine::Vector3 mid = pad->transform().position();
        // At 6.9 s a leaving pad must have moved off its start but not yet reached the target. The
        // next 0.2 s passes the seven-second mark, when it must stand exactly there.
        EXPECT_EQ(mid == start, !c.leaves);
        EXPECT_FALSE(mid == target);
        h.RunFor(0.2f);
        EXPECT_TRUE(pad->transform().position() == (c.leaves ? target : start));
        EXPECT_FALSE(car->isBusy);
        // The car ends free in both cases; only its side tells whether it made the trip.
        EXPECT_EQ(car->side, c.leaves ? MapCar::Side::left_up : MapCar::Side::right_down);
    }
}

TEST_F(DecoratedMapTest, AMapLaunchClearsTheChooserPoint) {
    GameMap::PointOnMap::selectedLevel = 4;  // left over from a chooser visit
    Open();
    TapLevel(Scenes::Minigame6);
    h.RunFor(0.4f);
    EXPECT_EQ(MapProgressController::scenePlayingNow, Scenes::Minigame6);
    // -1 means no chooser point is selected, so the 4 set above must not outlive a launch made
    // from the map.
    EXPECT_EQ(GameMap::PointOnMap::selectedLevel, -1);
}

// "DecorDemo": the view switch between "groundCamPos" and "spaceCamPos".
class DecorDemoTest : public DecorTest {
protected:
    DecorDemoTest() {
        engine::Screen::SetSize(1280, 720);
        // The base constructor has already registered decoration templates; emptying the registry
        // lets RegisterMapDecorations start from a clean one.
        engine::Templates::Clear();
        GameMap::RegisterMapDecorations();
        engine::SceneManager::LoadScene(GameMap::kDecorDemoScene);
        // A few frames let the scene load and its components come up, since Switch() dereferences
        // the instance without a check.
        h.Step(3);
    }
    static MapButtonSwitch& Switch() { return *MapButtonSwitch::instance; }
    // The 160 px button, 130 px from the bottom-right corner of the 1920 x 1080 reference.
    void Click() {
        // The smaller ratio keeps the whole reference canvas on screen. At 1280 x 720 both are
        // 2/3, so the tap lands about 86.7 pixels from the right and bottom edges.
        const float scale = std::min(engine::Screen::width() / 1920.f, engine::Screen::height() / 1080.f);
        h.Tap({engine::Screen::width() - 130.f * scale, 130.f * scale});
    }
    static engine::Vector3 CameraAt() { return engine::Camera::main()->transform().position(); }
};

TEST_F(DecorDemoTest, TheSwitchCoversTheViewMovesTheCameraAndIgnoresClicksMeanwhile) {
    ASSERT_EQ(Switch().curDecorType, DecorType::ground);
    int covers = 0;
    Click();
    // The view type flips at the click itself, while the camera follows later under the clouds.
    // Code that reads curDecorType during the move sees the destination.
    EXPECT_EQ(Switch().curDecorType, DecorType::space);
    EXPECT_FALSE(Switch().button->interactable());
    EXPECT_FALSE(Switch().imageRaw->activeSelf());
    h.RunFor(1.f);
    Click();  // mid-transition: the button takes no clicks
    EXPECT_EQ(Switch().curDecorType, DecorType::space);
    covers += GameObject::Find("Banks") != nullptr;
    EXPECT_EQ(covers, 1);  // the clouds are up
    // One second in, the clouds cover the view and the camera has not moved yet.
    EXPECT_TRUE(CameraAt() == (engine::Vector3{0.f, 0.f, -10.f}));
    h.RunFor(0.9f);  // 1.8 s after the click the camera stands at "spaceCamPos"
    EXPECT_TRUE(CameraAt() == (engine::Vector3{0.f, 20.f, -10.f}));
    EXPECT_FALSE(Switch().button->interactable());
    // This reaches 3.7 s after the first click, when the whole transition is over and the button
    // is usable again.
    h.RunFor(1.8f);
    EXPECT_TRUE(Switch().button->interactable());
    EXPECT_TRUE(Switch().imageRaw->activeSelf());
    EXPECT_EQ(GameObject::Find("Banks"), nullptr);  // the clouds have cleared
    Click();
    EXPECT_EQ(Switch().curDecorType, DecorType::ground);
    h.RunFor(3.6f);
    EXPECT_TRUE(CameraAt() == (engine::Vector3{0.f, 0.f, -10.f}));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

// The group a level hangs under decides which view it belongs to, so one bare level is made under
// each group.
TEST_F(DecorDemoTest, ALevelOfTheGroundGroupHidesTheButtonAndTheCurrentViewChangesNothing) {
    GameObject& level = GameObject::Create("Level", &GameObject::Find("SpaceDecorations")->transform());
    auto& item = level.AddComponent<MapItem>();
    GameObject& groundLevel = GameObject::Create("GroundLevel", &GameObject::Find("GroundDecorations")->transform());
    auto& groundItem = groundLevel.AddComponent<MapItem>();
    // The groups were created before these two levels existed, so without this call the switch
    // could not tell which side either belongs to.
    for (auto& group : Switch().decorations) group->OnCreate();  // the groups collect their levels again
    Switch().SetCamPosOnLoad(groundItem);
    EXPECT_FALSE(Switch().button->gameObject().activeSelf());
    EXPECT_EQ(Switch().curDecorType, DecorType::ground);
    // Longer than a full transition of about 3.6 s, so a move started by mistake would have
    // carried the camera away by now.
    h.RunFor(4.f);
    EXPECT_TRUE(CameraAt() == (engine::Vector3{0.f, 0.f, -10.f}));
    // The ground level hid the button. Showing it again lets the last check prove that a space
    // level leaves it visible.
    Switch().EnableDisableButton(true);
    Switch().SetCamPosOnLoad(item);
    EXPECT_EQ(Switch().curDecorType, DecorType::space);
    EXPECT_TRUE(Switch().button->gameObject().activeSelf());
}

}  // namespace
}  // namespace decor_test
