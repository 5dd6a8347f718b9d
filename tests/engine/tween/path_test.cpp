// Path tweens: constant speed along curved and uneven paths, the start at the current position,
// waypoint reports, speed-based durations, loops and orientation modes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/math/quaternion.hpp"
#include "tween_fixture.hpp"

using namespace engine;
using tween_test::TweenFixture;

namespace {

using Paths = TweenFixture;

// Runs path tweens on transforms, steps frames and compares positions, rotations and waypoint
// reports with values worked out by hand. Parameterized suites cover constant speed, waypoint
// order and orientation modes; the last three tests question TweenPath directly, without stepping
// frames. Tweens::Path takes the object's current position as the first point, whereas a TweenPath
// built directly is given its start in the list. Frames last 1/60 s, so a one-second path ends
// around frame 60.
struct SpeedCase {
    const char* name;
    PathType type;
    std::vector<Vector3> points;  // after the start at the origin
    Vector3 end;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class PathSpeed : public TweenFixture, public ::testing::WithParamInterface<SpeedCase> {};

// Equal times must cover equal lengths, even where the points crowd together or the curve bends.
TEST_P(PathSpeed, EqualTimesCoverEqualDistances) {
    const SpeedCase& c = GetParam();
    Transform& t = MakeObject();
    // The linear ease is needed, as another ease would make the steps unequal even on a path of
    // constant speed.
    Tweens::Path(t, c.points, 1.f, c.type, PathMode::Ignore, 20).SetEase(Ease::Linear);
    std::vector<Vector3> samples{t.position()};
    for (int i = 0; i < 10; ++i) {
        // Ten samples of six frames span the 60 frames of the one-second path, so the last one
        // falls on its end.
        Frames(6);
        samples.push_back(t.position());
    }
    std::vector<float> steps;
    // These are straight chords, a little shorter than the path where it bends between samples,
    // which the 5% tolerance allows for. In LinearUneven the length is 1 + 9 = 10, so steps are 1
    // long and the corner falls on a sample, where no chord cuts it.
    for (std::size_t i = 1; i < samples.size(); ++i) steps.push_back((samples[i] - samples[i - 1]).magnitude());
    const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_GT(*lo, 0.f);
    EXPECT_LT((*hi - *lo) / *hi, 0.05f) << "shortest step " << *lo << ", longest " << *hi;
    EXPECT_NEAR((samples.back() - c.end).magnitude(), 0.f, 1e-4f) << "ends on the last waypoint";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PathSpeed,
    ::testing::Values(
        // A short first leg and a long second one: linear time per segment would run 9x faster on the second.
        SpeedCase{"LinearUneven", PathType::Linear, {{1, 0, 0}, {1, 9, 0}}, {1, 9, 0}},
        SpeedCase{"CatmullRomBend", PathType::CatmullRom, {{1, 0.2f, 0}, {2, 2, 0}, {6, 2.5f, 0}, {6.5f, 6, 0}}, {6.5f, 6, 0}},
        SpeedCase{"BezierArc", PathType::CubicBezier, {{8, 0, 0}, {0, 6, 0}, {8, 6, 0}}, {8, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paths, StartsAtTheCurrentPositionAndPassesThroughTheWaypoints) {
    Transform& t = MakeObject();
    t.SetPosition({5, 5, 0});
    // The length is 1 + 1 = 2, so frame 30 is at the corner after 1 unit, frame 45 at 1.5, which
    // is y = 5.5, and frame 65 is past the end.
    Tweens::Path(t, {{6, 5, 0}, {6, 6, 0}}, 1.f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(t.position().x, 6.f, 1e-3f) << "half the length is the middle waypoint";
    EXPECT_NEAR(t.position().y, 5.f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(t.position().x, 6.f, 1e-3f);
    EXPECT_NEAR(t.position().y, 5.5f, 1e-3f);
    Frames(20);
    EXPECT_EQ(t.position(), Vector3(6, 6, 0));
}

TEST_F(Paths, CatmullRomAndBezierPassThroughTheirWaypoints) {
    Transform& a = MakeObject("A");
    Transform& b = MakeObject("B");
    std::vector<Vector3> seenA, seenB;
    Tweens::Path(a, {{2, 3, 0}, {5, -1, 0}, {7, 0, 0}}, 1.f, PathType::CatmullRom)
        .OnWaypointChange([&](int) { seenA.push_back(a.position()); });
    // (waypoint, control1, control2) triples.
    Tweens::Path(b, {{4, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 4, 0}, {5, 1, 0}, {5, 3, 0}}, 1.f, PathType::CubicBezier)
        .OnWaypointChange([&](int) { seenB.push_back(b.position()); });
    Frames(70);
    // The start counts as waypoint 0, hence four reports for three waypoints. The size asserts
    // stop the test before the loops below could index past a shorter list.
    ASSERT_EQ(seenA.size(), 4u);
    ASSERT_EQ(seenB.size(), 3u) << "two segments: the start and two waypoints";
    const std::vector<Vector3> wantA{{0, 0, 0}, {2, 3, 0}, {5, -1, 0}, {7, 0, 0}};
    const std::vector<Vector3> wantB{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    // A waypoint is reported in the frame that passes it, so the object is at most a frame's travel beyond it.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_LT((seenA[i] - wantA[i]).magnitude(), 0.6f) << "waypoint " << i;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LT((seenB[i] - wantB[i]).magnitude(), 0.6f) << "waypoint " << i;
    EXPECT_EQ(a.position(), Vector3(7, 0, 0));
    EXPECT_EQ(b.position(), Vector3(4, 4, 0));
}

struct WaypointCase {
    const char* name;
    int loops;
    LoopType type;
    int framesPerStep;  // a time scale: larger steps jump several waypoints in one update
    std::vector<int> expected;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const WaypointCase& c, std::ostream* out) { *out << c.name; }

class PathWaypoints : public TweenFixture, public ::testing::WithParamInterface<WaypointCase> {};

TEST_P(PathWaypoints, ReportsEachWaypointOnceInTheOrderPassed) {
    const WaypointCase& c = GetParam();
    Transform& t = MakeObject();
    std::vector<int> seen;
    Tweens::Path(t, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnWaypointChange([&](int n) { seen.push_back(n); });
    // Dividing the step count by the time scale keeps the simulated time alike: 200 steps at scale
    // 1, or 8 at scale 25. At 25 a step covers 25/60 s, about 1.25 units of the 3, so the first
    // update passes waypoint 1 and the second, at 2.5, waypoint 2.
    Time::SetTimeScale(static_cast<float>(c.framesPerStep));
    harness.Step(200 / c.framesPerStep);
    EXPECT_EQ(seen, c.expected);
}

// Yoyo turns round at waypoint 3 and reports it once, whereas Restart jumps from 3 back to the
// start and reports 3 and then 0.
INSTANTIATE_TEST_SUITE_P(
    Loops, PathWaypoints,
    ::testing::Values(WaypointCase{"Once", 1, LoopType::Restart, 1, {0, 1, 2, 3}},
                      WaypointCase{"OnceInBigSteps", 1, LoopType::Restart, 25, {0, 1, 2, 3}},
                      WaypointCase{"Yoyo", 2, LoopType::Yoyo, 1, {0, 1, 2, 3, 2, 1, 0}},
                      WaypointCase{"Restart", 2, LoopType::Restart, 1, {0, 1, 2, 3, 0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paths, SpeedBasedReadsTheDurationAsUnitsPerSecondAlongTheLength) {
    Transform& t = MakeObject();
    // Length 3 + 4 = 7 at 3.5 units per second: two seconds.
    Tween tween = Tweens::Path(t, {{3, 0, 0}, {3, 4, 0}}, 3.5f).SetSpeedBased().SetEase(Ease::Linear).OnComplete(Record("done"));
    // After one second 3.5 units are covered: 3 along x and 0.5 up. The duration is checked while
    // the tween runs, when the speed has to have become 7 / 3.5 = 2 seconds.
    Frames(60);
    EXPECT_NEAR(tween.Duration(), 2.f, 1e-4f);
    EXPECT_NEAR(t.position().x, 3.f, 1e-3f);
    EXPECT_NEAR(t.position().y, 0.5f, 1e-3f);
    Frames(61);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_EQ(t.position(), Vector3(3, 4, 0));
}

TEST_F(Paths, RelativeAndIncrementalPathsOffsetFromTheStart) {
    Transform& t = MakeObject();
    t.SetPosition({10, 0, 0});
    // The waypoints are offsets from (10, 0, 0), and each incremental pass begins where the one
    // before ended: a pass adds 2 in x, giving 12, 14 and 16. Three half-second passes need 90 of
    // the 100 frames.
    Tweens::Path(t, {{1, 1, 0}, {2, 0, 0}}, 0.5f).SetRelative().SetLoops(3, LoopType::Incremental);
    Frames(100);
    EXPECT_NEAR((t.position() - Vector3(16, 0, 0)).magnitude(), 0.f, 1e-4f);
}

TEST_F(Paths, LocalPathMovesInTheParentsSpace) {
    Transform& parent = MakeObject("Parent");
    Transform& child = GameObject::Create("Child", &parent).transform();
    parent.SetPosition({0, 10, 0});
    child.SetLocalPosition({1, 0, 0});
    Tweens::LocalPath(child, {{1, 2, 0}}, 1.f).SetEase(Ease::Linear);
    Frames(30);
    // Moving the parent halfway would expose a path kept in world space. With an unrotated,
    // unscaled parent the child's world end is the sum (100 + 1, 10 + 2, 0).
    parent.SetPosition({100, 10, 0});
    Frames(31);
    EXPECT_EQ(child.localPosition(), Vector3(1, 2, 0));
    EXPECT_NEAR((child.position() - Vector3(101, 12, 0)).magnitude(), 0.f, 1e-4f);
}

struct ModeCase {
    const char* name;
    PathMode mode;
    Vector3 direction;  // of travel
    Vector3 expectedEuler;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class PathModes : public TweenFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PathModes, TurnTheObjectToLookAlongThePath) {
    const ModeCase& c = GetParam();
    Transform& t = MakeObject();
    const Vector3 startEuler = t.eulerAngles();
    Tweens::Path(t, {c.direction * 4.f}, 1.f, PathType::Linear, c.mode);
    Frames(20);
    const Quaternion want = Quaternion::Euler(c.expectedEuler);
    // The angle between quaternions is compared because different Euler triples can mean the same
    // rotation, such as -90 and 270 degrees.
    EXPECT_LT(Quaternion::Angle(t.rotation(), want), 0.5f) << "angles now " << t.eulerAngles().x << ", "
                                                           << t.eulerAngles().y << ", " << t.eulerAngles().z;
    if (c.mode == PathMode::Ignore) {
        EXPECT_EQ(t.eulerAngles(), startEuler);
    }
}

// Full3D turns z towards the travel, so moving along x is 90 degrees about y. TopDown2D turns x
// towards it about z by atan2(y, x): (-3, 1, 0) gives 180 - 18.435 = 161.565. Sidescroller2D faces
// left by a half turn about y, which keeps the object upright, where TopDown2D turns it upside
// down.
INSTANTIATE_TEST_SUITE_P(
    Modes, PathModes,
    ::testing::Values(ModeCase{"Ignore", PathMode::Ignore, {0, 1, 0}, {0, 0, 0}},
                      ModeCase{"Full3DRight", PathMode::Full3D, {1, 0, 0}, {0, 90, 0}},
                      ModeCase{"TopDownUp", PathMode::TopDown2D, {0, 1, 0}, {0, 0, 90}},
                      ModeCase{"TopDownLeft", PathMode::TopDown2D, {-1, 0, 0}, {0, 0, 180}},
                      ModeCase{"TopDownRight", PathMode::TopDown2D, {1, 0, 0}, {0, 0, 0}},
                      ModeCase{"TopDownDown", PathMode::TopDown2D, {0, -1, 0}, {0, 0, -90}},
                      ModeCase{"TopDownDownLeft", PathMode::TopDown2D, {-1, -1, 0}, {0, 0, -135}},
                      ModeCase{"TopDownUpLeft", PathMode::TopDown2D, {-3, 1, 0}, {0, 0, 161.565f}},
                      ModeCase{"SidescrollerLeft", PathMode::Sidescroller2D, {-1, 0, 0}, {0, 180, 0}},
                      ModeCase{"SidescrollerClimbRight", PathMode::Sidescroller2D, {1, 1, 0}, {0, 0, 45}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paths, BadPointsAreRefusedAndAnIncompleteBezierTripleIsDropped) {
    Transform& t = MakeObject();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Tweens::Path(t, {{1, 0, 0}, {nan, 0, 0}}, 1.f).IsActive());
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "not finite"));

    // The first three points form one whole triple and (9, 9, 9) opens a second that is missing
    // its controls. The error is logged, yet the path still runs through the whole triple and ends
    // at (2, 0, 0).
    Tweens::Path(t, {{2, 0, 0}, {0, 1, 0}, {2, 1, 0}, {9, 9, 9}}, 0.5f, PathType::CubicBezier);
    Frames(40);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "triple"));
    EXPECT_EQ(t.position(), Vector3(2, 0, 0));
}

TEST(TweenPathGeometry, DistancesMapToWaypointsAlongTheLength) {
    // The legs are 1 and 3 long. WaypointAt gives the last waypoint reached, so 0.99 is still 0
    // and 1.01 is 1; distance 2.5 lies 1.5 up the second leg, and distances outside 0 to 4 clamp
    // to the ends.
    TweenPath path(PathType::Linear, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, 5);
    EXPECT_FLOAT_EQ(path.length(), 4.f);
    EXPECT_EQ(path.WaypointAt(0.f), 0);
    EXPECT_EQ(path.WaypointAt(0.99f), 0);
    EXPECT_EQ(path.WaypointAt(1.01f), 1);
    EXPECT_EQ(path.WaypointAt(4.f), 2);
    EXPECT_FLOAT_EQ(path.DistanceToWaypoint(1), 1.f);
    EXPECT_EQ(path.PointAt(2.5f), Vector3(1, 1.5f, 0));
    EXPECT_EQ(path.PointAt(-1.f), Vector3(0, 0, 0));
    EXPECT_EQ(path.PointAt(99.f), Vector3(1, 3, 0));
}

TEST(TweenPathGeometry, PointsAreTheSameWhateverOrderTheyAreAskedIn) {
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 1, 0}, {3, -1, 0}, {5, 2, 0}};
    // One object answers the whole list while a new one answers each distance, so whatever PointAt
    // might remember between calls must not alter the result.
    TweenPath walked(PathType::CatmullRom, points, 8);
    // Small steps forward, a step back, jumps both ways, the same sample twice, both ends.
    const float distances[] = {0.f, 0.05f, 0.1f, 0.4f, 0.35f, 3.f, 0.2f, 0.2f, 5.5f, 5.6f, 1.f, 99.f, 0.01f, -1.f};
    for (float d : distances) {
        const TweenPath fresh(PathType::CatmullRom, points, 8);
        EXPECT_EQ(walked.PointAt(d), fresh.PointAt(d)) << "at " << d;
    }
}

// A moved path is the path of the moved points, point for point, for each kind of curve.
TEST(TweenPathGeometry, AMovedPathIsThePathOfTheMovedPoints) {
    const Vector3 offset{3.5f, -2.25f, 1.f};
    // Four points suit each type: for CubicBezier they are the start and one whole triple.
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 1, 0}, {3, -1, 0.5f}, {5, 2, 0}};
    for (PathType type : {PathType::Linear, PathType::CatmullRom, PathType::CubicBezier}) {
        std::vector<Vector3> moved;
        for (const Vector3& p : points) moved.push_back(p + offset);
        TweenPath path(type, points, 6);
        path.Translate(offset);
        const TweenPath built(type, moved, 6);
        for (float share : {0.f, 0.13f, 0.5f, 0.77f, 1.f}) {
            const float d = path.length() * share;
            // A small tolerance is needed because adding the offset before or after interpolation
            // can round differently.
            EXPECT_NEAR((path.PointAt(d) - built.PointAt(d)).magnitude(), 0.f, 1e-5f)
                << static_cast<int>(type) << " at " << share;
            EXPECT_NE(path.PointAt(d), TweenPath(type, points, 6).PointAt(d)) << "the path did not move";
        }
    }
}

}  // namespace
