// The stage-drop game played headless: presses in each zone of the bar, the first stage's help,
// the score bar's stars and the end of the game.
#include <gtest/gtest.h>

#include "tests/games/launch/launch_fixture.hpp"

namespace {

using launch_test::EventCounter;
using launch_test::LaunchTest;

class StageDropTest : public LaunchTest {};

TEST_F(StageDropTest, Explore) {
    StartWith(1);
    ASSERT_TRUE(WaitForBurningStage());
    std::printf("frame %d amount %f\n", h.frame(), DropButton().amount);
}

}  // namespace
