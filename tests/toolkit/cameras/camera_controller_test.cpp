// The camera controller: lerp and constant-speed moves and zooms, the edge-triggered move and zoom
// events, follow mode with its offset, a followed object that dies, the planet-search event, and
// the names and objects that are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/cameras/camera_controller.hpp"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
using Type = CameraController::CameraMovementType;
using nMiniGame4_Orbits::MiniGame4_Orbits;

// Runs one CameraController on a main camera in a stepped scene and checks where the camera goes
// and in which frame its events fire. SetUp builds the camera at (10, 0, -10) with size 5, hooks a
// recorder to the four static events and takes the current frame as zero. A test then sets targets
// and speeds, allows moves and steps the harness, after which it reads the position, the size and
// the recorded list. The events are static and the recorders capture the fixture, so TearDown must
// clear them before the fixture dies.
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Start("Scene");
        cameraObject = &GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetPosition({10.f, 0.f, -10.f});
        camera = &cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5.f);
        controller = &cameraObject->AddComponent<CameraController>();
        for (auto* event : Events()) {
            // The name is chosen by comparing addresses, so a fifth entry in Events() would be
            // recorded as "scale finished" unless it gets its own branch here.
            const std::string name = event == &CameraController::OnMoveStarted    ? "move started"
                                     : event == &CameraController::OnMoveFinished ? "move finished"
                                     : event == &CameraController::OnScaleStarted ? "scale started"
                                                                                   : "scale finished";
            *event += CameraController::DelAction::Lambda([this, name] { events.push_back({name, Frame()}); });
        }
        // Taken last, so the first Step() of a test is frame 1 in the records.
        start = engine::Time::frameCount();
    }
    void TearDown() override {
        for (auto* event : Events()) event->Clear();
        MiniGame4_Orbits::OnSearchNextPlanet.Clear();
    }
    // SetUp and TearDown share this list, so an event added here is both recorded and cleared.
    static std::vector<engine::Event<>*> Events() {
        return {&CameraController::OnMoveStarted, &CameraController::OnMoveFinished, &CameraController::OnScaleStarted,
                &CameraController::OnScaleFinished};
    }
    // Frames since the end of SetUp. The expected frame numbers in the tests count from there, not
    // from the start of the process.
    int Frame() const { return engine::Time::frameCount() - start; }
    Vector3 At() const { return cameraObject->transform().position(); }

    // Equality covers both the name and the frame, so comparing whole lists also checks order and
    // timing.
    struct Record {
        std::string event;
        int frame;
        bool operator==(const Record&) const = default;
    };
    // GoogleTest finds this by argument-dependent lookup and prints a failed comparison as "move
    // finished@275" instead of raw bytes.
    friend void PrintTo(const Record& r, std::ostream* out) { *out << r.event << "@" << r.frame; }

    engine::testing::Harness h;
    GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
    std::vector<Record> events;
    int start = 0;
};

TEST_F(CameraControllerTest, CreationTakesTheCameraAndItsSize) {
    EXPECT_EQ(CameraController::instance.get(), controller);
    EXPECT_EQ(controller->curCamera.get(), camera);
    EXPECT_FLOAT_EQ(controller->targetScale, 5.f);
    // No scale-parameter component sits on this camera, so the controller has none to take.
    EXPECT_FALSE(controller->camParam);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "CameraController"));
    // Nothing moves until allowed.
    h.Step(10);
    // AllowMove has not been called, so ten frames leave the camera where SetUp put it.
    EXPECT_EQ(At(), Vector3(10.f, 0.f, -10.f));
    EXPECT_TRUE(events.empty());
}

TEST_F(CameraControllerTest, ALerpClosesAFractionOfTheGapEachFrameWithEdgeTriggeredEvents) {
    CameraController& chained = controller->SetTarget(0.f, 0.f).SetScale(3.f).AllowMove(true);
    // The setters return the controller itself, which is what lets the other tests chain them.
    EXPECT_EQ(&chained, controller);
    h.Step();
    // One frame at the default speed closes 1/60 of the gap: x goes from 10 to 9.8333, and the
    // size from 5 to 4.9667.
    EXPECT_NEAR(At().x, 10.f * 59.f / 60.f, 1e-4f);
    EXPECT_NEAR(camera->orthographicSize(), 3.f + 2.f * 59.f / 60.f, 1e-4f);
    EXPECT_TRUE(controller->IsCameraInMoveNow());
    EXPECT_TRUE(controller->IsCameraInScaleNow());
    // The limit of 10 s is about 600 frames, well beyond the 275 that the slower of the two
    // motions needs.
    ASSERT_TRUE(h.RunUntil([&] { return events.size() == 4; }, 10.f));
    // |size - 3| = 2 (59/60)^n falls to 0.1 or less at n = 179; the distance 10 (59/60)^n below 0.1 at 275.
    EXPECT_EQ(events, (std::vector<Record>{{"move started", 1}, {"scale started", 1}, {"scale finished", 179},
                                           {"move finished", 275}}));
    EXPECT_GT(At().x, 0.f);  // never lands exactly
    h.Step(30);
    EXPECT_EQ(events.size(), 4u);  // settled: no more events
}

TEST_F(CameraControllerTest, TowardsCoversAFixedDistanceAndStopsExactlyOnTheTarget) {
    cameraObject->transform().SetPosition({1.f, 0.f, -10.f});
    controller->SetCameraMovementType(Type::towards).SetSpeedMove(2.f).SetTarget(Vector2(0.f, 0.f)).AllowMove(true);
    // At 2 units per second a frame covers 1/30 unit, so after 29 frames 1/30 of the starting
    // distance of 1 is still left and the 30th frame closes it.
    h.Step(29);
    EXPECT_GT(At().x, 0.f);
    h.Step();
    EXPECT_EQ(At(), Vector3(0.f, 0.f, -10.f));  // 0.5 s at 2 units per second
    EXPECT_EQ(events.front(), (Record{"move started", 1}));
    // No zoom events appear, because the target size still equals the camera's own size of 5.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back().event, "move finished");
    EXPECT_EQ(events.back().frame, 27);  // 1 - 27/30: the gap lands on 0.1 less a float rounding
}

// A pause must neither end the move nor announce it again on resuming, so the whole run records
// one start and one finish.
TEST_F(CameraControllerTest, DisallowingFreezesTheCameraAndItsStatesUntilMovesResume) {
    controller->SetTarget(0.f, 0.f).AllowMove(true);
    h.Step(20);
    const Vector3 frozen = At();
    controller->AllowMove(false);
    h.Step(120);
    EXPECT_EQ(At(), frozen);
    // The state is held as it was during the freeze; a camera that merely stands still does not
    // count as finished.
    EXPECT_TRUE(controller->IsCameraInMoveNow());
    EXPECT_EQ(events, (std::vector<Record>{{"move started", 1}}));
    controller->AllowMove(true);
    // Twenty of the 275 moving frames are used up before the freeze, so 255 remain after it, which
    // fits in the 10 s limit.
    ASSERT_TRUE(h.RunUntil([&] { return events.size() == 2; }, 10.f));
    EXPECT_EQ(events.back().event, "move finished");
    EXPECT_EQ(events.back().frame, 275 + 120);  // the frozen frames do not count
}

TEST_F(CameraControllerTest, FollowingKeepsTheOffsetButMeasuresTheMoveToTheObjectItself) {
    GameObject& rocket = GameObject::Create("Rocket");
    rocket.transform().SetPosition({3.f, 1.f, 0.f});
    // Speed 10 makes the lerp close 1/6 of the gap per frame, so 3 s are ample to settle within
    // the 1e-3 tolerance.
    controller->SetFollow(&rocket.transform(), Vector2(0.f, 2.f)).SetSpeedMove(10.f).AllowMove(true);
    h.RunFor(3.f);
    // The camera aims at the rocket plus the offset, (3, 1) + (0, 2) = (3, 3), and keeps its own
    // z.
    EXPECT_NEAR(At().x, 3.f, 1e-3f);
    EXPECT_NEAR(At().y, 3.f, 1e-3f);
    EXPECT_EQ(At().z, -10.f);
    EXPECT_TRUE(controller->IsCameraInMoveNow());  // 2 units from the rocket itself
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Need Folow"));
    // The target point is ignored while following; StopFollow takes the object's own position.
    controller->SetTarget(-5.f, -5.f);
    // Had the new point counted, ten frames at this speed would have pulled y far below 3.
    h.Step(10);
    EXPECT_NEAR(At().y, 3.f, 1e-3f);
    controller->StopFollow();
    EXPECT_FALSE(controller->needFollow);
    // The stored target is the rocket's position without the offset, and it also replaces the (-5,
    // -5) set while following.
    EXPECT_EQ(controller->posTarget, Vector2(3.f, 1.f));
    h.RunFor(3.f);
    // The camera now drops from y = 3 to y = 1. With the offset gone the distance can fall below
    // 0.1, so the move ends at last.
    EXPECT_NEAR(At().y, 1.f, 1e-3f);
    EXPECT_FALSE(controller->IsCameraInMoveNow());
}

TEST_F(CameraControllerTest, ASecondFollowSwitchesAtOnceAndResetsTheOffset) {
    GameObject& first = GameObject::Create("First");
    GameObject& second = GameObject::Create("Second");
    second.transform().SetPosition({-4.f, 0.f, 0.f});
    // At 1000 units per second one frame covers up to 16.7 units, more than the distances here, so
    // a single step lands exactly on the target.
    controller->SetCameraMovementType(Type::towards).SetSpeedMove(1000.f).AllowMove(true);
    controller->SetFollow(&first.transform(), 1.5f);
    h.Step();
    // A single number as the offset raises the aim point on y only: the first object at the origin
    // gives (0, 1.5).
    EXPECT_EQ(At(), Vector3(0.f, 1.5f, -10.f));
    controller->SetFollow(&second.transform());
    // The 1.5 of the first follow must not carry over, or the camera would stop at (-4, 1.5)
    // instead of (-4, 0).
    EXPECT_EQ(controller->deltaFollow, Vector2(0.f, 0.f));
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "started searching Second"));
    h.Step();
    EXPECT_EQ(At(), Vector3(-4.f, 0.f, -10.f));
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "DONT Need Folow"));
    // By name: the offset is reset, the object followed.
    controller->SetDelta({0.f, 3.f});
    controller->SetFollow(std::string_view("First"));
    EXPECT_EQ(controller->deltaFollow, Vector2(0.f, 0.f));
    // The name is resolved during the call, so the followed object is known without stepping a
    // frame.
    EXPECT_EQ(controller->trFollowFarget.get(), &first.transform());
}

TEST_F(CameraControllerTest, AFollowedObjectThatDiesFreezesTheCameraAndStopFollowChangesNothing) {
    GameObject& rocket = GameObject::Create("Rocket");
    controller->SetFollow(&rocket.transform()).SetScale(3.f).AllowMove(true);
    h.Step(10);
    // These two starts are the baseline: while the camera is frozen the count must stay at 2.
    ASSERT_EQ(events.size(), 2u);  // move and scale started
    engine::Destroy(rocket);
    h.Step();  // torn down at the end of this frame, after the camera's late step
    // The camera still moves during the frame in which the rocket is torn down, so the frozen
    // values are read after that step, not before it.
    const Vector3 frozenAt = At();
    const float frozenSize = camera->orthographicSize();
    h.Step(60);
    EXPECT_EQ(At(), frozenAt);
    EXPECT_EQ(camera->orthographicSize(), frozenSize);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(controller->IsCameraInMoveNow());
    // After eleven zooming frames the size is about 4.66, still 1.66 from the target of 3 and so
    // beyond the 0.1 limit.
    EXPECT_TRUE(controller->IsCameraInScaleNow());  // evaluated against the unchanged size
    // The zoom state is still measured: a target size at the frozen one ends it.
    controller->SetScale(frozenSize);
    h.Step();
    // Frame 72 is 10 + 1 + 60 + 1 steps. The event fires although the size itself does not change
    // in this frame.
    EXPECT_EQ(events.back(), (Record{"scale finished", 72}));

    // Clearing first ensures that the error found next comes from StopFollow.
    h.ClearLogs();
    controller->StopFollow();
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "CameraController: StopFollow has no live object to stop following"));
    // Without a live object there is no position to take over, so the controller stays in follow
    // mode and the target point keeps its old value.
    EXPECT_TRUE(controller->needFollow);
    EXPECT_EQ(controller->posTarget, Vector2(0.f, 0.f));
    // A live object ends the freeze.
    GameObject& other = GameObject::Create("Other");
    controller->SetFollow(&other.transform());
    h.Step();
    // Moves were never disallowed, so a new live object is enough to set the camera going again.
    EXPECT_NE(At(), frozenAt);
}

TEST_F(CameraControllerTest, TheNextPlanetIsFollowedWithTheSearchZoomEvenWhenMovesWereOff) {
    cameraObject->SetActive(false);  // only the planet-search camera hears the event
    // The controller of a camera with parameters takes them at creation.
    GameObject& searchCamera = GameObject::Create("Planet Camera");
    // The object stays inactive while its parts are added, so the parameters are already there
    // when activation lets the controller look for them.
    searchCamera.SetActive(false);
    searchCamera.AddComponent<engine::Camera>();
    searchCamera.AddComponent<nMiniGame4_Orbits::MiniGame4_CamScaleParams>().search = 2.5f;
    auto& search = searchCamera.AddComponent<CameraController>();
    searchCamera.SetActive(true);
    ASSERT_TRUE(search.camParam);
    // Moves start out disallowed here, which shows that it is the event that allows them.
    EXPECT_FALSE(search.moveAllowed);

    MiniGame4_Orbits::PlanetList planets;
    for (const char* name : {"Mars", "Venus", "Saturn"}) {
        GameObject& planet = GameObject::Create(name);
        // The list's size before each push serves as the index, which puts the planets at x = 2, 6
        // and 10.
        planet.transform().SetPosition({static_cast<float>(planets.size()) * 4.f + 2.f, 1.f, 0.f});
        planets.push_back(&planet.AddComponent<nMiniGame4_Orbits::MiniGame4_Planet>());
    }
    // One call allows moves, follows the first planet in the list, sets both speeds and takes the
    // zoom from the parameter component.
    MiniGame4_Orbits::OnSearchNextPlanet.Invoke(planets);
    EXPECT_TRUE(search.moveAllowed);
    EXPECT_TRUE(search.needFollow);
    EXPECT_EQ(search.trFollowFarget.get(), &planets[0]->transform());
    EXPECT_FLOAT_EQ(search.speedMove, 2.f);
    EXPECT_FLOAT_EQ(search.speedScale, 1.f);
    EXPECT_FLOAT_EQ(search.targetScale, 2.5f);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "started searching Mars"));
    // An inactive controller does not hear the event.
    planets.erase(planets.begin());
    searchCamera.SetActive(false);
    MiniGame4_Orbits::OnSearchNextPlanet.Invoke(planets);
    // Venus now heads the list, so still holding Mars proves that the inactive controller missed
    // the call.
    EXPECT_EQ(search.trFollowFarget->gameObject().name, "Mars");
    searchCamera.SetActive(true);
    MiniGame4_Orbits::OnSearchNextPlanet.Invoke(planets);
    // Activating the object again is enough to make the controller hear the event once more.
    EXPECT_EQ(search.trFollowFarget->gameObject().name, "Venus");
}

TEST_F(CameraControllerTest, MissingTargetsAndBadSizesAreLoggedAndChangeNothing) {
    GameObject& pad = GameObject::Create("Pad");
    pad.transform().SetPosition({2.f, 3.f, 0.f});
    controller->SetTarget(std::string_view("Pad"));
    EXPECT_EQ(controller->posTarget, Vector2(2.f, 3.f));
    controller->SetTarget(&pad.transform(), 1.f);
    // The number is added to y only: (2, 3) becomes (2, 4). The cases below must leave this target
    // untouched.
    EXPECT_EQ(controller->posTarget, Vector2(2.f, 4.f));
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"target name", [&] { controller->SetTarget(std::string_view("Nowhere")); }, "НЕ НАЙДЕНА ЦЕЛЬ: Nowhere"},
        {"target object", [&] { controller->SetTarget(nullptr); }, "SetTarget was given no object"},
        {"follow name", [&] { controller->SetFollow(std::string_view("Nowhere")); }, "Не НАЙДЕНА ТОЧКА ЗА КОТОРОЙ СЛЕДИТЬ"},
        {"follow object", [&] { controller->SetFollow(nullptr, Vector2(1.f, 1.f)); }, "SetFollow was given no object"},
        {"zero size", [&] { controller->SetScale(0.f); }, "the size 0.000000 is no camera size"},
        {"stop without following", [&] { controller->StopFollow(); }, "StopFollow has no live object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied for each case, so an earlier error cannot satisfy the check.
        h.ClearLogs();
        c.call();
        EXPECT_TRUE(h.HasLog(LogLevel::Error, c.log));
        // These checks are the same for each case: a refused call leaves the target point, the
        // follow state and the target size as they were.
        EXPECT_EQ(controller->posTarget, Vector2(2.f, 4.f));
        EXPECT_FALSE(controller->needFollow);
        EXPECT_FALSE(controller->trFollowFarget);
        EXPECT_FLOAT_EQ(controller->targetScale, 5.f);
    }
    // Zero speeds hold the camera where it is, as set, until replaced.
    controller->SetSpeedMove(0.f).SetSpeedScale(0.f).SetScale(2.f).AllowMove(true);
    h.Step(30);
    EXPECT_EQ(At(), Vector3(10.f, 0.f, -10.f));
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.f);
    // The target at (2, 4) is still far away, so the move counts as running although the speed of
    // zero never brings the camera closer.
    EXPECT_TRUE(controller->IsCameraInMoveNow());
}

}  // namespace
