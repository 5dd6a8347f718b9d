// The stage-drop game played headless from a stored start at the stage drop: presses in each zone
// of the bar, a bar that fills, the first stage's help, the stars of the score bar at the end, and
// the ends that must come once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics2d.hpp"
#include "tests/games/launch/launch_fixture.hpp"
#include "toolkit/tutorials/finger.hpp"
#include "toolkit/tutorials/finger_tutorial.hpp"

namespace {

using launch_test::EventCounter;
using launch_test::LaunchTest;
using Minigame6::LounchButton;
using Minigame6::RocketStage;

class StageDropTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        StartWith(Minigame6::kStartWithStageDrop);
        ASSERT_TRUE(WaitForBurningStage());
    }
    // Runs until the game has ended and the end routine has recorded its stars.
    void RunToTheEnd() { ASSERT_TRUE(h.RunUntil([this] { return Rocket().isFinished(); }, 30.f)); h.RunFor(2.f); }
};

// --- the three zones of the bar ---

enum class Zone { Bad, Good, Fail };
struct PressCase {
    const char* name;
    float amount;
    Zone zone;
    float score;  // the score bar's target afterwards
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressZoneTest : public StageDropTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressZoneTest, APressIsClassifiedByTheFill) {
    const PressCase& c = GetParam();
    EventCounter bad(LounchButton::BadLounch), good(LounchButton::GoodLounch), fail(LounchButton::FailLounch);
    RocketStage& first = Stage(1);
    PressAt(c.amount);
    EXPECT_EQ(bad.count, c.zone == Zone::Bad ? 1 : 0);
    EXPECT_EQ(good.count, c.zone == Zone::Good ? 1 : 0);
    EXPECT_EQ(fail.count, c.zone == Zone::Fail ? 1 : 0);
    EXPECT_FLOAT_EQ(Score().targetValue(), c.score);
    EXPECT_EQ(first.rig->bodyType(), engine::BodyType::Dynamic);
    if (c.zone == Zone::Fail) {
        // Every stage breaks up; the rocket's flame goes out; the game is over.
        for (int id = 1; id <= 4; ++id) EXPECT_TRUE(Stage(id).isDestroyed) << id;
        EXPECT_FALSE(Rocket().Flame()->activeSelf());
        EXPECT_TRUE(Rocket().isFinished());
        EXPECT_EQ(engine::Physics2D::gravity(), engine::Vector2(0.f, 0.f));
    } else {
        // The stage tumbles away to the left and the next one burns after the pause.
        EXPECT_FALSE(first.stagePlaying);
        const float x = first.transform().position().x;
        h.RunFor(0.5f);
        EXPECT_LT(first.transform().position().x, x - 0.5f);
        EXPECT_FALSE(Rocket().isFinished());
        ASSERT_TRUE(WaitForBurningStage());
        EXPECT_EQ(Burning(), &Stage(2));
        for (int id = 2; id <= 4; ++id) EXPECT_FALSE(Stage(id).isDestroyed) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, PressZoneTest,
                         ::testing::Values(PressCase{"Early", 0.2f, Zone::Bad, 0.08f},
                                           PressCase{"EarlyAtTheEdge", 0.33f, Zone::Bad, 0.08f},
                                           PressCase{"GoodJustAboveEarly", 0.3301f, Zone::Good, 0.225f},
                                           PressCase{"GoodAtTheEdge", 0.66f, Zone::Good, 0.225f},
                                           PressCase{"LateJustAboveGood", 0.6601f, Zone::Fail, 0.f},
                                           PressCase{"Late", 0.9f, Zone::Fail, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageDropTest, ABarThatFillsBlowsTheRocketUpAfterTimeToFill) {
    EventCounter fail(LounchButton::FailLounch);
    PressAt(0.5f);  // the first stage, good; its help is over
    ASSERT_TRUE(WaitForBurningStage());
    LounchButton& button = DropButton();
    EXPECT_FLOAT_EQ(button.speedModify, 1.f);
    // 3 s at 1/60 s a frame: the bar gains 1/180 a frame and is full on the 180th step; the
    // check after it fails. The first step came with StartGame.
    int frames = 0;
    while (fail.count == 0 && frames < 400) {
        h.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 180);
    EXPECT_GE(button.amount, 1.f);
    EXPECT_TRUE(Rocket().isFinished());
    EXPECT_TRUE(Stage(2).isDestroyed);
}

// --- the first stage's help ---

TEST_F(StageDropTest, TheFirstStageSlowsToRestAndPointsAtTheButtonUntilThePress) {
    LounchButton& button = DropButton();
    auto& ring = Find<engine::RectTransform>("Canvas/Fokus");
    ASSERT_TRUE(h.RunUntil([&] { return button.amount >= 0.38f; }, 5.f));
    EXPECT_FLOAT_EQ(ring.localScale().x, 0.f);
    ASSERT_TRUE(h.RunUntil([&] { return button.amount >= 0.4f; }, 1.f));
    h.Step();
    EXPECT_GT(ring.localScale().x, 0.f);  // the ring is growing in
    EXPECT_FALSE(button.ft);
    // The bar slows for about a second and stops; it never runs backwards.
    ASSERT_TRUE(h.RunUntil([&] { return button.speedModify <= 0.f; }, 2.f));
    EXPECT_EQ(button.speedModify, 0.f);
    h.Step();
    const float resting = button.amount;
    EXPECT_GT(resting, 0.5f);
    EXPECT_LT(resting, 0.66f);  // it comes to rest in the good zone
    ASSERT_TRUE(button.ft);
    EXPECT_TRUE(button.ft->isPlaying);
    ASSERT_TRUE(button.ft->finger);
    EXPECT_EQ(button.ft->finger->gameObject().layer, 5);
    h.RunFor(2.f);
    EXPECT_FLOAT_EQ(button.amount, resting);
    EXPECT_FLOAT_EQ(ring.localScale().x, 1.f);

    // The press ends the help for good.
    EventCounter good(LounchButton::GoodLounch);
    button.Click();
    EXPECT_EQ(good.count, 1);
    EXPECT_FALSE(button.firstStage);
    EXPECT_FLOAT_EQ(button.speedModify, 1.f);
    EXPECT_FALSE(button.ft->isPlaying);
    h.RunFor(1.1f);
    EXPECT_FLOAT_EQ(ring.localScale().x, 0.f);
    EXPECT_FALSE(button.ft->finger && button.ft->finger->gameObject().activeSelf());

    // The second stage fills straight through without help.
    ASSERT_TRUE(WaitForBurningStage());
    const auto tutorial = button.ft;
    ASSERT_TRUE(h.RunUntil([&] { return button.amount >= 0.6f; }, 3.f));
    EXPECT_FLOAT_EQ(button.speedModify, 1.f);
    EXPECT_FLOAT_EQ(ring.localScale().x, 0.f);
    EXPECT_EQ(button.ft, tutorial);
    EXPECT_FALSE(button.ft->isPlaying);
}

TEST_F(StageDropTest, APressBeforeTheHelpIsAnOrdinaryDropAndNoHelpComesLater) {
    LounchButton& button = DropButton();
    auto& ring = Find<engine::RectTransform>("Canvas/Fokus");
    ASSERT_TRUE(h.RunUntil([&] { return button.amount >= 0.2f; }, 5.f));
    EventCounter bad(LounchButton::BadLounch);
    button.Click();
    EXPECT_EQ(bad.count, 1);
    EXPECT_FALSE(button.firstStage);
    ASSERT_TRUE(WaitForBurningStage());
    ASSERT_TRUE(h.RunUntil([&] { return button.amount >= 0.6f; }, 3.f));
    EXPECT_FLOAT_EQ(button.speedModify, 1.f);
    EXPECT_FLOAT_EQ(ring.localScale().x, 0.f);
    EXPECT_FALSE(button.ft);
}

// --- stars ---

struct RunCase {
    const char* name;
    std::vector<float> presses;  // one fill per stage press; above 0.66 blows the rocket up
    int stars;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class StarsTest : public StageDropTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(StarsTest, TheResultCountsTheBarWithTheLastDropIncluded) {
    const RunCase& c = GetParam();
    EventCounter finished(Rocket().OnMinigameFinish);
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
        if (i > 0) ASSERT_TRUE(WaitForBurningStage()) << i;
        EXPECT_EQ(RecordedStars(), 0) << i;
        PressAt(c.presses[i]);
    }
    RunToTheEnd();
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(RecordedStars(), c.stars);
    // The bar's own star count agrees once its slide is over.
    EXPECT_EQ(Score().Stars(), c.stars);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StarsTest,
    ::testing::Values(RunCase{"FourGoodDropsLiftTheBarOverThreeStarsOnTheLast", {0.5f, 0.5f, 0.5f, 0.5f}, 3},
                      RunCase{"TheLastGoodDropLiftsTheBarOverTwoStars", {0.2f, 0.2f, 0.5f, 0.5f}, 2},
                      RunCase{"FourEarlyDropsGiveOneStar", {0.2f, 0.2f, 0.2f, 0.2f}, 1},
                      RunCase{"AnExplosionOnTheFirstStageGivesOneStar", {0.9f}, 1},
                      RunCase{"AnExplosionKeepsTheStarsReached", {0.5f, 0.5f, 0.5f, 0.9f}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// --- ends that come once ---

TEST_F(StageDropTest, PressesAfterTheExplosionChangeNothing) {
    EventCounter fail(LounchButton::FailLounch);
    EventCounter finished(Rocket().OnMinigameFinish);
    PressAt(0.9f);
    // The button slides away; a child keeps pressing it.
    for (int i = 0; i < 5; ++i) {
        h.Step(6);
        DropButton().amount = 0.95f;
        DropButton().Click();
    }
    RunToTheEnd();
    EXPECT_EQ(fail.count, 1);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(RecordedStars(), 1);
    EXPECT_EQ(LogsWith("Сохраняем звёзды"), 1);
}

TEST_F(StageDropTest, AChainWithoutItsEndMarkerEndsAtTheLastStage) {
    Stage(4).nextStage = nullptr;
    EventCounter finished(Rocket().OnMinigameFinish);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) ASSERT_TRUE(WaitForBurningStage()) << i;
        PressAt(0.5f);
    }
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "RocketStage 4: the stage chain has no end marker; the game ends at this stage"));
    RunToTheEnd();
    EXPECT_EQ(RecordedStars(), 3);
}

}  // namespace
