// The result panel's show: the order of its steps, its timing to the frame, and a panel that has
// fewer star images than stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_services/audio/audio_controller_base.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/map/progress/progress_fixture.hpp"

namespace {

using engine::Vector2;

// Drives a hand-built LevelProgress through a headless run and measures its show in frames. Build
// puts the panel, a hidden control, a blocker, stars and fireworks on a canvas; a test then calls
// SetStars and ShowPanel, and RunFor advances the frames in which the show proceeds. The
// completion listener appends the current frame to completedAt, and the tests subtract the frame
// at which they called ShowPanel. SetStars must come before ShowPanel, because a panel without
// stars logs a warning and stays as it is.
class ShowPanelTest : public progress_test::ProgressTest {
protected:
    // A bare panel on a canvas: `images` star images and as many fireworks, one hidden control.
    LevelProgress& Build(int images) {
        engine::Canvas& canvas = engine::Canvas::Create("Canvas");
        auto& control = engine::RectTransform::Create("PauseButton", &canvas.rectTransform());
        control.SetPosition({0.f, -2.f, 0.f});
        auto& blocker = engine::RectTransform::Create("Blocker", &canvas.rectTransform());
        blocker.gameObject().SetActive(false);
        auto& panel = engine::RectTransform::Create("Panel", &canvas.rectTransform());
        // The resting place is y = 0, so the slide shows as y rising from -1000.
        panel.SetAnchoredPosition({0.f, -1000.f});
        auto& progress = panel.gameObject().AddComponent<LevelProgress>();
        progress.blocker = &blocker.gameObject();
        progress.objectToHide.emplace_back(&control);
        for (int i = 0; i < images; ++i) {
            auto& star = engine::RectTransform::Create("Star" + std::to_string(i), &panel);
            // Zero size means not shown yet: the tests take a size above 0 as a star that has
            // begun to grow.
            star.SetSizeDelta({0.f, 0.f});
            progress.stars.emplace_back(&star);
            engine::ParticleSystemDef def;
            // Without looping or play on awake, isPlaying can turn true only once the panel starts
            // this firework.
            def.looping = false;
            def.playOnAwake = false;
            def.rateOverTime = 0.f;
            def.bursts = {{.time = 0.f, .count = 5}};
            progress.fireworks.emplace_back(
                &engine::GameObject::Create("Firework" + std::to_string(i), &panel).AddComponent<engine::ParticleSystem>(def));
        }
        progress.onComplete.AddListener(engine::Delegate<void()>::Lambda([this] { completedAt.push_back(h.frame()); }));
        return progress;
    }
    // Frame of each onComplete in order, so a second completion shows up as a second entry rather
    // than vanishing in a flag.
    std::vector<int> completedAt;
};

// The frames follow from 60 * (1 + 0.5 * stars + 3): two stars give 60 * 5 = 300.
struct TimingCase {
    int stars;
    int frames;  // from ShowPanel to onComplete at 60 frames a second
};

class ShowPanelTimingTest : public ShowPanelTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ShowPanelTimingTest, OnCompleteComesOneSecondPlusHalfASecondPerStarPlusThreeSecondsLater) {
    const TimingCase& c = GetParam();
    LevelProgress& panel = Build(3);
    panel.SetStars(c.stars);
    const int start = h.frame();
    panel.ShowPanel();
    // The longest case ends after 5.5 s; the rest of the 7 s would catch a second completion.
    h.RunFor(7.f);
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_EQ(completedAt[0] - start, c.frames);
}

// 4.5 s, 5.0 s and 5.5 s to the frame.
INSTANTIATE_TEST_SUITE_P(Stars, ShowPanelTimingTest,
                         ::testing::Values(TimingCase{1, 270}, TimingCase{2, 300}, TimingCase{3, 330}),
                         [](const auto& info) { return std::to_string(info.param.stars) + "_stars"; });

TEST_F(ShowPanelTest, EachStepComesInTurnWhileTheTweensRunAlongside) {
    LevelProgress& panel = Build(3);
    auto* panelRect = dynamic_cast<engine::RectTransform*>(&panel.transform());
    auto* control = panel.objectToHide[0].get();
    panel.SetStars(2);
    panel.ShowPanel();
    EXPECT_TRUE(panel.blocker->activeSelf());  // at once
    // The checks fall 0.05 s, three frames, after a half-second mark, so none depends on what
    // happens in the very frame of a step.
    h.RunFor(0.55f);
    EXPECT_NEAR(control->position().y, LevelProgress::kHiddenHeight, 1e-3f);
    EXPECT_GT(panelRect->anchoredPosition().y, -1000.f);
    h.RunFor(0.5f);  // 1.05 s: the panel is in, no star yet
    EXPECT_NEAR(panelRect->anchoredPosition().y, 0.f, 1e-3f);
    EXPECT_EQ(panel.stars[0]->sizeDelta().x, 0.f);
    EXPECT_FALSE(panel.fireworks[0]->isPlaying());
    h.RunFor(0.5f);  // 1.55 s: the first star, with its chime and firework
    EXPECT_TRUE(panel.fireworks[0]->isPlaying());
    EXPECT_GT(panel.stars[0]->sizeDelta().x, 0.f);
    EXPECT_TRUE(Zorv::Audio::AudioControllerBase::IsSoundPlaying(LevelProgress::kStarSound, false));
    EXPECT_FALSE(panel.fireworks[1]->isPlaying());
    h.RunFor(1.f);  // 2.55 s: both stars grown, the third never comes
    EXPECT_TRUE(panel.fireworks[1]->isPlaying());
    EXPECT_NEAR(panel.stars[0]->sizeDelta().x, LevelProgress::kStarSize, 1e-3f);
    EXPECT_NEAR(panel.stars[1]->sizeDelta().y, LevelProgress::kStarSize, 1e-3f);
    // This brings the total to 5.55 s, past the end of a two-star show at 5.0 s, so the third star
    // is absent and not merely late.
    h.RunFor(3.f);
    EXPECT_EQ(panel.stars[2]->sizeDelta().x, 0.f);
    EXPECT_FALSE(panel.fireworks[2]->isPlaying());
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(ShowPanelTest, WithoutStarsItOnlyWarnsAndNeverCompletes) {
    LevelProgress& panel = Build(3);
    panel.ShowPanel();
    // Longer than the 5.5 s of a three-star show, so an empty completedAt means never, not late.
    h.RunFor(8.f);
    EXPECT_TRUE(completedAt.empty());
    EXPECT_FALSE(panel.blocker->activeSelf());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "'StarsCount' is null. Call 'SetStars' method in the end of scene"));
}

TEST_F(ShowPanelTest, APanelWithTwoStarImagesShowsTwoStarsAndIsLogged) {
    LevelProgress& panel = Build(2);
    panel.SetStars(3);
    const int start = h.frame();
    panel.ShowPanel();
    // No frame has run yet, so the error comes from the ShowPanel call itself.
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "room for 2 stars; 2 of 3 shown"));
    h.RunFor(7.f);
    ASSERT_EQ(completedAt.size(), 1u);
    // 300 frames are the 5.0 s of a two-star show: the star without an image takes no half second.
    // The recorded result stays 3.
    EXPECT_EQ(completedAt[0] - start, 300);
    EXPECT_EQ(panel.GetStars(), 3);
}

TEST_F(ShowPanelTest, TheLastSetStarsIsShownAndTheNewestPanelIsTheInstance) {
    LevelProgress& first = Build(3);
    LevelProgress& second = Build(3);
    EXPECT_EQ(LevelProgress::instance.get(), &second);
    second.SetStars(3);
    second.SetStars(1);
    const int start = h.frame();
    second.ShowPanel();
    h.RunFor(6.f);
    ASSERT_EQ(completedAt.size(), 1u);
    // 270 frames are a one-star show, so the second SetStars replaced the 3 instead of adding to
    // it.
    EXPECT_EQ(completedAt[0] - start, 270);
    EXPECT_EQ(first.GetStars(), 0);
}

}  // namespace
