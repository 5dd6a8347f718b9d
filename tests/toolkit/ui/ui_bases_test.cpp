// The game's UI bases: buttons and their click event, popup panels and the click catcher, the
// restart button, the pulsing play button, the feeding countdown with its ticking clock, and the
// scroll view helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/transition_handler.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"
#include "toolkit/ui/button_base.hpp"
#include "toolkit/ui/feeding_timer.hpp"
#include "toolkit/ui/panel_ui_base.hpp"
#include "toolkit/ui/restart_button.hpp"
#include "toolkit/ui/rocket_play_button.hpp"
#include "toolkit/ui/scroll_rect_extensions.hpp"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using Zorv::Scenes;
using Zorv::SceneManagement::SceneLoaderBase;

// Exercises the UI components in a live scene, driving them with button presses, activation
// changes and harness steps. The fixture builds on the audio one, because the feeding countdown is
// judged partly by whether its tick clip is playing. ButtonObject puts the objects it makes under
// one canvas, created on first use, and Ticking asks the audio controller about the clip. Where a
// component reads its settings as soon as it becomes active, its object is kept inactive until the
// fields are filled in. Expected values are mostly worked out from frames of 1/60 s.
class UiBasesTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        PutClip(FeedingTimer::kTickClip, 0.5f);
        // The language's clips are listed when localization starts: again, with the new clip.
        Zorv::LocalizationManager::Initialize(std::make_unique<Zorv::Localization::LocalizationResources>(),
                                              Languages::Language::None);
    }
    // A UI object with a Button, under a canvas.
    GameObject& ButtonObject(const std::string& name) {
        if (!canvas) canvas = &engine::Canvas::Create("Canvas");
        GameObject& object = engine::RectTransform::Create(name, &canvas->rectTransform()).gameObject();
        object.AddComponent<engine::Button>();
        return object;
    }
    static bool Ticking() { return Zorv::Audio::AudioControllerBase::IsSoundPlaying(FeedingTimer::kTickClip, false); }

    // Null until ButtonObject first needs it or a test creates one itself. It belongs to the
    // scene, so a test that loads another scene must set it back to null before asking for a new
    // button.
    engine::Canvas* canvas = nullptr;
};

// --- buttons and panels ---

class SilentButton : public ButtonBase {
public:
    // Does not call the base version, and that is where OnButtonClick is raised, so listeners hear
    // nothing from this button.
    void OnButton() override { ++overridden; }
    int overridden = 0;
};

TEST_F(UiBasesTest, AButtonRaisesItsClickWithItselfAndAnOverrideWithoutTheBaseRaisesNothing) {
    GameObject& object = ButtonObject("Play");
    auto& button = object.AddComponent<ButtonBase>();
    object.GetComponent<engine::Button>()->Press();  // no handlers: nothing happens
    std::vector<ButtonBase*> clicked;
    // The handler receives the component itself, which lets one listener serve several buttons and
    // tell them apart by address.
    button.OnButtonClick += ButtonBase::DelButton::Lambda([&](ButtonBase& b) { clicked.push_back(&b); });
    object.GetComponent<engine::Button>()->Press();
    EXPECT_EQ(clicked, std::vector<ButtonBase*>{&button});

    button.SetInteractable(false);
    // The setting must reach the engine button beneath, since that is what refuses the press.
    EXPECT_FALSE(object.GetComponent<engine::Button>()->interactable());
    object.GetComponent<engine::Button>()->Press();  // not interactable: no click
    EXPECT_EQ(clicked.size(), 1u);

    GameObject& other = ButtonObject("Silent");
    auto& silent = other.AddComponent<SilentButton>();
    silent.OnButtonClick += ButtonBase::DelButton::Lambda([&](ButtonBase& b) { clicked.push_back(&b); });
    other.GetComponent<engine::Button>()->Press();
    EXPECT_EQ(silent.overridden, 1);
    // Both buttons write to the same list, so a size still at 1 shows that the second press was
    // handled by the override but raised no event.
    EXPECT_EQ(clicked.size(), 1u);

    // Without a Button the component is inert.
    auto& bare = GameObject::Create("Bare").AddComponent<ButtonBase>();
    // Must be harmless while the button reference is null.
    bare.SetInteractable(false);
    EXPECT_FALSE(bare.button);
}

TEST_F(UiBasesTest, APanelStartsHiddenAndItsCloseButtonHidesIt) {
    GameObject& root = ButtonObject("Root");
    GameObject& content = engine::RectTransform::Create("Content", &root.transform()).gameObject();
    GameObject& close = ButtonObject("Close");
    // Deactivated before the panel is added, so that its content and close button can be assigned
    // before it wakes. Added to an active object, it would wake with both fields still empty.
    root.SetActive(false);
    auto& panel = root.AddComponent<PanelUIBase>();
    panel.goObj = &content;
    panel.buttonClose = close.GetComponent<engine::Button>();
    root.SetActive(true);
    // No step has run since activation, so the content is hidden during activation itself and
    // never shows for a frame.
    EXPECT_FALSE(content.activeSelf());
    panel.ShowHide(true);
    EXPECT_TRUE(content.activeSelf());
    h.Step();  // the close button is hooked when the panel begins
    close.GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(content.activeSelf());

    // No content: a warning, and showing does nothing.
    auto& empty = GameObject::Create("Empty").AddComponent<PanelUIBase>();
    // This object is active when the component is added, so the panel wakes at once, finds no
    // content and logs the warning.
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "PanelUIBase: \"Empty\" has no content object"));
    empty.ShowHide(true);
    // Lets the panel begin with no close button to hook, which must also pass without trouble.
    h.Step();
}

TEST_F(UiBasesTest, TheBlockerReportsClicksAndAction) {
    auto& blocker = GameObject::Create("Blocker").AddComponent<MyCanvasBlocker>();
    engine::PointerEventData click;
    blocker.OnPointerClick(click);  // no handlers
    int clicks = 0;
    blocker.OnClick += engine::Delegate<void()>::Lambda([&] { ++clicks; });
    blocker.OnPointerClick(click);
    blocker.Action();
    // One from the pointer click and one from Action, which raises the same event without a
    // pointer. The click made before the handler was added is not counted.
    EXPECT_EQ(clicks, 2);
}

// --- the restart button ---

TEST_F(UiBasesTest, RestartSwitchesToItsSceneOrReplaysTheCurrentOneWhenNone) {
    struct Case {
        Scenes setting;
        const char* expected;
    };
    std::vector<std::string> built;
    for (const char* scene : {"Minigame7", "GameMap"}) {
        // The builder records its scene's name on every build, so the list shows how often each
        // scene was really constructed. The name is captured by value because the loop variable
        // changes.
        engine::SceneManager::RegisterScene(scene, [&built, scene](engine::Scene) { built.push_back(scene); });
    }
    // With None the target is whichever scene is current, here Minigame7. With GameMap the setting
    // wins over the current scene.
    for (const Case c : {Case{Scenes::None, "Minigame7"}, Case{Scenes::GameMap, "GameMap"}}) {
        SCOPED_TRACE(c.expected);
        // Both cases start from the same scene, whatever the previous one switched to.
        engine::SceneManager::LoadScene("Minigame7");
        h.Step();
        ASSERT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Minigame7");
        // Drops the entry made by the load just above, so that only builds caused by the restart
        // are counted.
        built.clear();
        // The canvas of the previous case went with its scene; a fresh one is made for the new
        // button.
        canvas = nullptr;
        GameObject& object = ButtonObject("Restart");
        object.AddComponent<RestartButton>()._scene = c.setting;
        object.GetComponent<engine::Button>()->Press();
        ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel());
        // Read while the load is still under way, so the target must be set by the press itself
        // and not when the scene changes.
        EXPECT_EQ(SceneLoaderBase::GetTransitionHandler()->target_scene, c.expected);
        h.Step();
        ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
        EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), c.expected);
        // Exactly one build is expected even when the target is the scene already running: a
        // restart may not be skipped because the names match.
        EXPECT_EQ(built, std::vector<std::string>{c.expected});  // built again: a fresh play
    }
}

// --- the pulsing play button ---

TEST_F(UiBasesTest, ThePlayButtonPulsesWhileActiveAndRestsAtItsScaleWhenDeactivated) {
    GameObject& object = GameObject::Create("Rocket");
    // A scale other than 1 shows that the pulse multiplies the object's own scale: 2 * 1.1 = 2.2
    // at the peak.
    object.transform().SetLocalScale({2.f, 2.f, 2.f});
    auto& pulse = object.AddComponent<RocketPlayButton>();
    EXPECT_FLOAT_EQ(pulse.pulseMultiplier, 1.1f);
    EXPECT_FLOAT_EQ(pulse.pulseTime, 0.3f);
    h.RunFor(0.3f);  // one way: 2 -> 2.2
    EXPECT_NEAR(object.transform().localScale().x, 2.2f, 1e-3f);
    h.RunFor(0.15f);  // back on the way down, mid-pulse
    const float mid = object.transform().localScale().x;
    // Nine frames into an 18-frame way down the scale lies between 2 and 2.2. The bounds leave out
    // both ends, so a pulse that had stopped at either would fail.
    EXPECT_GT(mid, 2.01f);
    EXPECT_LT(mid, 2.19f);
    object.SetActive(false);
    // Checked without a step: deactivating must restore the scale at once, or the button would
    // keep whatever size the pulse had reached.
    EXPECT_EQ(object.transform().localScale(), Vector3(2.f, 2.f, 2.f));
    h.Step(10);
    EXPECT_EQ(object.transform().localScale(), Vector3(2.f, 2.f, 2.f));
    object.SetActive(true);
    h.RunFor(0.15f);
    EXPECT_GT(object.transform().localScale().x, 2.01f);  // pulsing again, from the start
    EXPECT_TRUE(pulse.pulseTween.IsPlaying());
}

// --- the feeding countdown ---

TEST_F(UiBasesTest, AFiveSecondTimerTicksAtOnceCompletesAfterFiveSecondsThenStopsTheClock) {
    canvas = &engine::Canvas::Create("Canvas");
    GameObject& bar = engine::RectTransform::Create("Bar", &canvas->rectTransform()).gameObject();
    auto& image = bar.AddComponent<engine::Image>();
    image.type = engine::ImageType::Filled;
    image.SetFillAmount(0.f);
    // Kept inactive until the image, the time and the listener are in place, so the countdown
    // starts with all of them set.
    bar.SetActive(false);
    auto& timer = bar.AddComponent<FeedingTimer>();
    timer.filler = &image;
    timer.time = 5.f;
    std::vector<int> completedAt;
    std::vector<bool> tickingAtCompletion;
    timer.OnComplete.AddListener(engine::Delegate<void()>::Lambda([&] {
        completedAt.push_back(engine::Time::frameCount());
        // Samples the clock inside the event, which shows the order of the two: the clock is still
        // ticking while listeners run and stops afterwards.
        tickingAtCompletion.push_back(Ticking());
    }));
    bar.SetActive(true);
    const int start = engine::Time::frameCount();
    h.Step();
    EXPECT_TRUE(Ticking());  // under 10 s from the start
    // The fill is the elapsed share of the time. Five seconds are 300 frames, so one frame gives
    // 1/300, and 150 frames give 0.5 with 2.5 s left.
    EXPECT_NEAR(image.fillAmount(), 1.f / 300.f, 1e-4f);
    h.Step(149);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(timer.countdown(), 2.5f, 1e-3f);
    // Something else stops the clock: it starts again at the next step.
    Zorv::Audio::AudioControllerBase::StopSound(FeedingTimer::kTickClip);
    EXPECT_FALSE(Ticking());
    // The timer checks the clock on every step and does not just start it once, so a stop from
    // elsewhere lasts at most until the next frame.
    h.Step();
    EXPECT_TRUE(Ticking());
    // Brings the total to 1 + 149 + 1 + 148 = 299 frames, one short of the end. The single step
    // after it must complete the countdown.
    h.Step(148);
    EXPECT_TRUE(completedAt.empty());
    h.Step();
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_EQ(completedAt[0] - start, 300);  // 5 s of 1/60 s frames
    EXPECT_EQ(tickingAtCompletion, std::vector<bool>{true});  // the event comes first, then the clock stops
    EXPECT_FALSE(Ticking());
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.f);
    // A further second shows that a finished timer neither raises its event again nor restarts the
    // clock.
    h.Step(60);
    EXPECT_EQ(completedAt.size(), 1u);
    EXPECT_FALSE(Ticking());
}

TEST_F(UiBasesTest, TheClockTicksOnlyInTheLastTenSecondsAndBadSettingsStillEnd) {
    auto& timer = GameObject::Create("Timer").AddComponent<FeedingTimer>();
    EXPECT_FLOAT_EQ(timer.time, 120.f);
    // Changed after the component was added to an active object but before the first step, and
    // still obeyed: the countdown takes its length no earlier than that step.
    timer.time = 12.f;
    int completions = 0;
    timer.OnComplete.AddListener(engine::Delegate<void()>::Lambda([&] { ++completions; }));
    // 2 s in, 10 s are left: not yet below 10.
    h.Step(120);
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "FeedingTimer: \"Timer\" has no image to fill"));
    EXPECT_FALSE(Ticking());
    // Frame 121 leaves about 9.98 s, the first value below the limit of 10.
    h.Step();
    EXPECT_TRUE(Ticking());
    // Adds 600 frames to the 121 already run, one more than the 720 that 12 s need. The timer
    // completes normally although it has no image.
    h.RunFor(10.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Ticking());

    auto& negative = GameObject::Create("Negative").AddComponent<FeedingTimer>();
    // A negative time must not leave a listener waiting: the timer warns, completes once within
    // two frames and leaves the clock silent.
    negative.time = -3.f;
    int ends = 0;
    negative.OnComplete.AddListener(engine::Delegate<void()>::Lambda([&] { ++ends; }));
    h.Step(2);
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "has the negative time"));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Ticking());
}

// --- scroll views ---

TEST_F(UiBasesTest, ScrollHelpersGoToEitherEndOfTheContent) {
    canvas = &engine::Canvas::Create("Canvas");
    auto& view = engine::RectTransform::Create("List", &canvas->rectTransform());
    view.SetSizeDelta({200.f, 100.f});
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    auto& content = engine::RectTransform::Create("Content", &view);
    // Anchored and pivoted at the top left, so an anchored y of 0 means the content's top edge
    // meets the top of the view, and larger values move the content up.
    content.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    content.SetPivot({0.f, 1.f});
    content.SetSizeDelta({200.f, 400.f});
    scroll.content = &content;
    h.Step();
    ScrollRectExtensions::ScrollToBottom(scroll);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.f, 1e-4f);
    // Content 400 high in a view 100 high leaves 300 to scroll. The bottom is therefore y 300 with
    // normalized position 0, and the top is y 0 with normalized position 1.
    EXPECT_NEAR(content.anchoredPosition().y, 300.f, 1e-3f);
    ScrollRectExtensions::ScrollToTop(scroll);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.f, 1e-4f);
    EXPECT_NEAR(content.anchoredPosition().y, 0.f, 1e-3f);
}

}  // namespace
