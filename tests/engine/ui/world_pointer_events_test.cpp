// The event system's pointer and drag events on world objects with colliders: they follow the same
// routing as UI events, only where no UI covers the pointer, and only while an EventSystem runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/world_pointer_events.hpp"

namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector2;
using engine::Vector3;

// Simulated presses, moves and taps go in as screen pixels, and the tests check which handler
// calls come out, in what order and with what raycast data. Recorder components append each call
// to one log shared by the whole process, and the assertions read that log back. The fixture sets
// up the screen and camera, and each test adds its own colliders and, where wanted, an event
// system. Each test then steps a frame before sending input, so the new objects have had a frame
// to run.
struct Heard {
    std::string event;
    std::string object;          // the recorder's object
    std::string raycastObject;   // pointerCurrentRaycast.gameObject, "" when none
    Vector3 worldPoint;          // pointerCurrentRaycast.worldPosition
};

// The log is a function-local static, so entries outlive a test. The fixture constructor clears
// it, and a test that checks a second gesture on its own must clear it again.
std::vector<Heard>& Log() {
    static std::vector<Heard> log;
    return log;
}

// Keeps the names in arrival order, so one comparison checks both which events came and their
// sequence.
std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const Heard& h : Log()) out.push_back(h.event);
    return out;
}

struct Recorder : engine::Component,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler,
                  engine::IPointerClickHandler,
                  engine::IBeginDragHandler,
                  engine::IDragHandler,
                  engine::IEndDragHandler {
    void Note(const char* event, const PointerEventData& e) {
        // The hit object is null while the pointer is over nothing, as when a drag has left its
        // crate, and is then logged as "". It can also differ from this component's own object
        // when the collider sits on a child.
        GameObject* hit = e.pointerCurrentRaycast.gameObject;
        Log().push_back({event, gameObject().name, hit ? hit->name : "", e.pointerCurrentRaycast.worldPosition});
    }
    void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
};

// Counts on its own instead of writing to Log(), so a log entry in its test can come only from the
// other object.
struct DestroyOnDown : engine::Component, engine::IPointerDownHandler, engine::IDragHandler, engine::IPointerUpHandler {
    int drags = 0;
    int ups = 0;
    void OnPointerDown(PointerEventData&) override { engine::Destroy(gameObject()); }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

// 1280 x 720 screen, main camera of size 5 at the origin: 72 px per world unit, the world origin at
// pixel (640, 360).
class WorldPointerEventsTest : public ::testing::Test {
protected:
    WorldPointerEventsTest() {
        // Entries left by an earlier test in the same process would otherwise be counted in this
        // one.
        Log().clear();
        engine::Screen::SetSize(1280, 720);
        h.Start("Test");
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        // The size is half the visible height, so 720 px cover 10 units and one unit is 720 / 10 =
        // 72 px.
        cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(5.f);
    }

    // World (3.5, 1.25) becomes pixel (640 + 252, 360 + 90) = (892, 450). Depth is left out, which
    // holds only because the camera is orthographic and centred on x = y = 0.
    static Vector2 ScreenOf(Vector2 world) { return {640.f + 72.f * world.x, 360.f + 72.f * world.y}; }

    // A 2 x 2 unit crate at a world point.
    GameObject& Crate(const char* name, Vector2 at) {
        GameObject& crate = GameObject::Create(name);
        crate.transform().SetPosition({at.x, at.y, 0.f});
        // The collider is centred on the object: a crate at (3, 1) covers x 2 to 4 and y 0 to 2.
        crate.AddComponent<engine::BoxCollider2D>(Vector2(2.f, 2.f));
        crate.AddComponent<Recorder>();
        return crate;
    }

    // Left out of the fixture's constructor so that a test can also run with no event system at
    // all.
    engine::EventSystem& AddEventSystem() {
        return GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }

    engine::testing::Harness h;
};

TEST_F(WorldPointerEventsTest, ATapOnACrateSendsDownUpAndClickWithTheWorldPoint) {
    AddEventSystem();
    Crate("Crate", {3.f, 1.f});
    h.Step();

    // The tap is off the crate's centre, so the world point checked below must be the pointer's
    // and not the object's position.
    h.Tap(ScreenOf({3.5f, 1.25f}));
    // Stops the test on a mismatch, since the loop below would pass without checking anything on
    // an empty log.
    ASSERT_EQ(Events(), (std::vector<std::string>{"Down", "Up", "Click"}));
    for (const Heard& heard : Log()) {
        EXPECT_EQ(heard.object, "Crate");
        EXPECT_EQ(heard.raycastObject, "Crate");
        EXPECT_NEAR(heard.worldPoint.x, 3.5f, 1e-3f) << heard.event;
        EXPECT_NEAR(heard.worldPoint.y, 1.25f, 1e-3f) << heard.event;
    }

    // Beside the crate nothing is hit.
    Log().clear();
    h.Tap(ScreenOf({-3.f, -3.f}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(WorldPointerEventsTest, DraggingACrateOffItKeepsTheDragAndGivesNoClick) {
    AddEventSystem();
    Crate("Crate", {0.f, 0.f});
    h.Step();

    h.PointerDown(ScreenOf({0.f, 0.f}));
    h.PointerMove(ScreenOf({0.5f, 0.f}));   // 36 px: past the drag threshold, still on the crate
    h.PointerMove(ScreenOf({4.f, 0.f}));    // off the crate: the drag stays with it
    h.PointerUp(ScreenOf({4.f, 0.f}));

    // The first move gives both BeginDrag and Drag, the second only Drag, so entries 2 and 3 are
    // the drags at x = 0.5 and x = 4. EndDrag comes after Up, and no Click is sent.
    ASSERT_EQ(Events(), (std::vector<std::string>{"Down", "BeginDrag", "Drag", "Drag", "Up", "EndDrag"}));
    EXPECT_NEAR(Log()[0].worldPoint.x, 0.f, 1e-3f);
    EXPECT_EQ(Log()[2].raycastObject, "Crate");
    EXPECT_NEAR(Log()[2].worldPoint.x, 0.5f, 1e-3f);
    // Over empty space the current raycast is empty, but the crate still hears the drag.
    EXPECT_EQ(Log()[3].object, "Crate");
    EXPECT_EQ(Log()[3].raycastObject, "");
}

TEST_F(WorldPointerEventsTest, EventsGoToTheFirstHandlerAboveTheHitCollider) {
    AddEventSystem();
    GameObject& ship = GameObject::Create("Ship");
    ship.AddComponent<Recorder>();
    GameObject& hull = GameObject::Create("Hull", &ship.transform());
    // The ship has the handler but no collider and the hull the reverse. With the ship at the
    // origin, the hull's circle spans x -2.8 to -1.2.
    hull.transform().SetLocalPosition({-2.f, 0.f, 0.f});
    hull.AddComponent<engine::CircleCollider2D>(0.8f);
    h.Step();

    // The drag ends at x = -1, outside the circle, so the ship must keep hearing it after the
    // pointer leaves the hull.
    h.Drag(ScreenOf({-2.f, 0.f}), ScreenOf({-1.f, 0.f}), 0.1f);
    // front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().event, "Down");
    for (const Heard& heard : Log()) EXPECT_EQ(heard.object, "Ship") << heard.event;
    EXPECT_EQ(Log().front().raycastObject, "Hull");
    EXPECT_EQ(Log().back().event, "EndDrag");
}

TEST_F(WorldPointerEventsTest, A3DColliderIsHitByTheCameraRay) {
    AddEventSystem();
    GameObject& cube = GameObject::Create("Cube");
    // Under an orthographic camera the depth of 5 does not shift the cube on screen, so ScreenOf
    // still finds it.
    cube.transform().SetPosition({-4.f, 2.f, 5.f});
    cube.AddComponent<engine::BoxCollider>(Vector3(2.f, 2.f, 2.f));
    cube.AddComponent<Recorder>();
    h.Step();

    h.Tap(ScreenOf({-4.f, 2.f}));
    ASSERT_EQ(Events(), (std::vector<std::string>{"Down", "Up", "Click"}));
    EXPECT_NEAR(Log()[0].worldPoint.x, -4.f, 1e-3f);
    EXPECT_NEAR(Log()[0].worldPoint.z, 4.f, 1e-3f);  // the box's near face
}

TEST_F(WorldPointerEventsTest, UiOverTheColliderTakesThePointer) {
    AddEventSystem();
    Crate("Crate", {0.f, 0.f});
    // An overlay image (canvas units are pixels) covering the crate's left half.
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    auto& panel = engine::RectTransform::Create("Panel", &canvas.rectTransform());
    panel.SetSizeDelta({72.f, 144.f});
    // Anchored positions count from the canvas centre, so the screen centre is subtracted: (604,
    // 360) - (640, 360) = (-36, 0). The 72 px wide panel then covers world x -1 to 0.
    panel.SetAnchoredPosition(ScreenOf({-0.5f, 0.f}) - Vector2(640.f, 360.f));
    panel.gameObject().AddComponent<engine::Image>();
    h.Step();

    // This raycast ignores the UI, which shows that the silence below comes from the panel and not
    // from a missing collider.
    EXPECT_TRUE(engine::WorldPointerEvents::Raycast(ScreenOf({-0.5f, 0.f})));  // the collider is there
    h.Drag(ScreenOf({-0.5f, 0.f}), ScreenOf({-0.5f, 0.9f}), 0.1f);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log().empty()) << Log().front().event;

    // The uncovered half still takes it.
    h.Tap(ScreenOf({0.5f, 0.f}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Down", "Up", "Click"}));
}

TEST_F(WorldPointerEventsTest, NothingIsSentWithoutAnActiveEventSystem) {
    Crate("Crate", {0.f, 0.f});
    h.Step();
    h.Tap(ScreenOf({0.f, 0.f}));
    h.Drag(ScreenOf({0.f, 0.f}), ScreenOf({0.5f, 0.5f}), 0.1f);
    EXPECT_TRUE(Log().empty());

    engine::EventSystem& es = AddEventSystem();
    es.SetEnabled(false);
    h.Step();
    h.Tap(ScreenOf({0.f, 0.f}));
    EXPECT_TRUE(Log().empty());

    // The same crate and tap now deliver events, so the silence before was due to the event system
    // and not to the setup.
    es.SetEnabled(true);
    h.Step();
    h.Tap(ScreenOf({0.f, 0.f}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Down", "Up", "Click"}));
}

TEST_F(WorldPointerEventsTest, AnObjectDestroyedOnItsDownHearsNothingMore) {
    AddEventSystem();
    GameObject& bubble = GameObject::Create("Bubble");
    bubble.AddComponent<engine::CircleCollider2D>(1.f);
    bubble.AddComponent<DestroyOnDown>();
    // The bubble reference dangles once the object is destroyed, while the Ref can still be tested
    // afterwards.
    engine::Ref<GameObject> bubbleRef(&bubble);
    GameObject& behind = Crate("Behind", {0.f, 0.f});
    // Crate() places it at z = 0, level with the bubble. Moving it to z = 1 puts it farther from
    // the camera at z = -10, so the press reaches the bubble first.
    behind.transform().SetPosition({0.f, 0.f, 1.f});
    h.Step();

    h.Drag(ScreenOf({0.f, 0.f}), ScreenOf({0.5f, 0.f}), 0.1f);
    EXPECT_FALSE(bubbleRef);
    // The crate behind was not under the pointer at the press, so it takes no drag either.
    EXPECT_TRUE(Log().empty());
    // Losing the pressed object in the middle of a gesture must not be reported as an error
    // either.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

}  // namespace
