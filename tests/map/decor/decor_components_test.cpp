/*
 * Steps the moving decorations of the map frame by frame and checks their speeds, taps and
 * spawning against worked numbers. Tests build by name the small object trees that the components
 * search, such as a Rotor under a dish or numbered points under a road, and then step the harness
 * so that the components can pick up their children. Cars and meteors report the end of their way
 * through static events, which the tests join to count. Spawning copies templates from a shared
 * store, so one test empties that store and fills it again. Random choices are checked by range or
 * by set, not by exact value.
 */
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/core/time.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/map/decor/decor_fixture.hpp"

namespace decor_test {
namespace {

using namespace Varnok::Map;
using engine::GameObject;
using engine::Vector3;

TEST_F(DecorTest, TapsSpeedARotorBy200AndItEasesBackTowardForty) {
    GameObject& dish = At("Dish", {});
    GameObject& rotor = At("Rotor", {}, &dish.transform());
    auto& spin = dish.AddComponent<MapSputnik>();
    h.Step();
    ASSERT_EQ(spin.rotor.get(), &rotor.transform());
    const float before = spin.speed;
    for (int i = 0; i < 3; ++i) spin.OnClicked();
    EXPECT_FLOAT_EQ(spin.speed, before + 600.f);
    // One frame: speed eases by the frame time, then the rotor turns by frame time x speed.
    const float angle = rotor.transform().localEulerAngles().z;
    // The speed moves toward 40 by the frame time's share of the gap, and the rotor turns by the
    // new speed, not the old one. With a start of 40 and a frame of 1/60 s, three taps give 640,
    // one step gives 640 - 600/60 = 630, and the rotor turns 630/60 = 10.5 degrees.
    const float expected = before + 600.f + (40.f - before - 600.f) * kFrame;
    h.Step();
    EXPECT_NEAR(spin.speed, expected, 1e-3f);
    EXPECT_NEAR(rotor.transform().localEulerAngles().z - angle, expected * kFrame, 1e-3f);
    float last = spin.speed;
    // The gap to 40 shrinks by the same factor in each frame, so the speed keeps falling but must
    // not reach 40. At 1/60 s a frame, 600 steps leave (59/60)^600, about 0.00004 of the gap: 590
    // becomes roughly 0.025, inside the 0.05 allowed below.
    for (int i = 0; i < 600; ++i) {
        h.Step();
        ASSERT_LT(spin.speed, last);
        ASSERT_GT(spin.speed, 40.f);
        last = spin.speed;
    }
    EXPECT_NEAR(spin.speed, 40.f, 0.05f);
}

// A rotor far outside the view leaves the camera pass (a turned copy costs the software renderer
// the whole picture even off screen) and keeps turning; near or inside the view it is drawn.
TEST_F(DecorTest, ARotorFarOutsideTheViewIsLeftOutOfTheCameraPass) {
    engine::Screen::SetSize(1280, 720);
    GameObject& cameraObject = At("Main Camera", {0.f, 0.f, -10.f});
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(5.f);
    // The view reaches 5 units up and 5 x 16/9 across; the placeholder picture is 1 unit wide.
    struct Case {
        Vector3 at;
        bool drawn;
    };
    // The margin is 3 units beyond the view, measured to the near edge of the picture and not to
    // its centre. A centre at 8.4 puts that edge at 7.9, inside 5 + 3 = 8; a centre at 8.6 puts it
    // at 8.1, outside. On the left the edge is at -12.0, past -(8.89 + 3) = -11.89.
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, true},                  // in the middle of the view
        {{0.f, 5.f + 0.5f + 2.9f, 0.f}, true},    // above, its edge within the margin
        {{0.f, 5.f + 0.5f + 3.1f, 0.f}, false},   // above, beyond the margin
        {{-8.9f - 0.5f - 3.1f, 0.f, 0.f}, false}, // left, beyond the margin
        {{0.f, -20.f, 0.f}, false},               // the other side of the map
    };
    for (const Case& c : cases) {
        GameObject& dish = At("Dish", c.at);
        GameObject& rotor = At("Rotor", c.at, &dish.transform());
        auto& picture = rotor.AddComponent<engine::SpriteRenderer>();
        picture.SetSprite(engine::SpriteLibrary::Placeholder());
        dish.AddComponent<MapEarth>();
        const float angle = rotor.transform().localEulerAngles().z;
        h.Step(2);
        EXPECT_EQ(picture.drawsInCameras, c.drawn) << c.at.x << ", " << c.at.y;
        EXPECT_GT(rotor.transform().localEulerAngles().z, angle) << "it turns all the same";
        // The camera comes to it: drawn again.
        cameraObject.transform().SetPosition({c.at.x, c.at.y, -10.f});
        // A single step has to be enough, or a rotor would be missing from the first frames after
        // the camera reaches it.
        h.Step();
        EXPECT_TRUE(picture.drawsInCameras) << c.at.x << ", " << c.at.y;
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        // The next case builds objects with the same names, so the old dish goes first, with a
        // step for the removal to take effect.
        engine::Destroy(dish);
        h.Step();
    }
}

TEST_F(DecorTest, FiveTapsOnACarAtSpeedThreeStopAtFive) {
    auto& car = At("Car", {}).AddComponent<MapCar>();
    car.speed = 3.f;
    // A tap adds 0.5 up to a cap of 5, so the fourth tap reaches the cap and the fifth changes
    // nothing.
    const float expected[] = {3.5f, 4.f, 4.5f, 5.f, 5.f};
    for (float e : expected) {
        car.OnClicked();
        EXPECT_FLOAT_EQ(car.speed, e);
    }
}

TEST_F(DecorTest, ACarFacesThePointItDrivesTo) {
    struct Case {
        Vector3 point;
        MapCar::Side before;
        MapCar::Side after;
    };
    // The car stands at the origin, so the point is also the direction. In the four diagonal cases
    // it starts out facing the opposite way, and both axes have to change. When either coordinate
    // equals the car's own, the side is kept: (3, 0) lies to the right, yet left_up remains.
    const Case cases[] = {
        {{1.f, 1.f, 0.f}, MapCar::Side::left_down, MapCar::Side::right_up},
        {{-1.f, 1.f, 0.f}, MapCar::Side::right_down, MapCar::Side::left_up},
        {{-1.f, -1.f, 0.f}, MapCar::Side::right_up, MapCar::Side::left_down},
        {{1.f, -1.f, 0.f}, MapCar::Side::left_up, MapCar::Side::right_down},
        {{3.f, 0.f, 0.f}, MapCar::Side::left_up, MapCar::Side::left_up},      // level: kept
        {{0.f, -2.f, 0.f}, MapCar::Side::right_up, MapCar::Side::right_up},   // level: kept
        {{0.f, 0.f, 0.f}, MapCar::Side::left_down, MapCar::Side::left_down},  // on it: kept
    };
    GameObject& go = At("Car", {});
    go.AddComponent<engine::Animator>();
    auto& car = go.AddComponent<MapCar>();
    for (const Case& c : cases) {
        car.SetSide(c.before);
        car.DefineDir(c.point);
        EXPECT_EQ(car.side, c.after) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(DecorTest, ACarDrivesItsRoadAndTheControllerKeepsOneCarPerRoad) {
    GameObject& cars = At("Cars", {});
    for (int r = 0; r < 2; ++r) {
        // The roads lie at y = 0 and y = 2, which lets the height of a car tell below which road
        // it is on.
        GameObject& road = At("Road (" + std::to_string(r) + ")", {}, &cars.transform());
        // Out of order on purpose: the road sorts its points by number.
        At("Point (2)", {4.f, r * 2.f, 0.f}, &road.transform());
        At("Point (1)", {0.f, r * 2.f, 0.f}, &road.transform());
        road.AddComponent<MapCarWay>();
    }
    auto& controller = cars.AddComponent<MapCarController>();
    controller.maxCarsCount = 3;
    int finished = 0;
    // The handler writes to a local through a reference, so it must not be called once this test
    // body has returned.
    MapCar::OnCarFinish += engine::Event<MapCar&>::Handler::Lambda([&finished](MapCar&) { ++finished; });
    h.Step(3);
    ASSERT_EQ(controller.driving.size(), 2u);  // two roads, so two cars although three may drive
    // The set drops equal heights, so a size of 2 means that the two cars are on different roads.
    std::set<float> lanes;
    for (const auto& car : controller.driving) lanes.insert(car->transform().position().y);
    EXPECT_EQ(lanes.size(), 2u);
    for (const auto& road : controller.roads) EXPECT_TRUE(road->isBusy);
    // The slowest template drives 1.6 units per second: 4 units take at most 2.5 s.
    h.RunFor(2.6f);
    EXPECT_GE(finished, 2);
    EXPECT_EQ(Errors("no cars"), 0);
}

TEST_F(DecorTest, EmptyTemplatesOrPairsSpawnNothingWithOneLogLine) {
    engine::Templates::Clear();
    GameObject& cars = At("Cars", {});
    GameObject& road = At("Road", {}, &cars.transform());
    At("Point (1)", {}, &road.transform());
    road.AddComponent<MapCarWay>();
    auto& carController = cars.AddComponent<MapCarController>();
    auto& meteors = At("Meteors", {}).AddComponent<MapMeteorController>();
    // Five seconds give the controllers time for repeated attempts; the counts of 1 below show
    // that the message is not logged again with each of them.
    h.RunFor(5.f);
    EXPECT_TRUE(carController.driving.empty());
    EXPECT_TRUE(meteors.flying.empty());
    EXPECT_EQ(Errors("no cars to send"), 1);
    EXPECT_EQ(Errors("no meteors to send"), 1);

    // Templates but a single pair: still nothing.
    GameMap::RegisterMapDecorTemplates();
    // The log line carries the object's name, so a name of its own keeps this controller's message
    // apart from the one already logged by Meteors.
    auto& one = At("OnePair", {}).AddComponent<MapMeteorController>();
    one.list_PosPairs = {{.left = &At("A", {}).transform(), .right = &At("B", {0.f, 1.f, 0.f}).transform()}};
    h.RunFor(3.f);
    EXPECT_TRUE(one.flying.empty());
    EXPECT_EQ(Errors("OnePair: no meteors to send"), 1);
}

class MeteorTest : public DecorTest {
protected:
    // Sends a copy of a template on its way from one point to another. The copy is switched on
    // before SetInit, and callers that outlive the meteor hold it in a Ref, which turns null when
    // the object is destroyed.
    MapMeteorObj& Meteor(Vector3 at, Vector3 to) {
        GameObject& copy = engine::Instantiate(*engine::Templates::Load("Map/Meteors/Rock (1)"));
        copy.SetActive(true);
        auto& meteor = *copy.GetComponent<MapMeteorObj>();
        meteor.SetInit(at, to);
        return meteor;
    }
    int Explosions() const {
        int n = 0;
        // The name is searched for a fragment, not compared whole, so text added around it in a
        // copy's name does no harm.
        for (auto* p : engine::FindObjectsOfType<engine::ParticleSystem>()) n += p->gameObject().name.find("2D_Firework_01") != std::string::npos;
        return n;
    }
    // The controller destroys the meteors whose way ended (it sends none: it has no pairs).
    void CountEnds() {
        At("Meteors", {}).AddComponent<MapMeteorController>();
        // The handler captures the fixture, so it must be gone before the fixture is. It counts
        // only ways that end after this call, so tests call CountEnds before they create meteors.
        MapMeteorObj::OnWayEnded += engine::Event<MapMeteorObj&>::Handler::Lambda([this](MapMeteorObj&) { ++ends; });
    }
    int ends = 0;
};

TEST_F(MeteorTest, TwoTouchingMeteorsBothExplodeOnce) {
    CountEnds();
    engine::Ref<MapMeteorObj> a = &Meteor({-3.f, 0.f, 0.f}, {10.f, 0.f, 0.f});
    engine::Ref<MapMeteorObj> b = &Meteor({3.f, 0.f, 0.f}, {-10.f, 0.f, 0.f});
    // The two close in at 3 + 3 = 6 units per second from 6 units apart, so even their centres
    // would meet after 1 s, well inside the 2 s limit.
    a->speedMove = b->speedMove = 3.f;
    ASSERT_TRUE(h.RunUntil([&] { return !b; }, 2.f));
    // The wait stops as soon as b is gone, so this also demands that a was removed no later than
    // b.
    EXPECT_FALSE(a);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(Explosions(), 2);
}

TEST_F(MeteorTest, ATapAndOverlapsInOneStepEndTheWayOnce) {
    CountEnds();
    MapMeteorObj& a = Meteor({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f});
    // The second meteor is 20 units away, so the physics brings no contact of its own and the
    // overlaps are exactly the two calls made by hand.
    MapMeteorObj& b = Meteor({20.f, 0.f, 0.f}, {30.f, 0.f, 0.f});
    engine::Ref<MapMeteorObj> ra = &a;
    // The three calls come before any step, while the meteor still exists. It has to remember that
    // its way has ended and ignore the later two; otherwise there would be three ends and up to
    // three explosions.
    a.OnClicked();
    a.OnOverlapBegin(*b.GetComponent<engine::Collider2D>());
    a.OnOverlapBegin(*b.GetComponent<engine::Collider2D>());
    EXPECT_TRUE(a.wayEnded());
    EXPECT_FALSE(a.isMove);
    EXPECT_EQ(ends, 1);
    h.Step();
    EXPECT_FALSE(ra);
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(MeteorTest, AnArrivingMeteorIsRemovedWithoutExplosion) {
    CountEnds();
    engine::Ref<MapMeteorObj> m = &Meteor({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f});
    m->speedMove = 2.f;
    // One unit at 2 units per second takes 0.5 s; the extra 0.05 s leaves about three frames for
    // the arrival and the removal.
    h.RunFor(0.55f);
    EXPECT_FALSE(m);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Explosions(), 0);
    m = nullptr;
}

TEST_F(MeteorTest, BurstsStayWithinTheCountAndTakeTwoToFiveUnitsPerSecond) {
    GameObject& root = At("Meteors", {});
    auto& controller = root.AddComponent<MapMeteorController>();
    // One segment lies on x = -50 and the other on y = 50, so a target can be checked by one
    // coordinate. Their nearest ends, (-50, 9) and (-9, 50), are about 58 units apart, which takes
    // at least 11.6 s at speed 5. Crossing meteors therefore stay in flight long enough to build
    // up to the limit.
    controller.list_PosPairs = {
        {.horizontal = false, .left = &At("L1", {-50.f, 0.f, 0.f}).transform(), .right = &At("L2", {-50.f, 9.f, 0.f}).transform()},
        {.horizontal = true, .left = &At("T1", {-9.f, 50.f, 0.f}).transform(), .right = &At("T2", {9.f, 50.f, 0.f}).transform()},
    };
    h.Step(2);
    const std::size_t first = controller.flying.size();
    EXPECT_TRUE(first == 1 || first == 2) << first;  // burst size from 1 to maxCount - 1
    std::size_t most = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        h.Step();
        most = std::max(most, controller.flying.size());
        for (const auto& m : controller.flying) {
            ASSERT_GE(m->speedMove, 2.f);
            ASSERT_LE(m->speedMove, 5.f);
            const Vector3 p = m->target;
            ASSERT_TRUE(std::abs(p.x + 50.f) < 1e-4f || std::abs(p.y - 50.f) < 1e-4f);
        }
    }
    // Equality checks both sides of the limit: the count reaches 3 and does not go past it in 12
    // s.
    EXPECT_EQ(most, 3u);
}

TEST_F(DecorTest, TheUfoTakesANewTargetWithinATenthOfItsTarget) {
    auto& meteors = At("Meteors", {}).AddComponent<MapMeteorController>();
    // The UFO only borrows the position pairs, so the controller is switched off and sends no
    // meteors of its own.
    meteors.SetEnabled(false);
    meteors.list_PosPairs = {
        {.horizontal = false, .left = &At("A1", {-5.f, 0.f, 0.f}).transform(), .right = &At("A2", {-5.f, 4.f, 0.f}).transform()},
        {.horizontal = false, .left = &At("B1", {5.f, 0.f, 0.f}).transform(), .right = &At("B2", {5.f, 4.f, 0.f}).transform()},
    };
    auto& ufo = At("Ufo", {}).AddComponent<MapUfoSpace>();
    ufo.isMove = true;
    ufo.meteors = &meteors;
    h.Step();
    // One frame moves the UFO by at most 5/60 = 0.083 units, so after the first step it is still
    // within 0.1 of the side where it began.
    EXPECT_NEAR(std::abs(ufo.transform().position().x), 5.f, 0.1f);
    EXPECT_NEAR(std::abs(ufo.target.x), 5.f, 1e-4f);
    EXPECT_TRUE(ufo.speedMove == 4.f || ufo.speedMove == 5.f);
    int retargets = 0;
    Vector3 target = ufo.target;
    for (int i = 0; i < 60 * 10; ++i) {
        const Vector3 before = ufo.transform().position();
        const float dBefore = std::hypot(target.x - before.x, target.y - before.y);
        h.Step();
        if (!(ufo.target == target)) {
            ++retargets;
            // The distance is taken to the old target, which is still held in the local, because
            // the UFO has already switched to the new one in this step.
            const Vector3 p = ufo.transform().position();
            EXPECT_LE(std::hypot(target.x - p.x, target.y - p.y), MapUfoSpace::kReach + 1e-4f);
            EXPECT_GT(dBefore, 0.f);
            target = ufo.target;
        }
    }
    // The longest way between the pairs is about 10.8 units, or 2.7 s at speed 4. Three of them
    // take about 8.1 s, so 10 s leave room for three changes even with the slowest draws.
    EXPECT_GE(retargets, 3);
}

TEST_F(DecorTest, WavesEveryOneOrTwoSecondsAndTheTelescopeEveryEightToFourteen) {
    GameObject& bay = At("Bay", {});
    // The only state has no transition, so nothing in this controller uses up the Action trigger
    // and it stays set until the loop below clears it.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Action", engine::AnimatorParameterType::Trigger)
        .AddState("Idle", engine::AnimationClip::Build("Idle", 1.f).Done());
    std::vector<engine::Animator*> waves;
    for (int i = 0; i < 4; ++i) {
        GameObject& wave = At("WaterWave (" + std::to_string(i + 1) + ")", {}, &bay.transform());
        waves.push_back(&wave.AddComponent<engine::Animator>());
        waves.back()->SetController(controller);
    }
    auto& water = bay.AddComponent<MapWater>();
    auto& telescope = At("Telescope", {}).AddComponent<MapTelescope>();
    h.Step();
    ASSERT_EQ(water.waves.size(), 4u);
    // A trigger without a controller stays set, so the raises are counted by clearing them.
    std::vector<float> raises, flips;
    bool enable = telescope.enable;
    for (int i = 0; i < 60 * 60; ++i) {
        // The triggers are read before the step and cleared at once, so a raise is recorded a
        // single time, with the time of the frame that made it.
        for (engine::Animator* w : waves) {
            if (w->IsTriggerSet("Action")) {
                raises.push_back(engine::Time::time());
                w->ResetTrigger("Action");
            }
        }
        if (telescope.enable != enable) {
            flips.push_back(engine::Time::time());
            enable = telescope.enable;
        }
        h.Step();
    }
    // With gaps of at most 2 s, a minute holds about 30 raises, so 20 is a loose lower bound that
    // guards the loop below against passing on an empty list.
    ASSERT_GE(raises.size(), 20u);
    for (std::size_t i = 1; i < raises.size(); ++i) {
        // The raises of the four waves share one list, so two waves in the same frame would give a
        // gap of 0 and fail. The tolerance of 0.05 s is three frames.
        const float gap = raises[i] - raises[i - 1];
        EXPECT_TRUE(std::abs(gap - 1.f) < 0.05f || std::abs(gap - 2.f) < 0.05f) << gap;
    }
    // Even at the longest gap of 14 s a minute has room for four flips. The wait before the first
    // one is not checked, as only gaps between flips are compared.
    ASSERT_GE(flips.size(), 3u);
    for (std::size_t i = 1; i < flips.size(); ++i) {
        EXPECT_GE(flips[i] - flips[i - 1], 8.f - 0.05f);
        EXPECT_LE(flips[i] - flips[i - 1], 14.f + 0.05f);
    }
}

}  // namespace
}  // namespace decor_test
