/*
 * Checks the edge rules and updates of the 2D Rect and the 3D Bounds against small hand-computed
 * shapes. Rect is built from a corner and a size, Bounds from a centre and a full size, so the
 * same numbers mean different regions in each. They also treat borders differently: a Rect
 * excludes its high edges and needs shared area to overlap, while Bounds includes its faces and
 * counts touching as intersecting. The tests that modify a shape apply their changes in sequence,
 * so each expectation builds on the earlier ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/bounds.hpp"
#include "engine/math/rect.hpp"

namespace engine {
namespace {

TEST(Rect, EdgesAndCenter) {
    Rect rect(1.f, 2.f, 4.f, 6.f);
    EXPECT_EQ(rect.xMax(), 5.f);
    EXPECT_EQ(rect.yMax(), 8.f);
    EXPECT_TRUE(rect.center() == Vector2(3.f, 5.f));
    // MinMaxRect takes the two corners rather than a corner and a size: 5 - 1 gives width 4 and 8
    // - 2 gives height 6.
    EXPECT_EQ(Rect::MinMaxRect(1.f, 2.f, 5.f, 8.f), rect);

    rect.SetXMin(0.f);  // the right edge stays
    EXPECT_EQ(rect, Rect(0.f, 2.f, 5.f, 6.f));
    // The top stays at 8, so raising the bottom from 2 to 4 shrinks the height from 6 to 4.
    rect.SetYMin(4.f);
    EXPECT_EQ(rect, Rect(0.f, 4.f, 5.f, 4.f));
    rect.SetXMax(2.f);
    EXPECT_EQ(rect, Rect(0.f, 4.f, 2.f, 4.f));
    rect.SetCenter(Vector2(10.f, 10.f));  // the size stays
    EXPECT_EQ(rect, Rect(9.f, 8.f, 2.f, 4.f));
}

// Leaving out the high edges means a point on the border between two adjacent rects belongs to
// just one of them.
TEST(Rect, ContainsIncludesTheLowEdgesOnly) {
    const Rect rect(0.f, 0.f, 2.f, 1.f);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{1.f, 0.5f}, true}, {{0.f, 0.f}, true},     {{0.f, 0.5f}, true},     {{2.f, 0.5f}, false},
        {{1.f, 1.f}, false}, {{1.99f, 0.99f}, true}, {{-0.01f, 0.5f}, false}, {{1.f, -0.01f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.ToString();

    // Negative sizes make this cover the same area as 0..2 by 0..1, but it contains nothing unless
    // the caller passes true to allow inversion. The z of 7 plays no part.
    const Rect inverted(2.f, 1.f, -2.f, -1.f);
    EXPECT_FALSE(inverted.Contains(Vector2(1.f, 0.5f)));
    EXPECT_TRUE(inverted.Contains(Vector3(1.f, 0.5f, 7.f), true));
    EXPECT_FALSE(inverted.Contains(Vector3(1.f, 0.5f, 7.f), false));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect rect(0.f, 0.f, 2.f, 2.f);
    struct Case {
        Rect other;
        bool overlaps;
    };
    const std::vector<Case> cases = {
        {{1.f, 1.f, 2.f, 2.f}, true},   {{0.5f, 0.5f, 0.5f, 0.5f}, true}, {{-1.f, -1.f, 4.f, 4.f}, true},
        {{2.f, 0.f, 1.f, 2.f}, false},  {{0.f, 2.f, 2.f, 1.f}, false},    {{3.f, 3.f, 1.f, 1.f}, false},
        {{-1.f, 0.f, 1.f, 2.f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.Overlaps(c.other), c.overlaps) << c.other.ToString();
        // Overlap must not depend on which rect is asked.
        EXPECT_EQ(c.other.Overlaps(rect), c.overlaps) << c.other.ToString();
    }
    const Rect inverted(3.f, 3.f, -2.f, -2.f);  // covers 1..3
    EXPECT_FALSE(rect.Overlaps(inverted));
    EXPECT_TRUE(rect.Overlaps(inverted, true));
}

TEST(Bounds, CornersContainsAndIntersects) {
    // The second argument is the full size, so extents are half of it and the box runs from the
    // origin to (2, 4, 6).
    const Bounds box(Vector3(1.f, 2.f, 3.f), Vector3(2.f, 4.f, 6.f));
    EXPECT_TRUE(box.extents == Vector3(1.f, 2.f, 3.f));
    EXPECT_TRUE(box.min() == Vector3(0.f, 0.f, 0.f));
    EXPECT_TRUE(box.max() == Vector3(2.f, 4.f, 6.f));
    EXPECT_TRUE(box.Contains(Vector3(2.f, 4.f, 6.f)));  // faces are inside
    EXPECT_TRUE(box.Contains(Vector3(1.f, 1.f, 1.f)));
    EXPECT_FALSE(box.Contains(Vector3(2.01f, 1.f, 1.f)));

    struct Case {
        Bounds other;
        bool intersects;
    };
    // The first case spans x from 2 to 4 and meets the box at x = 2; moving its centre to 3.5
    // starts it at 2.5 and leaves a gap.
    const std::vector<Case> cases = {
        {Bounds(Vector3(3.f, 2.f, 3.f), Vector3(2.f, 2.f, 2.f)), true},     // touching faces
        {Bounds(Vector3(1.f, 2.f, 3.f), Vector3(0.5f, 0.5f, 0.5f)), true},  // inside
        {Bounds(Vector3(3.5f, 2.f, 3.f), Vector3(2.f, 2.f, 2.f)), false},
        {Bounds(Vector3(1.f, 2.f, -2.f), Vector3(2.f, 2.f, 2.f)), false},  // apart on z only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Intersects(c.other), c.intersects) << c.other.ToString();
        EXPECT_EQ(c.other.Intersects(box), c.intersects) << c.other.ToString();
    }
}

TEST(Bounds, EncapsulateGrowsToCover) {
    // A zero-size box still holds its centre, so the origin stays covered as the box grows; that
    // is why the minimum z below is 0 although both points have z of 0 or more.
    Bounds box(Vector3::zero(), Vector3::zero());
    box.Encapsulate(Vector3(2.f, -1.f, 0.f));
    box.Encapsulate(Vector3(-1.f, 3.f, 1.f));
    EXPECT_TRUE(box.min() == Vector3(-1.f, -1.f, 0.f));
    EXPECT_TRUE(box.max() == Vector3(2.f, 3.f, 1.f));
    // This box spans 9..11 on x and -1..1 on y and z, so it moves the maximum x and the minimum z.
    box.Encapsulate(Bounds(Vector3(10.f, 0.f, 0.f), Vector3(2.f, 2.f, 2.f)));
    EXPECT_TRUE(box.max() == Vector3(11.f, 3.f, 1.f));
    EXPECT_TRUE(box.min() == Vector3(-1.f, -1.f, -1.f));
    box.Encapsulate(Vector3(0.f, 0.f, 0.f));  // already inside: no change
    EXPECT_TRUE(box.max() == Vector3(11.f, 3.f, 1.f));
    // Expand adds to the full size, so each face moves out by 1 and (12, 4, 2) becomes (14, 6, 4).
    box.Expand(2.f);
    EXPECT_TRUE(box.size() == Vector3(14.f, 6.f, 4.f));
}

TEST(Bounds, ClosestPointAndDistance) {
    const Bounds box(Vector3::zero(), Vector3(2.f, 2.f, 2.f));
    // Each axis is clamped to -1..1 separately, and a point already inside comes back unchanged.
    EXPECT_TRUE(box.ClosestPoint(Vector3(5.f, 0.5f, -3.f)) == Vector3(1.f, 0.5f, -1.f));
    EXPECT_TRUE(box.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)) == Vector3(0.2f, 0.3f, 0.4f));
    // The nearest point is (1, 1, 0), leaving gaps of 3 and 4 on x and y.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(4.f, 5.f, 0.f)), 9.f + 16.f);
    EXPECT_EQ(box.SqrDistance(Vector3(0.5f, 0.f, 0.f)), 0.f);
}

}  // namespace
}  // namespace engine
