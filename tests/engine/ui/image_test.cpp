/*
 * Measures the polygons that the fill, clip and slice helpers return, with no scene or renderer
 * involved. A test passes a target rectangle and a uv rectangle to a geometry function, then looks
 * at the summed area of the pieces, at vertex positions, or at how uv relates to position. Area
 * shows how much is covered, while the vertex checks show where the pieces lie.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_geometry.hpp"

namespace {

using engine::FillMethod;
using engine::Rect;

// An overlap counts twice in this sum and a gap is missing from it. An empty list gives 0, which
// suits the cases that expect no fill.
float Area(const std::vector<engine::UiPolygon>& pieces) {
    float a = 0.f;
    for (const auto& p : pieces) a += engine::PolygonArea(p);
    return a;
}

// The sweep is by angle, so the covered area matches the amount where the sweep ends on a
// corner or an edge centre (every eighth).
TEST(FilledGeometry, CoversTheFilledShareAndClampsTheAmount) {
    // The rect is 200 by 100, so dividing by 20000 below turns an area into a share. The triangle
    // from its centre to an edge centre and a neighbouring corner has area 100 * 50 / 2 = 2500, an
    // eighth.
    const Rect rect(-100, -50, 200, 100);
    const Rect uv(0, 0, 1, 1);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float expectedShare;
    };
    // Amounts outside 0..1 are clamped: 1.7 fills all, -1 fills nothing. NaN compares false with
    // everything, so it needs its own handling to end up as 0.
    for (const Case& c : std::vector<Case>{{FillMethod::Horizontal, 0, 0.3f, 0.3f},
                                           {FillMethod::Horizontal, 1, 1.7f, 1.f},
                                           {FillMethod::Vertical, 1, 0.5f, 0.5f},
                                           {FillMethod::Vertical, 0, -1.f, 0.f},
                                           {FillMethod::Radial360, 0, 0.125f, 0.125f},
                                           {FillMethod::Radial360, 2, 0.25f, 0.25f},
                                           {FillMethod::Radial360, 1, 0.625f, 0.625f},  // eighths end on corners or edge centres
                                           {FillMethod::Radial360, 3, 1.f, 1.f},
                                           {FillMethod::Radial360, 0, std::nanf(""), 0.f}}) {
        EXPECT_NEAR(Area(engine::FilledGeometry(rect, uv, c.method, c.origin, c.amount)) / 20000.f, c.expectedShare,
                    1e-3f)
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    }
}

TEST(FilledGeometry, StartsAtItsOrigin) {
    const Rect rect(0, 0, 100, 100);
    const Rect uv(0, 0, 1, 1);
    // Origin 1 fills from the right: a quarter of 100 units spans x 75 to 100.
    auto right = engine::FilledGeometry(rect, uv, FillMethod::Horizontal, 1, 0.25f);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NEAR(right[0][0].position.x, 75.f, 1e-4f);
    EXPECT_NEAR(right[0][0].uv.x, 0.75f, 1e-4f);  // the texture is cut, not squeezed
    // A clockwise quarter from the top covers the upper-right quadrant only.
    auto quarter = engine::FilledGeometry(rect, uv, FillMethod::Radial360, 2, 0.25f);
    for (const auto& piece : quarter) {
        for (const auto& v : piece) {
            EXPECT_GE(v.position.x, 50.f - 1e-3f);
            EXPECT_GE(v.position.y, 50.f - 1e-3f);
        }
    }
    // Counter-clockwise goes the other way.
    auto ccw = engine::FilledGeometry(rect, uv, FillMethod::Radial360, 2, 0.25f, false);
    for (const auto& piece : ccw) {
        for (const auto& v : piece) EXPECT_LE(v.position.x, 50.f + 1e-3f);
    }
}

TEST(ClipPolygon, CutsToTheRectAndInterpolatesUvs) {
    const auto square = engine::RectPolygon(Rect(0, 0, 100, 100), Rect(0, 0, 1, 1));
    // The clip rect spans x 50..150 and y -10..50, so its overlap with the square is 50 by 50.
    const auto clipped = engine::ClipPolygon(square, Rect(50, -10, 100, 60));
    EXPECT_NEAR(engine::PolygonArea(clipped), 50.f * 50.f, 1e-2f);
    // The square maps 0..100 to uv 0..1, so a vertex created by a cut at x = 50 must get u = 0.5.
    for (const auto& v : clipped) {
        EXPECT_NEAR(v.uv.x, v.position.x / 100.f, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.position.y / 100.f, 1e-5f);
    }
    EXPECT_TRUE(engine::ClipPolygon(square, Rect(200, 200, 10, 10)).empty());
}

TEST(SlicedGeometry, KeepsBordersAndShrinksThemWhenTooWide) {
    const Rect uv(0, 0, 1, 1);
    auto nine = engine::SlicedGeometry(Rect(0, 0, 300, 100), uv, {20, 20, 20, 20}, {0.1f, 0.1f, 0.1f, 0.1f});
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_NEAR(nine[0][2].position.x, 20.f, 1e-4f);  // the lower-left corner piece stays 20 wide
    EXPECT_NEAR(nine[0][2].uv.x, 0.1f, 1e-5f);
    EXPECT_NEAR(Area(nine), 300.f * 100.f, 1e-1f);
    // Two borders of 20 ask for 40 units where the rect has 20, so they must shrink to stay inside
    // it.
    auto narrow = engine::SlicedGeometry(Rect(0, 0, 20, 100), uv, {20, 20, 20, 20}, {0.1f, 0.1f, 0.1f, 0.1f});
    EXPECT_NEAR(Area(narrow), 20.f * 100.f, 1e-1f);
}

}  // namespace
