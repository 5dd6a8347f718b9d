// Picking: the nearest 2D hit wins, 3D hits count only without one, dead and inactive objects are
// never picked, and the scripted picker used by tests installs and removes itself.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/input/pointer_picking.hpp"
#include "engine/input/scripted_picker.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Start("Test");
        // The test tables name objects by their index in this vector, so 0 is A and 3 is D.
        for (const char* name : {"A", "B", "C", "D"}) objects.push_back(&GameObject::Create(name));
    }
    // Pickers set by the tests may reach into the fixture, so the last one is removed here, before
    // the objects vector and the harness are destroyed.
    void TearDown() override { PointerPicking::SetPicker(nullptr); }

    engine::testing::Harness harness;
    std::vector<GameObject*> objects;
};

// The hits are given as index and distance, and the test builds the real hits from them, because
// the objects exist only once SetUp has run.
struct ChooseCase {
    std::string name;
    std::vector<std::pair<int, float>> hits2D;  // object index, distance
    std::vector<std::pair<int, float>> hits3D;
    int expected;  // object index, -1 for none
    bool expected3D;
};

TEST_F(PickingTest, ChooseTakesTheNearest2DHitElseTheNearest3DHit) {
    const std::vector<ChooseCase> cases = {
        {"nothing", {}, {}, -1, false},
        {"nearest 2D", {{0, 12.f}, {1, 9.f}, {2, 15.f}}, {}, 1, false},
        {"2D beats a nearer 3D", {{0, 30.f}}, {{1, 2.f}}, 0, false},
        {"3D when no 2D", {}, {{2, 8.f}, {3, 4.f}}, 3, true},
        {"tie keeps the earlier", {{2, 5.f}, {1, 5.f}}, {}, 2, false},
    };
    for (const ChooseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PickHit> h2, h3;
        // The x of the hit point repeats the object's index. The check on r.point below then
        // proves that object and point come from the same hit.
        for (auto [i, d] : c.hits2D) h2.push_back({objects[i], {float(i), 0, 0}, d});
        for (auto [i, d] : c.hits3D) h3.push_back({objects[i], {float(i), 0, 0}, d});
        PickResult r = PointerPicking::Choose(h2, h3);
        if (c.expected < 0) {
            EXPECT_FALSE(r);
            // With -1 expected there is no object to compare, and going on would index the vector
            // with -1.
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r.object.get(), objects[c.expected]);
        EXPECT_EQ(r.is3D, c.expected3D);
        EXPECT_EQ(r.point, Vector3(float(c.expected), 0, 0));
    }
}

TEST_F(PickingTest, InactiveAndMarkedObjectsAreSkippedForTheNextHit) {
    objects[0]->SetActive(false);
    // No frame runs between Destroy and Choose, so the object is only marked at this point and
    // must already be passed over. With both 2D hits dropped, the 3D hit is taken although it is
    // the farthest.
    Destroy(*objects[1]);
    PickResult r = PointerPicking::Choose({{objects[0], {}, 1.f}, {objects[1], {}, 2.f}}, {{objects[2], {}, 3.f}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r.object.get(), objects[2]);
    EXPECT_TRUE(r.is3D);
}

TEST_F(PickingTest, ScriptedPickerCoversRectanglesAndFollowsTheRule) {
    ScriptedPicker picker;
    picker.Add3D(*objects[0], Rect(0, 0, 100, 100), 1.f);
    picker.Add2D(*objects[1], Rect(50, 50, 100, 100), 20.f);
    picker.Add2D(*objects[2], Rect(60, 60, 10, 10), 10.f);
    struct Case {
        Vector2 point;
        int expected;
    };
    // (10, 10) lies only in the 3D rectangle. (55, 55) lies in that and in object 1's, and 2D at
    // distance 20 beats 3D at distance 1. (65, 65) lies in all three, and 10 beats 20. (140, 140)
    // is still inside object 1's, which reaches from 50 to 150.
    for (Case c : {Case{{10, 10}, 0}, Case{{55, 55}, 1}, Case{{65, 65}, 2}, Case{{140, 140}, 1}, Case{{300, 5}, -1}}) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        PickResult r = PointerPicking::Pick(c.point);
        EXPECT_EQ(r.object.get(), c.expected < 0 ? nullptr : objects[c.expected]);
    }
    // The same point that gave object 2 now falls through to the next 2D hit.
    picker.Remove(*objects[2]);
    EXPECT_EQ(PointerPicking::Pick({65, 65}).object.get(), objects[1]);
}

TEST_F(PickingTest, AFailingPickerIsLoggedAndPicksNothing) {
    PointerPicking::SetPicker([](Vector2) -> PickResult { throw std::runtime_error("collider gone"); });
    EXPECT_FALSE(PointerPicking::Pick({1, 1}));
    EXPECT_TRUE(harness.HasLog(LogLevel::Exception, "collider gone"));
    // The throwing picker is still installed. The point is refused with an error of its own, and
    // one coordinate that is not a number is enough for that.
    EXPECT_FALSE(PointerPicking::Pick({std::numeric_limits<float>::quiet_NaN(), 1}));
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "not a finite number"));
}

TEST_F(PickingTest, AHitOnAnObjectThatWentInactiveIsNoHit) {
    ScriptedPicker picker;
    picker.Add2D(*objects[0], Rect(0, 0, 10, 10));
    // The object was active when its rectangle was added, so its state has to be looked at when
    // picking and not when adding.
    objects[0]->SetActive(false);
    EXPECT_FALSE(PointerPicking::Pick({5, 5}));
}

TEST_F(PickingTest, ADestroyedScriptedPickerLeavesAReplacementInPlace) {
    {
        ScriptedPicker picker;
        EXPECT_TRUE(PointerPicking::hasPicker());
    }
    EXPECT_FALSE(PointerPicking::hasPicker());
    {
        ScriptedPicker picker;
        // Set while the scripted picker is still installed; that picker's destructor at the end of
        // the block must remove itself only and leave this one. The lambda reaches objects through
        // the fixture, not through the block, so it stays usable after the block ends.
        PointerPicking::SetPicker([&](Vector2) {
            PickResult r;
            r.object = objects[3];
            return r;
        });
    }
    ASSERT_TRUE(PointerPicking::hasPicker());
    EXPECT_EQ(PointerPicking::Pick({0, 0}).object.get(), objects[3]);
}

}  // namespace
