// Zorv::WarningPanel on the service canvas: its ready-made forms, buttons and taps, closing in real
// time, the endless progress, the ordered views stack and the bare stand-in without a template.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/messages/warning_panel_view.hpp"
#include "framework/services/service_container.hpp"
#include "framework/ui/endless_rotation.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace {

using Zorv::WarningPanel;
using L = Languages::Language;

// A null part counts as not shown. Only the part's own active flag is read, so an inactive parent
// does not change the answer.
bool Shows(const engine::Component* part) { return part && part->gameObject().activeSelf(); }

// Corners 0 and 2 lie on a diagonal, so their mean is the centre. The tests pass the result
// straight to h.Tap, and the part must sit on a RectTransform.
engine::Vector2 ScreenCentre(const engine::Component& part) {
    auto* rt = dynamic_cast<engine::RectTransform*>(&part.transform());
    auto corners = rt->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
}

// A small screen keeps the software frames cheap; the service canvas still lays out at 1920 x 1080.
class WarningPanelTest : public ::testing::Test {
protected:
    // The options are passed through so that a derived fixture can choose another frame step, as
    // EndlessIndicatorTest does.
    explicit WarningPanelTest(engine::testing::HarnessOptions options = {}) : h(options) {}

    void SetUp() override {
        engine::Screen::SetSize(640, 360);
        Zorv::RegisterMessageTemplates();
        // The views stack is static, so it is emptied before each test; otherwise panels
        // registered by an earlier test could still be in it.
        Zorv::OrderedViewsManager::ResetForTests();
        h.Start();
    }
    // Several tests pause the game with a time scale of 0, and the scale is static, so it is
    // restored here.
    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    // The language goes through the saved preferences, not through the panel, so the tests set it
    // before they open a form.
    static void UseLanguage(L language) { engine::Prefs::SetInt("CurrentLanguage", static_cast<int>(language)); }
    // Frames at the 60 Hz step.
    void Seconds(float s) { h.Step(static_cast<int>(std::lround(s * 60.f))); }
    // Counts the canvas's direct children that carry a WarningPanel. A panel that is playing its
    // hide animation still counts until it is destroyed.
    static int PanelsOnCanvas() {
        int n = 0;
        for (engine::Transform* child : Zorv::ServiceContainer::CanvasContainer().children()) {
            if (child->gameObject().GetComponent<WarningPanel>()) ++n;
        }
        return n;
    }

    engine::testing::Harness h;
};

// --- the ready-made forms ----------------------------------------------------------------------

struct FormCase {
    const char* name;
    L language;
    // A plain function pointer, so one test body can open every form. Default arguments are not
    // part of a function's type, which is why the Open functions below wrap the calls.
    WarningPanel& (*open)();
    std::string text;  // empty: no text shown
    bool picture;
    bool progress;
    // The number of actions FadeClickCount must report. Please wait has one, the closing action;
    // the other forms here do not react to a tap on the background.
    int fadeClickActions;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

std::ostream& operator<<(std::ostream& os, const FormCase& c) { return os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one WarningPanelTest already has.
class WarningPanelForms : public WarningPanelTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(WarningPanelForms, ShowsItsParts) {
    const FormCase& c = GetParam();
    UseLanguage(c.language);
    WarningPanel& panel = c.open();
    h.Step(30);
    ASSERT_EQ(WarningPanel::agent.get(), &panel);
    EXPECT_FALSE(panel.is_empty_template);
    // Comparing the two flags checks both directions: a form with text must show it, and a form
    // without text must keep the field hidden.
    EXPECT_EQ(Shows(panel.warning_text.get()), !c.text.empty());
    if (!c.text.empty()) {
        EXPECT_EQ(panel.warning_text->text, c.text);
    }
    EXPECT_EQ(Shows(panel.image.get()), c.picture);
    if (c.picture) {
        // A placeholder sprite would pass the visibility check too, so the picture must also be a
        // different sprite.
        EXPECT_NE(panel.image->sprite, engine::SpriteLibrary::Placeholder());
    }
    EXPECT_EQ(panel.endless_process_enabled, c.progress);
    EXPECT_EQ(Shows(panel.process_indicator.get()), c.progress);
    EXPECT_EQ(panel.FadeClickCount(), c.fadeClickActions);
    // Only what the form fills shows; the rest keeps the template's hidden state.
    EXPECT_FALSE(Shows(panel.tigle_text.get()));
    EXPECT_FALSE(Shows(panel.toggle.get()));
    EXPECT_FALSE(Shows(panel.accept_button.get()));
    EXPECT_FALSE(Shows(panel.cancel_button.get()));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

WarningPanel& OpenNoConnection() { return WarningPanel::ShowNoConnection(); }
WarningPanel& OpenPleaseWait() { return WarningPanel::ShowPleaseWait(); }
WarningPanel& OpenTryLater() { return WarningPanel::ShowWarningTryLater(); }

// The Ukrainian row expects the English words: a language without its own text falls back to
// English.
INSTANTIATE_TEST_SUITE_P(
    Forms, WarningPanelForms,
    ::testing::Values(FormCase{"NoConnection", L::English, OpenNoConnection, "", true, false, 0},
                      FormCase{"PleaseWaitEnglish", L::English, OpenPleaseWait, "Please wait", false, true, 1},
                      FormCase{"PleaseWaitPolish", L::Polish, OpenPleaseWait, "Proszę czekać", false, true, 1},
                      FormCase{"PleaseWaitRussian", L::Russian, OpenPleaseWait, "Пожалуйста, подождите", false, true, 1},
                      FormCase{"PleaseWaitUkrainian", L::Ukrainian, OpenPleaseWait, "Please wait", false, true, 1},
                      FormCase{"PleaseWaitChinese", L::Chinese, OpenPleaseWait, "请耐心等待", false, true, 1},
                      FormCase{"TryLaterEnglish", L::English, OpenTryLater,
                               "Oh, something broken. Please try again later.", false, false, 0},
                      FormCase{"TryLaterRussian", L::Russian, OpenTryLater,
                               "Ой, что-то сломалось. Пожалуйста, повторите попытку позже.", false, false, 0}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(WarningPanelTexts, PleaseWaitTable) {
    // The last two rows, Japanese and Belarusian, have no text of their own and expect the English
    // fallback. PleaseWaitText takes the language as an argument, so neither the saved preference
    // nor a panel is needed.
    const std::vector<std::pair<L, std::string>> table = {
        {L::Arabic, "ارجوك انتظر"},          {L::Chinese, "请耐心等待"},
        {L::French, "S'il vous plaît, attendez"}, {L::German, "Warten Sie mal"},
        {L::Italian, "Attendere prego"},     {L::Polish, "Proszę czekać"},
        {L::Portuguese, "Por favor aguarde"}, {L::Russian, "Пожалуйста, подождите"},
        {L::Spanish, "Por favor espera"},    {L::English, "Please wait"},
        {L::Japanese, "Please wait"},        {L::Belarusian, "Please wait"},
    };
    for (const auto& [language, text] : table) {
        EXPECT_EQ(WarningPanel::PleaseWaitText(language), text) << Languages::Name(language);
    }
}

TEST_F(WarningPanelTest, UpdateFormFillsTitleTextToggleAndButtonsInTheLanguage) {
    UseLanguage(L::Russian);
    bool toggled = false;
    WarningPanel& panel = WarningPanel::Show(false)
                              .SetTitle("Есть новая версия!")
                              .SetMessage("Обновите игру")
                              .SetToggle("Больше не спрашивать", [&](bool on) { toggled = on; }, false)
                              .OnAccept(nullptr)
                              .OnCancel(nullptr);
    h.Step(30);
    EXPECT_TRUE(Shows(panel.tigle_text.get()) && Shows(panel.warning_text.get()) && Shows(panel.toggle.get()));
    EXPECT_TRUE(Shows(panel.accept_button.get()) && Shows(panel.cancel_button.get()));
    EXPECT_EQ(panel.tigle_text->text, "Есть новая версия!");
    EXPECT_EQ(panel.toggle_text->text, "Больше не спрашивать");
    // The box and the button labels are members of WarningPanelView, and static_cast does not
    // check the type, so this needs a panel built from the registered template.
    auto& view = static_cast<Zorv::WarningPanelView&>(panel);
    // The test never sets these labels. OnAccept and OnCancel got null callbacks and no text, so
    // the Russian words come from the chosen language.
    EXPECT_EQ(view.accept_label->text, "Хорошо");
    EXPECT_EQ(view.cancel_label->text, "Отмена");
    // The box grew to hold every part, inside the reference screen.
    EXPECT_GT(view.box->sizeDelta().y, 700.f);
    // Sizes are in canvas units, not pixels. The canvas lays out at a height of 1080, so a box
    // below 1000 fits although the screen here is only 360 pixels high.
    EXPECT_LT(view.box->sizeDelta().y, 1000.f);
    // Texts are never smaller than the readable minimum.
    EXPECT_GE(panel.warning_text->resizeTextMinSize, 40);

    bool value = false;
    ASSERT_TRUE(panel.TryGetToggleValue(value));
    EXPECT_FALSE(value);
    EXPECT_FALSE(toggled);  // the default was set without telling the listener
    // The tap goes through the input path at the toggle's screen position, so both the listener
    // and the stored value have to change.
    h.Tap(ScreenCentre(*panel.toggle));
    EXPECT_TRUE(toggled);
    ASSERT_TRUE(panel.TryGetToggleValue(value));
    EXPECT_TRUE(value);
}

TEST_F(WarningPanelTest, SetToggleReplacesListenersAndAnEmptyLabelHidesIt) {
    int first = 0;
    int second = 0;
    WarningPanel& panel = WarningPanel::Show(false);
    panel.SetToggle("a", [&](bool) { ++first; });
    // The third argument is the starting value. Starting at true makes SetIsOn(false) a real
    // change, and the count of exactly 1 shows that setting the start value did not call the
    // listener.
    panel.SetToggle("b", [&](bool) { ++second; }, true);
    panel.toggle->SetIsOn(false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    panel.SetToggle("");
    EXPECT_FALSE(Shows(panel.toggle.get()));
}

// --- several panels, the agent and closing -------------------------------------------------------

TEST_F(WarningPanelTest, TwoShowsLeaveTwoPanelsAndClosingTheNewestKeepsTheFirst) {
    WarningPanel& first = WarningPanel::Show("one", false);
    WarningPanel& second = WarningPanel::Show("two", false);
    h.Step();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(PanelsOnCanvas(), 2);
    EXPECT_TRUE(WarningPanel::IsShown());
    EXPECT_EQ(WarningPanel::agent.get(), &second);

    // An engine::Ref tests false once its panel is destroyed. The plain references must not be
    // used after that point, so the later checks go through the refs.
    engine::Ref<WarningPanel> firstRef(&first);
    engine::Ref<WarningPanel> secondRef(&second);
    second.HideMessage();
    // IsShown follows the agent, which was the second panel. It turns false at once although the
    // first panel is still on the canvas, and the first does not become the agent again.
    EXPECT_FALSE(WarningPanel::IsShown());
    EXPECT_TRUE(second.disposed);
    // The close asks the panel's animator to hide; the animator takes the trigger in its next update.
    EXPECT_TRUE(second.animator->IsTriggerSet("Hide"));
    EXPECT_FALSE(second.animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    second.HideMessage();  // a second close does nothing
    // The hide takes between 0.4 s and 0.6 s: after 24 frames the panel still exists, after 36 it
    // is gone.
    Seconds(0.4f);
    EXPECT_TRUE(secondRef);  // still playing its "Hide"
    Seconds(0.2f);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(PanelsOnCanvas(), 1);
}

TEST_F(WarningPanelTest, TryLaterWhileAPanelIsShownReturnsItUnchanged) {
    WarningPanel& shown = WarningPanel::Show("keep me", false);
    // With a panel already shown, this call opens nothing and leaves the text alone; the caller
    // gets the existing panel back. Callers therefore cannot assume that the returned panel shows
    // the try-later text.
    WarningPanel& again = WarningPanel::ShowWarningTryLater();
    EXPECT_EQ(&again, &shown);
    EXPECT_EQ(shown.warning_text->text, "keep me");
    EXPECT_EQ(PanelsOnCanvas(), 1);
}

TEST_F(WarningPanelTest, ShowAndHidePlayTheAnimatorStates) {
    WarningPanel& panel = WarningPanel::Show("hello", false);
    h.Step(40);
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    panel.HideMessage();
    // HideMessage only sets the trigger, so the animator needs a frame to take it. Two frames are
    // enough to enter "Closed" and far too few for the panel to be destroyed.
    h.Step(2);
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
}

TEST_F(WarningPanelTest, AboveTheFadeItIsTheLastSiblingAndNoOrderedView) {
    engine::GameObject& other = engine::GameObject::Create("OtherView", &Zorv::ServiceContainer::CanvasContainer());
    // False puts the panel at the front of the child list, even before the view created earlier,
    // and registers it with the ordered views. True makes it the last child and leaves it
    // unregistered.
    WarningPanel& below = WarningPanel::Show(false);
    WarningPanel& above = WarningPanel::Show(true);
    const auto& children = Zorv::ServiceContainer::CanvasContainer().children();
    EXPECT_EQ(&children.front()->gameObject(), &below.gameObject());
    EXPECT_EQ(&children.back()->gameObject(), &above.gameObject());
    EXPECT_NE(&children.back()->gameObject(), &other);
    EXPECT_TRUE(Zorv::OrderedViewsManager::IsRegistered(&below));
    EXPECT_FALSE(Zorv::OrderedViewsManager::IsRegistered(&above));
    // The second argument turns registration off for a panel that would otherwise join the ordered
    // views.
    WarningPanel& notOrdered = WarningPanel::Show(false, false);
    EXPECT_FALSE(Zorv::OrderedViewsManager::IsRegistered(&notOrdered));
}

// --- buttons and taps ----------------------------------------------------------------------------

TEST_F(WarningPanelTest, AcceptAndCancelRunTheirCallbacksAndCloseWhenAsked) {
    struct Case {
        bool accept;
        bool close;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        int calls = 0;
        WarningPanel& panel = WarningPanel::Show("question", false);
        if (c.accept) {
            // The second call passes no callback and the same close flag, so it must add nothing.
            // With closing the button holds two actions, the callback and one close; without
            // closing it holds just the callback.
            panel.OnAccept([&] { ++calls; }, c.close).OnAccept(nullptr, c.close);  // closing added once
        } else {
            panel.OnCancel([&] { ++calls; }, c.close).OnCancel(nullptr, c.close);
        }
        engine::Button& button = c.accept ? *panel.accept_button : *panel.cancel_button;
        h.Step(30);
        h.Tap(ScreenCentre(button));
        EXPECT_EQ(calls, 1) << c.accept << c.close;
        EXPECT_EQ(panel.disposed, c.close) << c.accept << c.close;
        // The button is read before time moves on: a closed panel lives only until its hide
        // animation ends, and the button goes with it.
        EXPECT_EQ(button.onClick.Count(), c.close ? 2 : 1);
        // Panels that the button left open are closed here, so the next case starts with an empty
        // canvas and the final count can be 0.
        if (!c.close) panel.HideMessage();
        // 36 frames outlast the hide animation, so the panel is destroyed before the next one
        // opens.
        Seconds(0.6f);
    }
    EXPECT_EQ(PanelsOnCanvas(), 0);
}

TEST_F(WarningPanelTest, ATapOnThePleaseWaitBackgroundClosesItButATapOnTheBoxDoesNot) {
    WarningPanel& panel = WarningPanel::ShowPleaseWait(false);
    h.Step(30);
    auto& view = static_cast<Zorv::WarningPanelView&>(panel);
    // The box lies over the background, so it must keep this tap from reaching the closing action
    // behind it.
    h.Tap(ScreenCentre(*view.box));
    EXPECT_FALSE(panel.disposed);
    // This point is near a corner of the 640 x 360 screen, outside the box, so the tap lands on
    // the background.
    h.Tap({40.f, 40.f});
    EXPECT_TRUE(panel.disposed);
}

TEST_F(WarningPanelTest, FadeClickActionsAccumulateAndClosingIsKeptOnce) {
    int taps = 0;
    WarningPanel& panel = WarningPanel::Show("x", false);
    // The first call adds the callback and the closing action, which makes 2. The second has no
    // callback and finds closing already there, so the count stays at 2.
    panel.OnFadeClick([&] { ++taps; }, true).OnFadeClick(nullptr, true);
    EXPECT_EQ(panel.FadeClickCount(), 2);
    // The flag sets the closing state and is not merely a request to add it: false takes the
    // closing action out, the callback stays, and the tap below leaves the panel open.
    panel.OnFadeClick(nullptr, false);
    EXPECT_EQ(panel.FadeClickCount(), 1);
    h.Step(30);
    h.Tap({40.f, 40.f});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(panel.disposed);
}

TEST_F(WarningPanelTest, ATapOnTheNoConnectionPictureActsAsAccept) {
    int accepted = 0;
    // No close flag is given, yet the panel is expected to be disposed after the tap, so OnAccept
    // closes by default.
    WarningPanel& panel = WarningPanel::ShowNoConnection(false).OnAccept([&] { ++accepted; });
    h.Step(30);
    h.Tap(ScreenCentre(*panel.image));
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(panel.disposed);
}

TEST_F(WarningPanelTest, TheNoConnectionPictureBlinksInRealTime) {
    // With game time stopped, only a blink driven by real time can still move the picture's alpha.
    engine::Time::SetTimeScale(0.f);
    WarningPanel& panel = WarningPanel::ShowNoConnection(false);
    // Down to a quarter over the first real second, back up over the next.
    float lowest = 1.f;
    float highestAfter = 0.f;
    // 125 frames are about 2.1 s. The first 70 reach past the low point at 1 s, and the rest cover
    // the climb back to full at 2 s, so each half is measured apart.
    for (int i = 0; i < 125; ++i) {
        h.Step();
        if (i < 70) lowest = std::min(lowest, panel.image->color.a);
        if (i >= 70) highestAfter = std::max(highestAfter, panel.image->color.a);
    }
    EXPECT_NEAR(lowest, 0.25f, 0.03f);
    EXPECT_GT(highestAfter, 0.95f);
}

// --- closing in real time ------------------------------------------------------------------------

TEST_F(WarningPanelTest, HideMessageWithADelayClosesInRealTimeWhilePaused) {
    engine::Time::SetTimeScale(0.f);
    WarningPanel& panel = WarningPanel::Show("bye", false);
    engine::Ref<WarningPanel> ref(&panel);
    // The delay is 90 frames. The panel must be open after 84 and disposed after 96, and 36 more
    // let the hide animation finish and destroy it, all with game time at 0.
    panel.HideMessage(1.5f);
    Seconds(1.4f);
    EXPECT_FALSE(panel.disposed);
    Seconds(0.2f);
    EXPECT_TRUE(panel.disposed);
    Seconds(0.6f);
    EXPECT_FALSE(ref);
}

TEST_F(WarningPanelTest, HideMessageZeroClosesOnTheSecondTick) {
    WarningPanel& panel = WarningPanel::Show("bye", false);
    h.Step();  // its first tick, before any delay was asked
    // A delay of zero is not the same as no argument: HideMessage() disposes at once, while
    // HideMessage(0) waits for the panel's own ticks and closes on the second one from here.
    panel.HideMessage(0.f);
    h.Step();
    EXPECT_FALSE(panel.disposed);
    h.Step();
    EXPECT_TRUE(panel.disposed);
}

// --- progress ------------------------------------------------------------------------------------

TEST_F(WarningPanelTest, SetProgressStopsTheEndlessRingAndShowsTheFill) {
    WarningPanel& panel = WarningPanel::ShowPleaseWait(false);
    h.Step(20);
    engine::GameObject& ring = panel.process_indicator->gameObject();
    ASSERT_NE(ring.GetComponent<Zorv::EndlessRotation>(), nullptr);
    // A fixed value has to end the endless mode first. Otherwise its routine would overwrite the
    // 0.4 during the five frames that follow.
    panel.SetProgress(0.4f);
    h.Step(5);
    EXPECT_FALSE(panel.endless_process_enabled);
    EXPECT_EQ(ring.GetComponent<Zorv::EndlessRotation>(), nullptr);
    EXPECT_FLOAT_EQ(panel.process_indicator->fillAmount(), 0.4f);  // no routine moves it any more
    // The endless mode mirrors the ring through a negative x scale, so a fixed fill needs a
    // positive one to run in its normal direction.
    EXPECT_GT(ring.transform().localScale().x, 0.f);
    panel.HideProgressIndicator();
    EXPECT_FALSE(Shows(panel.process_indicator.get()));
    // False leaves out the EndlessRotation component, not the endless progress itself, which is
    // switched on again here.
    panel.SetEndlessProgress(false);
    EXPECT_TRUE(panel.endless_process_enabled);
    EXPECT_EQ(ring.GetComponent<Zorv::EndlessRotation>(), nullptr);
}

// A fine frame step leaves many frames inside each end zone of the fill: the ring must still mirror
// exactly once per end, at the end, so its direction really alternates.
class EndlessIndicatorTest : public WarningPanelTest {
protected:
    EndlessIndicatorTest() : WarningPanelTest(engine::testing::HarnessOptions{.frameStep = 1.f / 240.f}) {}
};

TEST_F(EndlessIndicatorTest, MirrorsOncePerEnd) {
    WarningPanel& panel = WarningPanel::ShowPleaseWait(false);
    engine::Transform& ring = panel.process_indicator->transform();
    std::vector<float> flips;
    float lastSign = ring.localScale().x;
    const float start = engine::Time::unscaledTime();
    // 3.3 s of real time covers at least three ends, which lie one second apart. A start just
    // before a whole second can catch a fourth: from 0.8 to 4.1 the ends are 1, 2, 3 and 4.
    while (engine::Time::unscaledTime() - start < 3.3f) {
        h.Step();
        const float x = ring.localScale().x;
        // A change of sign in the x scale is one mirroring. The size of the scale does not matter
        // here.
        if ((x > 0.f) != (lastSign > 0.f)) flips.push_back(engine::Time::unscaledTime());
        lastSign = x;
    }
    ASSERT_GE(flips.size(), 3u);
    EXPECT_LE(flips.size(), 4u);
    for (std::size_t i = 0; i < flips.size(); ++i) {
        const float t = flips[i];
        // The ends fall on whole seconds of the engine's real time, not on seconds since the panel
        // opened. A flip at 2.01 passes, one at 2.05 fails.
        EXPECT_NEAR(t, std::round(t), 0.02f) << "flip " << i << " away from an end at " << t;
        if (i > 0) {
            // Real ends are about 1 s apart, while a ring that mirrors twice at one end would
            // leave a gap of only a few milliseconds.
            EXPECT_GT(t - flips[i - 1], 0.9f) << "two flips at one end";
        }
    }
}

// --- the ordered views stack ----------------------------------------------------------------------

TEST_F(WarningPanelTest, APanelHiddenByTheStackComesBackAsTheAgentWithItsShowAnimation) {
    WarningPanel& panel = WarningPanel::ShowPleaseWait(false);
    h.Step(30);
    Zorv::OrderedViewsManager::SetVisibility(false);  // a full-screen ad
    EXPECT_FALSE(panel.gameObject().activeSelf());
    // The agent is cleared by hand, so the check below can pass only if the returning panel makes
    // itself the agent again.
    WarningPanel::agent = nullptr;
    Zorv::OrderedViewsManager::SetVisibility(true);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(WarningPanel::agent.get(), &panel);
    // No frame has run since the panel came back, so the animator has not yet taken the trigger.
    EXPECT_TRUE(panel.animator->IsTriggerSet("Show"));
    const float fill = panel.process_indicator->fillAmount();
    h.Step(10);
    EXPECT_NE(panel.process_indicator->fillAmount(), fill);  // the endless routine runs again
}

TEST_F(WarningPanelTest, AClosingPanelIgnoresTheStackAndCannotSwallowALaterMessage) {
    WarningPanel& closing = WarningPanel::Show("old", false);
    engine::Ref<WarningPanel> closingRef(&closing);
    h.Step(30);
    closing.HideMessage();
    Zorv::OrderedViewsManager::SetVisibility(false);
    // An open panel would return here as the agent. If a closing one did so too, IsShown would be
    // true, ShowWarningTryLater would hand back the dying panel, and the new message would never
    // appear.
    Zorv::OrderedViewsManager::SetVisibility(true);
    EXPECT_FALSE(WarningPanel::IsShown());
    WarningPanel& later = WarningPanel::ShowWarningTryLater(false);
    EXPECT_NE(&later, &closing);
    EXPECT_EQ(later.warning_text->text, WarningPanel::kTryLaterEnglish);
    Seconds(0.7f);
    EXPECT_FALSE(closingRef);
    // When the old panel is finally destroyed, it must not clear the agent, which by now belongs
    // to the later message.
    EXPECT_EQ(WarningPanel::agent.get(), &later);
    EXPECT_TRUE(later.gameObject().activeInHierarchy());
}

// --- without the template --------------------------------------------------------------------------

TEST(WarningPanelWithoutTemplate, FallsBackToABareComponentWithTheWarning) {
    engine::testing::Harness h;
    h.Start();
    // Without the template there are no parts to fill. Each setter must still return the panel, so
    // a chain of calls runs to its end without errors.
    WarningPanel& panel = WarningPanel::Show("lost", false).SetTitle("t").SetEndlessProgress().SetProgress(0.5f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "WarningPanel: Template not found to path WarningPanel"));
    EXPECT_TRUE(panel.is_empty_template);
    EXPECT_EQ(&panel.gameObject(), &Zorv::ServiceContainer::ContainerObject());
    EXPECT_TRUE(WarningPanel::IsShown());
    bool value = true;
    EXPECT_FALSE(panel.TryGetToggleValue(value));
    EXPECT_FALSE(panel.endless_process_enabled);
    // The bare panel counts as shown, so the try-later form returns it just as it returns a real
    // one.
    EXPECT_EQ(&WarningPanel::ShowWarningTryLater(), &panel);
    engine::Ref<WarningPanel> ref(&panel);
    panel.HideMessage();
    EXPECT_FALSE(WarningPanel::IsShown());
    // There is no animation to wait for, so one frame is enough. Only the component is destroyed;
    // the container object it sat on must survive.
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Zorv::ServiceContainer::Exists());
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

}  // namespace
