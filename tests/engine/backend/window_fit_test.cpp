// Where the game's window opens on displays of several sizes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/backend/window_fit.hpp"

namespace {

using engine::FitWindow;
using engine::WindowArea;

struct FitCase {
    const char* name;
    int width;
    int height;
    WindowArea usable;
    WindowArea expected;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, OpensInsideTheUsableAreaWithTheWantedAspect) {
    const FitCase& c = GetParam();
    const WindowArea area = FitWindow(c.width, c.height, c.usable);
    EXPECT_EQ(area.x, c.expected.x);
    EXPECT_EQ(area.y, c.expected.y);
    EXPECT_EQ(area.width, c.expected.width);
    EXPECT_EQ(area.height, c.expected.height);
    if (c.usable.width <= 0 || c.usable.height <= 0) return;  // nothing to stay inside
    EXPECT_GE(area.x, c.usable.x);
    EXPECT_GE(area.y, c.usable.y);
    EXPECT_LE(area.x + area.width, c.usable.x + c.usable.width);
    EXPECT_LE(area.y + area.height, c.usable.y + c.usable.height);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFit,
    ::testing::Values(
        // Room to spare: the wanted size, centred in the usable area (a panel 32 px high on top).
        FitCase{"RoomySpare", 1280, 720, {0, 32, 1920, 1048}, {320, 196, 1280, 720}},
        // 1280x720 on 1024x600: shrunk by 0.8 to 1024x576, not placed at -128,-60.
        FitCase{"SmallScreenWiderThanTall", 1280, 720, {0, 0, 1024, 600}, {0, 12, 1024, 576}},
        // Height-limited: a 16:9 window on a short usable area keeps 16:9.
        FitCase{"ShortArea", 1280, 720, {0, 0, 1600, 450}, {400, 0, 800, 450}},
        // Width-limited tall area (a phone shape standing up).
        FitCase{"NarrowArea", 2340, 1080, {0, 0, 1170, 2000}, {0, 730, 1170, 540}},
        // An exact fit, on a second display to the right of the first.
        FitCase{"ExactOnSecondDisplay", 1024, 768, {1920, 0, 1024, 768}, {1920, 0, 1024, 768}},
        // No usable area known: the wanted size at the area's corner.
        FitCase{"UnknownArea", 800, 360, {0, 0, 0, 0}, {0, 0, 800, 360}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
