/*
 * Checks how points and a LineStyle become segment, corner and cap quads, and how LineRenderer
 * places its points and bounds in the world. The geometry tests call BuildLineQuads directly,
 * without a harness, pick out one kind of quad and measure its corners. They rely on a fixed
 * corner order: 0 to 1 runs along the right-hand edge from start to end, 2 to 3 runs back along
 * the left-hand edge. The renderer test at the end needs a harness, because it creates a game
 * object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/lines/line_geometry.hpp"
#include "engine/render/lines/line_renderer.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::Color;
using engine::LineQuad;
using engine::LineQuadKind;
using engine::LineStyle;
using engine::Vector3;

// Keeps the order of the input, so the result can be indexed along the line: the first segment
// found is the first one drawn.
std::vector<LineQuad> OfKind(const std::vector<LineQuad>& quads, LineQuadKind kind) {
    std::vector<LineQuad> out;
    for (const LineQuad& q : quads) {
        if (q.kind == kind) out.push_back(q);
    }
    return out;
}

// Full thickness across a segment quad at its start (corner 0 to 3) and its end (corner 1 to 2).
float StartWidth(const LineQuad& q) { return Vector3::Distance(q.corners[0], q.corners[3]); }
float EndWidth(const LineQuad& q) { return Vector3::Distance(q.corners[1], q.corners[2]); }

// Each channel must differ by less than eps, alpha included, so a colour with the right hue but
// the wrong opacity does not match.
bool Near(Color a, Color b, float eps = 0.03f) {
    return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
           std::fabs(a.a - b.a) < eps;
}

TEST(LineGeometry, SegmentCountsFollowPointsLoopAndRepeats) {
    struct Case {
        std::string name;
        std::vector<Vector3> points;
        bool loop;
        int segments;
    };
    // Only neighbouring repeats merge: the five points of "repeats merge" leave three, which gives
    // two segments. In a loop the last point also neighbours the first, so the repeated (0, 0, 0)
    // is dropped and three points give three segments, with no closing piece of zero length.
    // Looping a single place gives nothing.
    const std::vector<Case> cases{
        {"no points", {}, false, 0},
        {"one point", {{1, 1, 0}}, false, 0},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, false, 1},
        {"open square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, 3},
        {"closed square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, 4},
        {"repeats merge", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, 2},
        {"loop repeating its first point", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, true, 3},
        {"all the same point", {{2, 2, 0}, {2, 2, 0}}, true, 0},
    };
    for (const Case& c : cases) {
        LineStyle style;
        style.loop = c.loop;
        const auto quads = engine::BuildLineQuads(c.points, style);
        // The count computed from the points and the number of segment quads built must agree.
        // That holds here because the style has no colour change, which would cut one segment into
        // several quads.
        EXPECT_EQ(engine::LineSegmentCount(c.points, c.loop), c.segments) << c.name;
        EXPECT_EQ(static_cast<int>(OfKind(quads, LineQuadKind::Segment).size()), c.segments) << c.name;
    }
}

TEST(LineGeometry, WidthsAtBothEndsAndAlongACurve) {
    // The middle point lies halfway along the length of 4, so its width is the one at 0.5. For the
    // taper that is 1 + (0.2 - 1) * 0.5 = 0.6, and the multiplier of 2 makes it 1.2.
    const std::vector<Vector3> straight{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    struct Case {
        std::string name;
        LineStyle style;
        float first, middle, last;
    };
    LineStyle taper;
    taper.startWidth = 1.f;
    taper.endWidth = 0.2f;
    LineStyle doubled = taper;
    doubled.widthMultiplier = 2.f;
    LineStyle curve;
    // Each key is a position along the line and a width. In order they read 0.5 at the start, 2 in
    // the middle and 0 at the end, which are the three widths expected below.
    curve.widthCurve.keys = {{1.f, 0.f}, {0.f, 0.5f}, {0.5f, 2.f}};  // unsorted on purpose
    LineStyle negative;
    negative.startWidth = -1.f;
    negative.endWidth = 1.f;
    const std::vector<Case> cases{
        {"taper", taper, 1.f, 0.6f, 0.2f},
        {"multiplier", doubled, 2.f, 1.2f, 0.4f},
        {"curve replaces start/end", curve, 0.5f, 2.f, 0.f},
    };
    for (const Case& c : cases) {
        const auto segments = OfKind(engine::BuildLineQuads(straight, c.style), LineQuadKind::Segment);
        ASSERT_EQ(segments.size(), 2u) << c.name;
        EXPECT_NEAR(StartWidth(segments[0]), c.first, 1e-4f) << c.name;
        // The end of the first segment and the start of the second are both compared with the
        // middle width, so a step in thickness at the joint would fail.
        EXPECT_NEAR(EndWidth(segments[0]), c.middle, 1e-4f) << c.name;
        EXPECT_NEAR(StartWidth(segments[1]), c.middle, 1e-4f) << c.name;
        EXPECT_NEAR(EndWidth(segments[1]), c.last, 1e-4f) << c.name;
    }
    EXPECT_EQ(negative.WidthAt(0.f), 0.f);  // never a negative thickness
    // The width is interpolated first and clamped afterwards: -1 + 2 * 0.75 = 0.5. Clamping the
    // start width to 0 beforehand would give 0.75 instead.
    EXPECT_NEAR(negative.WidthAt(0.75f), 0.5f, 1e-5f);
}

TEST(LineGeometry, EdgesLieOnBothSidesAtHalfTheWidth) {
    LineStyle style;
    style.startWidth = style.endWidth = 0.4f;
    const auto quads = engine::BuildLineQuads({{0, 0, 1}, {0, 3, 1}}, style);
    ASSERT_EQ(quads.size(), 1u);
    // Going up: the right-hand edge is at +x, the left-hand one at -x; depth follows the points.
    const std::vector<Vector3> expected{{0.2f, 0, 1}, {0.2f, 3, 1}, {-0.2f, 3, 1}, {-0.2f, 0, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(quads[0].corners[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(quads[0].corners[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(quads[0].corners[i].z, expected[i].z, 1e-5f) << i;
    }
    // Across the line the texture runs from y = 0 on the right-hand edge to y = 1 on the left-hand
    // one; along it x reaches 1 at the end.
    EXPECT_NEAR(quads[0].uvs[0].y, 0.f, 1e-6f);
    EXPECT_NEAR(quads[0].uvs[2].y, 1.f, 1e-6f);
    EXPECT_NEAR(quads[0].uvs[1].x, 1.f, 1e-6f);
}

TEST(LineGeometry, ALoopClosesAndMitresEveryCorner) {
    LineStyle style;
    style.loop = true;
    style.startWidth = style.endWidth = 0.2f;
    const auto quads = engine::BuildLineQuads({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, style);
    const auto segments = OfKind(quads, LineQuadKind::Segment);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_TRUE(OfKind(quads, LineQuadKind::Corner).empty());  // right angles are mitred
    // Each segment ends exactly where the next starts, the last one included.
    for (std::size_t s = 0; s < 4; ++s) {
        const LineQuad& a = segments[s];
        // The remainder brings the last segment back to the first, so the closing joint is checked
        // like the others.
        const LineQuad& b = segments[(s + 1) % 4];
        EXPECT_NEAR(Vector3::Distance(a.corners[1], b.corners[0]), 0.f, 1e-5f) << s;
        EXPECT_NEAR(Vector3::Distance(a.corners[2], b.corners[3]), 0.f, 1e-5f) << s;
    }
    // The mitre of a square corner reaches the outer corner of the band.
    // Counter-clockwise, the left-hand edge is the inner one.
    EXPECT_NEAR(segments[3].corners[2].x, 0.1f, 1e-5f);
    EXPECT_NEAR(segments[3].corners[2].y, 0.1f, 1e-5f);
    // Segment 3 comes down the left side and ends at (0, 0). With half a width of 0.1, the outer
    // edges x = -0.1 and y = -0.1 cross at (-0.1, -0.1), and the inner ones at (0.1, 0.1).
    EXPECT_NEAR(segments[3].corners[1].x, -0.1f, 1e-5f);
    EXPECT_NEAR(segments[3].corners[1].y, -0.1f, 1e-5f);
    EXPECT_NEAR(segments[3].uvs[1].x, 1.f, 1e-6f);  // the closing segment ends the line
}

TEST(LineGeometry, RoundedCornersAndCapsAddFans) {
    struct Case {
        std::string name;
        int cornerVertices, capVertices;
        std::vector<Vector3> points;
        std::size_t corners, caps;
    };
    const std::vector<Vector3> bend{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // Turns back almost onto itself. The two edges would meet far away from the corner, so the
    // joint gets a single bevel quad even though no corner vertices were asked for.
    const std::vector<Vector3> hairpin{{0, 0, 0}, {1, 0, 0}, {0, 0.01f, 0}};
    // A fan has one quad more than the vertices asked for: 3 corner vertices give 4 quads, and 2
    // cap vertices give 3 at each of the two ends, 6 in all.
    const std::vector<Case> cases{
        {"plain", 0, 0, bend, 0, 0},
        {"rounded corner", 3, 0, bend, 4, 0},
        {"round caps", 0, 2, bend, 0, 6},
        {"too sharp to mitre bevels", 0, 0, hairpin, 1, 0},
    };
    for (const Case& c : cases) {
        LineStyle style;
        style.startWidth = style.endWidth = 0.2f;
        style.numCornerVertices = c.cornerVertices;
        style.numCapVertices = c.capVertices;
        const auto quads = engine::BuildLineQuads(c.points, style);
        EXPECT_EQ(OfKind(quads, LineQuadKind::Corner).size(), c.corners) << c.name;
        EXPECT_EQ(OfKind(quads, LineQuadKind::Cap).size(), c.caps) << c.name;
        for (const LineQuad& q : OfKind(quads, LineQuadKind::Cap)) {
            // Fan rims stay at half the width from the end point.
            const Vector3 centre = q.corners[0];
            EXPECT_NEAR(Vector3::Distance(centre, q.corners[1]), 0.1f, 1e-5f) << c.name;
            EXPECT_NEAR(Vector3::Distance(centre, q.corners[2]), 0.1f, 1e-5f) << c.name;
        }
    }
    // The rounded corner of a left turn bulges out on the right-hand (outer) side: below and right of (1, 0).
    LineStyle round;
    round.startWidth = round.endWidth = 0.2f;
    round.numCornerVertices = 3;
    for (const LineQuad& q : OfKind(engine::BuildLineQuads(bend, round), LineQuadKind::Corner)) {
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_GE(q.corners[i].x, 1.f - 1e-5f);
            EXPECT_LE(q.corners[i].y, 1e-5f);
        }
    }
    // The start cap lies behind the first point.
    LineStyle caps;
    caps.numCapVertices = 2;
    for (const LineQuad& q : OfKind(engine::BuildLineQuads(bend, caps), LineQuadKind::Cap)) {
        // Index 0 picks the cap at the first point. The other cap sits at (1, 1), where this bound
        // on x could not hold.
        if (q.index == 0) {
            EXPECT_LE(q.corners[2].x, 1e-5f);
        }
    }
}

TEST(LineGeometry, ColoursRunFromStartToEnd) {
    const std::vector<Vector3> straight{{0, 0, 0}, {4, 0, 0}};
    LineStyle twoColours;
    twoColours.startColor = Color::red();
    twoColours.endColor = Color::blue();
    const auto pieces = engine::BuildLineQuads(straight, twoColours);
    // Each quad has one flat colour, so a line that changes colour needs several quads even when
    // it is straight.
    ASSERT_GT(pieces.size(), 4u);  // one segment, cut so the change shows
    EXPECT_TRUE(Near(pieces.front().color, Color::red(), 0.05f));
    EXPECT_TRUE(Near(pieces.back().color, Color::blue(), 0.05f));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // Red has to fall from each piece to the next, which rules out repeated colours and pieces
        // out of order.
        EXPECT_LT(pieces[i].color.r, pieces[i - 1].color.r);
        EXPECT_NEAR(pieces[i].corners[0].x, pieces[i - 1].corners[1].x, 1e-5f);  // no gaps
    }

    LineStyle gradient;
    // Both ends are green, so a check of the end colours alone would take this line for a plain
    // one. The red key lies inside the only segment, and the cutting has to take it into account.
    gradient.colorGradient.keys = {{0.f, Color::green()}, {0.5f, Color::red()}, {1.f, Color::green()}};
    EXPECT_TRUE(Near(gradient.ColorAt(0.5f), Color::red()));
    const auto graded = engine::BuildLineQuads(straight, gradient);
    bool sawRed = false;
    for (const LineQuad& q : graded) sawRed = sawRed || q.color.r > 0.9f;
    EXPECT_TRUE(sawRed);  // a key inside one segment still shows
    EXPECT_TRUE(Near(graded.front().color, Color::green(), 0.1f));

    LineStyle solid;
    // Two equal colours leave nothing to show, so the segment stays in one piece.
    solid.startColor = solid.endColor = Color::yellow();
    EXPECT_EQ(engine::BuildLineQuads(straight, solid).size(), 1u);
}

TEST(LineRenderer, LocalPositionsFollowTheTransform) {
    engine::testing::Harness h;
    auto& go = engine::GameObject::Create("Line");
    go.transform().SetPosition({10.f, 0.f, 0.f});
    go.transform().SetLocalScale({2.f, 2.f, 1.f});
    auto& line = go.AddComponent<engine::LineRenderer>();
    // The same two points are read in both modes. In world space they are taken as they are. In
    // local space the scale of 2 and the position of 10 apply, so x = 1 becomes 10 + 2 * 1 = 12.
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    EXPECT_NEAR(line.WorldPositions()[1].x, 1.f, 1e-5f);  // world space by default
    line.useWorldSpace = false;
    const auto world = line.WorldPositions();
    EXPECT_NEAR(world[0].x, 10.f, 1e-5f);
    EXPECT_NEAR(world[1].x, 12.f, 1e-5f);
    const engine::Bounds b = line.bounds();
    EXPECT_NEAR(b.min().x, 10.f, 1e-4f);
    EXPECT_NEAR(b.max().x, 12.f, 1e-4f);
    // The line is flat, so its height is the bare width. With the y scale of 2 applied to it, the
    // result would be 0.2.
    EXPECT_NEAR(b.size().y, 0.1f, 1e-4f);  // widths stay in world units

    line.SetPositionCount(3);
    EXPECT_EQ(line.positionCount(), 3);
    // Sets the point that the new count has just added. It differs from the one before it, so it
    // makes a second segment.
    line.SetPosition(2, {1, 1, 0});
    EXPECT_EQ(line.segmentCount(), 2);
    // Only indices 0 to 2 exist now. Writing outside them is logged, and reading outside them
    // gives the zero vector.
    line.SetPosition(7, {5, 5, 5});
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "outside"));
    EXPECT_EQ(line.GetPosition(-1), Vector3::zero());
}

}  // namespace
