// Shared enumerations, scene singletons, extensions, plane geometry and the distinct random draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/enums.hpp"
#include "toolkit/extensions.hpp"
#include "toolkit/math_custom.hpp"
#include "toolkit/singleton.hpp"
#include "toolkit/tessk_utils.hpp"

namespace {

using engine::Vector3;
using MathCustom::Geometry;
namespace Tessk = Assets::Game::_Vadurev_Oro::Scripts::Tessk;

// Checks small helpers that mostly stand apart from each other: enumeration values and names,
// numbers in object names, plane geometry, random draws, scene singletons, visibility, sorting
// layers and a destroying trigger. The pure functions are called directly with worked values.
// Those that look at scenes, logs or physics first build a harness, start a scene and step frames,
// because loading, collisions and destruction take effect as frames pass. Random results are
// checked by seeding the generator again or by sorting, never by a fixed expected order.
TEST(Enums, ValuesAndNamesAreTheGames) {
    // The numbers are pinned as well as the names: inserting or reordering members would shift
    // them for code that works with the integers.
    EXPECT_EQ(static_cast<int>(Enums::Direction::left), -1);
    EXPECT_EQ(static_cast<int>(Enums::RocketPos::left), -1);
    EXPECT_EQ(static_cast<int>(Enums::RocketPos::center), 0);
    EXPECT_EQ(static_cast<int>(Enums::ShipBuildStage::disable), 7);
    EXPECT_EQ(static_cast<int>(Enums::PlateColor::black), 5);
    EXPECT_EQ(static_cast<int>(Enums::FoodColor::yellow), 3);
    EXPECT_EQ(EnumName(Enums::ShipType::EarthVenus), "EarthVenus");
    // The text returned is the member's exact spelling, so renaming the member changes this
    // result.
    EXPECT_EQ(EnumName(Enums::ShipBuildStage::lowEnegry), "lowEnegry");
    EXPECT_EQ(EnumName(Enums::Minigame5::systemCrash), "systemCrash");
    EXPECT_EQ(EnumName(Enums::PanelPos::rightBot), "rightBot");
    // No member has the value 9. Such a value gives an empty name and not an error.
    EXPECT_EQ(EnumName(static_cast<Enums::ShipType>(9)), "");
}

TEST(Extensions, GetNumberFromName) {
    struct Case {
        const char* name;
        int number;
    };
    // The number counts when it is the whole name or stands in brackets at the end. Text after the
    // bracket, as in "A (3) b", gives 0, while spaces inside and a doubled closing bracket are
    // accepted. 0 is also the answer for no number, so a caller cannot tell "Level" from a name
    // numbered 0.
    for (const Case c : {Case{"Level (12)", 12}, Case{"Level", 0}, Case{"7", 7}, Case{"A (3) b", 0},
                         Case{"Point (-4)", -4}, Case{"Star ( 5 )", 5}, Case{"Star (5))", 5}, Case{"()", 0}}) {
        EXPECT_EQ(Extensions::GetNumberFromName(c.name), c.number) << c.name;
    }
}

TEST(Geometry, StrictTestsAndAngles) {
    // Crossing, touching at an end, parallel, apart.
    EXPECT_TRUE(Geometry::IntersectionSegment(Vector3(0, 0, 0), Vector3(2, 2, 0), Vector3(0, 2, 0), Vector3(2, 0, 0)));
    // The segments share the point (1, 1), an end of both. The test is strict, so touching there
    // is no crossing.
    EXPECT_FALSE(Geometry::IntersectionSegment(Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(1, 1, 0), Vector3(2, 0, 0)));
    EXPECT_FALSE(Geometry::IntersectionSegment(0, 0, 2, 0, 0, 1, 2, 1));
    // The first segment ends at x = 1 and the second stands at x = 2. Their lines would cross at
    // (2, 0), but the segments do not.
    EXPECT_FALSE(Geometry::IntersectionSegment(0, 0, 1, 0, 2, -1, 2, 1));
    struct AngleCase {
        Vector3 to;
        float degrees;
    };
    // Angles are in degrees from the positive x axis and signed: straight up is 90, straight down
    // is -90 and not 270. The target with z = 5 still gives 0, because depth is ignored.
    for (const AngleCase c : {AngleCase{{0, 1, 0}, 90.f}, AngleCase{{-1, 0, 0}, 180.f}, AngleCase{{1, 0, 5}, 0.f},
                              AngleCase{{0, -1, 0}, -90.f}, AngleCase{{1, 1, 0}, 45.f}}) {
        EXPECT_NEAR(Geometry::CalcAngle(Vector3(), c.to), c.degrees, 1e-4f);
    }
    // The sign tells the side of the line through the first two points. Going from (0, 0) to (1,
    // 0), a point above lies to the left and gives 1, one below gives -1. The point (3, 0) is past
    // the end of the segment but still on the line, so it gives 0.
    EXPECT_EQ(Geometry::WherePoint(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.5f, 1, 0)), 1);
    EXPECT_EQ(Geometry::WherePoint(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.5f, -1, 0)), -1);
    EXPECT_EQ(Geometry::WherePoint(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0)), 0);
    // For radius 2 around the origin, (0, 2) lies on the circle and gives 0 whatever its z. (1, 1)
    // is about 1.41 away and inside, giving 1; (2, 1) is about 2.24 away and outside, giving -1.
    EXPECT_EQ(Geometry::WherePointOnCircle(Vector3(), Vector3(0, 2, 7), 2.f), 0);
    EXPECT_EQ(Geometry::WherePointOnCircle(Vector3(), Vector3(1, 1, 0), 2.f), 1);
    EXPECT_EQ(Geometry::WherePointOnCircle(Vector3(), Vector3(2, 1, 0), 2.f), -1);
    // x and y are averaged, but z is set to 0: the mean of 3 and 5 would have been 4.
    EXPECT_EQ(Geometry::CenterSegment(Vector3(0, 0, 3), Vector3(2, 4, 5)), Vector3(1, 2, 0));
}

TEST(GenerateRandom, DistinctValuesFromTheSeededGeneratorAndItsArgumentCheck) {
    engine::Random::InitState(5);
    // Three distinct values from a range of three leave one possible set, so after sorting the
    // result is certain. The upper bound is excluded, as 3 does not appear.
    std::vector<int> all = Tessk::Utils::GenerateRandom(3, 0, 3);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));
    engine::Random::InitState(42);
    const std::vector<int> first = Tessk::Utils::GenerateRandom(5, 10, 30);
    // Returning to the same seed must repeat the same draw. A helper with a generator of its own
    // would pass the first call and differ here.
    engine::Random::InitState(42);
    EXPECT_EQ(Tessk::Utils::GenerateRandom(5, 10, 30), first);  // the one seeded generator
    for (int v : first) {
        EXPECT_GE(v, 10);
        EXPECT_LT(v, 30);
    }
    try {
        // Four distinct values cannot come from three, so the request is refused before it could
        // search without end. The message names the bounds, the size of the range and the count.
        Tessk::Utils::GenerateRandom(4, 0, 3);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Range 0 to 3 (3 values), or count 4 is illegal");
    }
    EXPECT_THROW(Tessk::Utils::GenerateRandom(-1, 0, 3), std::out_of_range);
    // An empty range is refused even when no value is asked for, so a count of 0 does not excuse
    // the bounds.
    EXPECT_THROW(Tessk::Utils::GenerateRandom(0, 3, 3), std::out_of_range);
}

// Hands its own type to the base template, so Instance() returns a Manager pointer without a cast.
class Manager : public Singleton<Manager> {};

TEST(SingletonTest, FoundInEachSceneAndLoggedWhenMissing) {
    engine::testing::Harness h;
    engine::SceneManager::RegisterScene("First", [](engine::Scene) { engine::GameObject::Create("M").AddComponent<Manager>(); });
    engine::SceneManager::RegisterScene("Second", [](engine::Scene) { engine::GameObject::Create("M").AddComponent<Manager>(); });
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
    h.Start("First");
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Manager::Instance(), first);
    engine::SceneManager::LoadScene("Second");
    h.Step(2);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    // The instance belongs to the scene. After the change the lookup has to find the new component
    // and not hand back the one it found earlier.
    EXPECT_NE(second, first);
    engine::SceneManager::LoadScene("Empty");
    h.Step(2);
    // With no component in the scene the result is null and an error is logged. Callers have to be
    // ready for the null.
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "is needed in the scene, but there is none."));
}

TEST(Extensions, VisibilityShuffleAndPicks) {
    engine::testing::Harness h;
    h.Start("Scene");
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    // IsVisible is given no camera, so the scene must hold one it can find for itself; this is the
    // only one, and it carries the main camera tag.
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().SetOrthographicSize(5.f);
    engine::GameObject& thing = engine::GameObject::Create("Thing");
    // The orthographic size is half the height of the view: it reaches from y = -5 to 5, and half
    // its width is 5 times the aspect ratio.
    const float halfWidth = 5.f * cam.GetComponent<engine::Camera>()->aspect();
    struct Case {
        Vector3 at;
        bool visible;
    };
    // Points exactly on an edge count as not visible; 0.1 inside the corner does. The point at z =
    // -20 is central but lies behind the camera at z = -10.
    for (const Case c : {Case{{0, 0, 0}, true}, Case{{-halfWidth, 0, 0}, false}, Case{{0, 5.f, 0}, false},
                         Case{{0, 0, -20}, false}, Case{{halfWidth - 0.1f, 4.9f, 0}, true}}) {
        thing.transform().SetPosition(c.at);
        EXPECT_EQ(Extensions::IsVisible(thing.transform()), c.visible) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
    const std::vector<int> list = {1, 2, 3, 4};
    // The shuffle works on a copy and leaves its argument alone. Only the set of elements is
    // checked afterwards, since a fair shuffle may also return the original order.
    std::vector<int> shuffled = Extensions::Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);
    // An empty list gives an empty optional, so callers must test the result before using it.
    EXPECT_FALSE(Extensions::RandomOne(std::vector<int>{}).has_value());
    EXPECT_EQ(Extensions::RandomOne(std::vector<int>{9}), 9);
    int a = 1;
    EXPECT_EQ(Extensions::ClearNulls(std::vector<int*>{nullptr, &a}), std::vector<int*>{&a});
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "NULLL"));
    EXPECT_FALSE(Extensions::IsPointerOverUIObject());  // no event system
}

}  // namespace

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "toolkit/object_destroyer.hpp"

namespace {

TEST(SortingLayers, SetOnEverySpriteUnderTheBodyInactiveOnesToo) {
    engine::testing::Harness h;
    h.Start("Scene");
    engine::GameObject& body = engine::GameObject::Create("Body");
    auto& own = body.AddComponent<engine::SpriteRenderer>();
    engine::GameObject& hidden = engine::GameObject::Create("Hidden", &body.transform());
    auto& inner = hidden.AddComponent<engine::SpriteRenderer>();
    // Switched off so that a search which skips inactive objects would miss this sprite and leave
    // it on the default layer.
    hidden.SetActive(false);
    auto& outside = engine::GameObject::Create("Outside").AddComponent<engine::SpriteRenderer>();
    Tessk::Utils::SetSortingLayer(body.transform(), "Front");
    EXPECT_EQ(own.sortingLayerName(), "Front");
    EXPECT_EQ(inner.sortingLayerName(), "Front");
    EXPECT_EQ(outside.sortingLayerName(), "Default");
    // The form with a number writes the same layer and order to each sprite below the body, so
    // differences in order between its parts are flattened to 7.
    Tessk::Utils::SetSortingLayer(body.transform(), "Item", 7);
    EXPECT_EQ(inner.sortingLayerName(), "Item");
    EXPECT_EQ(inner.sortingOrder, 7);
    EXPECT_EQ(outside.sortingOrder, 0);
}

TEST(ObjectDestroyerTest, RemovesWhatEntersItsTrigger) {
    engine::testing::Harness h;
    h.Start("Scene");
    engine::GameObject& edge = engine::GameObject::Create("Edge");
    edge.AddComponent<engine::BoxCollider2D>(engine::Vector2(1.f, 4.f)).SetIsTrigger(true);
    edge.AddComponent<ObjectDestroyer>();
    engine::GameObject& rock = engine::GameObject::Create("Rock");
    rock.transform().SetPosition({3.f, 0.f, 0.f});
    rock.AddComponent<engine::BoxCollider2D>(engine::Vector2(1.f, 1.f));
    // A kinematic body is not pulled by gravity, so the rock stays at x = 3 until it is given a
    // velocity.
    auto& body = rock.AddComponent<engine::Rigidbody2D>(engine::BodyDef{.type = engine::BodyType::Kinematic});
    // This handle turns false once the object is destroyed. The plain reference could not be asked
    // that.
    engine::Ref<engine::GameObject> watched(rock);
    h.Step(2);
    EXPECT_TRUE(watched);
    // The edge reaches to x = 0.5 and the rock's near side is at 2.5. At 6 units per second the
    // gap of 2 closes in a third of a second, well inside the one second that is run.
    body.SetVelocity({-6.f, 0.f});
    h.RunFor(1.f);
    EXPECT_FALSE(watched);
}

}  // namespace
