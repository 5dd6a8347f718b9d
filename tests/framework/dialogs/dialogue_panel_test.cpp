// Zorv::DialoguePanel: opening and closing in real time, the blocker, the ordered views stack under
// a warning panel, and Zorv::CanvasBlocker's events.
#include <string>
#include <vector>

#include "engine/core/delegate.hpp"
#include "framework/dialogs/canvas_blocker.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/ui/pointer_click_handler.hpp"
#include "framework/views/ordered_views_manager.hpp"
#include "tests/framework/dialogs/dialogs_fixture.hpp"

namespace {

using dialogs_test::kBeside;
using dialogs_test::kCentre;
using DialogueTest = dialogs_test::DialogFixture;

// Subscribes before the first step because the closed state is told at the start: that is the
// leading false in the expected list, and the two toggles add true and false. Time runs in frames
// of 1/60 s, so 0.1 s is 6 frames, about half of the 0.2 s animation, and the following 0.15 s
// brings the total to 15 frames, past its 12.
TEST_F(DialogueTest, StartsClosedThenScalesOpenAndClosedInRealTime) {
    auto& dialog = Dialog();
    std::vector<bool> told;
    dialog.OnVisibleChanged += Zorv::SafeEvent<void(bool)>::Handler::Lambda([&](bool v) { told.push_back(v); });
    h.Step();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Shown(dialog));
    EXPECT_FALSE(dialog.blocker->activeSelf());
    EXPECT_EQ(Scale(dialog), 0.f);

    engine::Time::SetTimeScale(0.f);  // a paused game still animates its dialogs
    // The flag, the panel and the blocker switch on inside the call, before any step. Only the
    // scale takes time.
    dialog.TogglePannel();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Shown(dialog));
    EXPECT_TRUE(dialog.blocker->activeSelf());
    Seconds(0.1f);
    EXPECT_GT(Scale(dialog), 0.3f);
    EXPECT_LT(Scale(dialog), 0.7f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(Scale(dialog), 1.f);

    // Closing runs the other way round: the flag drops at once, while the panel and the blocker
    // are switched off only when the scale has reached 0.
    dialog.TogglePannel();
    EXPECT_FALSE(dialog.isVisible());
    Seconds(0.1f);
    EXPECT_TRUE(Shown(dialog)) << "the objects stay on while the panel shrinks";
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(Scale(dialog), 0.f);
    EXPECT_FALSE(Shown(dialog));
    EXPECT_FALSE(dialog.blocker->activeSelf());
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

// Taps are dropped for 0.2 s and one frame, 13 frames in all, after the dialog is shown. The first
// tap ends two frames in, and the two waits of 6 frames each bring the count to at least 14, so
// the last tap on the blocker closes the dialog. The panel covers x 100 to 300 and y 50 to 150, so
// a tap at the centre lands on it and never reaches the blocker behind.
TEST_F(DialogueTest, BlockerTapsDuringTheAnimationAreIgnored) {
    auto& dialog = Dialog();
    h.Step();
    dialog.ShowPannel(true);
    h.Tap(kBeside);  // two frames into a 0.2 s opening
    EXPECT_TRUE(dialog.isVisible());
    Seconds(0.1f);
    h.Tap(kBeside);  // still within 0.2 s and a frame
    EXPECT_TRUE(dialog.isVisible());
    Seconds(0.1f);
    h.Tap(kCentre);  // on the panel: not the blocker
    EXPECT_TRUE(dialog.isVisible());
    h.Tap(kBeside);
    EXPECT_FALSE(dialog.isVisible());
    Seconds(0.3f);
    EXPECT_FALSE(Shown(dialog));
}

// Wired by hand because the handler must already sit on the blocker when the root is activated.
// The dialog then has to adopt that handler; a second one on the same object would make the count
// 2.
TEST_F(DialogueTest, ABlockerWithItsOwnClickHandlerIsUsedAsItIs) {
    auto& root = engine::RectTransform::Create("Dialog", &canvas->rectTransform());
    root.gameObject().SetActive(false);
    auto& blocker = engine::RectTransform::Create("Blocker", &root);
    blocker.StretchToParent();
    blocker.gameObject().AddComponent<engine::Image>();
    auto& own = blocker.gameObject().AddComponent<Zorv::PointerClickHandler>();
    auto& dialog = root.gameObject().AddComponent<Zorv::DialoguePanel>();
    dialog.blocker = &blocker.gameObject();
    root.gameObject().SetActive(true);
    EXPECT_EQ(dialog.blocker_handler.get(), &own);
    EXPECT_EQ(blocker.gameObject().GetComponents<Zorv::PointerClickHandler>().size(), 1u);
}

// Neither reference is set, so there is nothing to scale or switch on. Twenty frames outlast the
// 12 of the animation, which lets an opening run to its end without its objects and log no error.
TEST_F(DialogueTest, AMissingPanelOrBlockerChangesOnlyTheFlag) {
    auto& root = engine::RectTransform::Create("Dialog", &canvas->rectTransform());
    auto& dialog = root.gameObject().AddComponent<Zorv::DialoguePanel>();
    h.Step();
    dialog.ShowPannel(true);
    h.Step(20);
    EXPECT_TRUE(dialog.isVisible());
    dialog.ShowPannel(false);
    dialog.ShowPannel(true, false);
    h.Step();
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

// The panel object goes away while the closing animation would still be scaling it. The rest of
// the closing must happen all the same: leaving the views stack and switching the blocker off.
// Thirty steps are well past the 12 frames of the animation.
TEST_F(DialogueTest, ADialogDestroyedWhileClosingStillCompletes) {
    auto& dialog = Dialog();
    // Set before opening, since a dialog without this flag does not enter the stack.
    dialog.contains_external_links = true;
    h.Step();
    dialog.ShowPannel(true, false);
    ASSERT_TRUE(Zorv::OrderedViewsManager::IsRegistered(&dialog));
    dialog.ShowPannel(false);
    engine::Destroy(dialog.pannel->gameObject());
    h.Step(30);
    EXPECT_FALSE(Zorv::OrderedViewsManager::IsRegistered(&dialog));
    EXPECT_FALSE(dialog.blocker->activeSelf());
}

// --- under a warning panel ----------------------------------------------------------------------

struct OverlapCase {
    const char* name;
    // Copied into disable_on_overlap_view: true closes the dialog when the warning covers it,
    // false only hides it.
    bool disableOnOverlap;
    // Whether the dialog is expected to be shown, flagged visible and registered once the warning
    // has gone.
    bool openAfterWarning;
};

class DialogueUnderWarning : public DialogueTest, public ::testing::WithParamInterface<OverlapCase> {};

// Opens a registered dialog, covers it with a warning, then takes the warning away. While covered,
// the objects are off in both cases, and only isVisible tells a closed dialog from a hidden one
// that is due to return.
TEST_P(DialogueUnderWarning, ClosesOrHidesAndComesBack) {
    const OverlapCase& c = GetParam();
    Zorv::RegisterMessageTemplates();
    h.Start();
    auto& dialog = Dialog();
    dialog.contains_external_links = true;
    dialog.disable_on_overlap_view = c.disableOnOverlap;
    h.Step();
    dialog.ShowPannel(true);
    Seconds(0.3f);
    ASSERT_TRUE(Shown(dialog));
    ASSERT_TRUE(Zorv::OrderedViewsManager::IsRegistered(&dialog));

    Zorv::WarningPanel& warning = Zorv::WarningPanel::Show("Covered", false, true);
    Seconds(0.4f);
    EXPECT_FALSE(Shown(dialog));
    // With disableOnOverlap false the flag stays true although nothing is on screen.
    EXPECT_EQ(dialog.isVisible(), !c.disableOnOverlap);

    warning.HideMessage();
    // Sixty frames leave room for the warning to go and for a hidden dialog to play its 0.2 s
    // opening again.
    Seconds(1.f);
    EXPECT_EQ(Shown(dialog), c.openAfterWarning);
    EXPECT_EQ(dialog.isVisible(), c.openAfterWarning);
    EXPECT_EQ(Zorv::OrderedViewsManager::IsRegistered(&dialog), c.openAfterWarning);
}

// The last argument turns each row's name into the test's name, so names have to be unique and
// usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogueUnderWarning,
                         ::testing::Values(OverlapCase{"ClosesAndStaysClosed", true, false},
                                           OverlapCase{"HidesAndComesBack", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogueTest, WithoutExternalLinksTheDialogStaysOutOfTheStack) {
    auto& dialog = Dialog();
    h.Step();
    dialog.ShowPannel(true);
    h.Step(20);
    EXPECT_EQ(Zorv::OrderedViewsManager::Count(), 0);
}

// --- canvas blocker -----------------------------------------------------------------------------

TEST_F(DialogueTest, CanvasBlockerTellsLockingAndTaps) {
    // The delegates are kept in variables because the same ones are needed to unsubscribe. They
    // write into this local list by reference and the events are static, so they must be removed
    // before the test returns.
    std::vector<std::string> heard;
    auto locked = engine::Delegate<void(bool)>::Lambda([&](bool on) { heard.push_back(on ? "locked" : "unlocked"); });
    auto clicked = engine::Delegate<void()>::Lambda([&] { heard.push_back("click"); });
    Zorv::CanvasBlocker::OnCanvasLocked += locked;
    Zorv::CanvasBlocker::OnClick += clicked;

    // Created after subscribing, so that the lock told when the blocker comes alive is heard. The
    // unlock arrives inside SetActive(false), with no step in between.
    auto& rt = engine::RectTransform::Create("Blocker", &canvas->rectTransform());
    rt.StretchToParent();
    rt.gameObject().AddComponent<engine::Image>();
    rt.gameObject().AddComponent<Zorv::CanvasBlocker>();
    h.Step();
    h.Tap(kCentre);
    rt.gameObject().SetActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"locked", "click", "unlocked"}));

    Zorv::CanvasBlocker::OnCanvasLocked -= locked;
    Zorv::CanvasBlocker::OnClick -= clicked;
    rt.gameObject().SetActive(true);  // nobody listens: nothing to tell
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
