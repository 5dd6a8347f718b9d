// The screen fade: timed fades in real time, interruption, receivers and the loading indicator.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "framework/fade/loading_spinner.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "framework/services/service_container.hpp"

namespace {

using Zorv::ServiceFade;
using Log = std::vector<std::string>;

// A 0.5 s fade at the harness's fixed 1/60 s step calls back in this frame, counted from the call
// (30 frames of fading, then the frame in which the job sees it is there). A fade cut short by a
// frame, or one that overruns, shows here.
constexpr int kHalfSecondFadeFrames = 31;

// Writes "<name>:dark" / "<name>:visible" into a shared log, then runs its optional reaction.
struct Recorder : Zorv::IFadeCallbackReceiver {
    // Keeps a pointer to the log without owning it, so the log must outlive the recorder.
    Recorder(std::string n, Log& l) : name(std::move(n)), log(&l) {}
    void OnScreenBeganToGetDark() override { Note("dark"); }
    void OnScreenBecameFullyVisible() override { Note("visible"); }
    // The entry is written before the reaction runs, so a receiver that throws or removes itself
    // still shows up as told.
    void Note(const char* what) {
        log->push_back(name + ":" + what);
        if (react) react();
    }
    std::string name;
    Log* log;
    // Empty by default, which means the receiver only records.
    std::function<void()> react;
};

// A second receiver type, needed to show that finding and removing by type leave the other types
// alone.
struct OtherReceiver : Zorv::IFadeCallbackReceiver {
    void OnScreenBeganToGetDark() override {}
    void OnScreenBecameFullyVisible() override {}
};

// Starts each test with the fade templates registered and no overlay yet; the first FadeScreen
// call creates it. Receivers are shared by the whole service, so what a test registers has to be
// taken out again.
class FadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zorv::RegisterFadeTemplates();
        h.Start();
    }
    // The service holds plain pointers to the receivers. They are removed here, while the
    // recorders are still alive, because the fixture's members are destroyed only after TearDown.
    void TearDown() override {
        ServiceFade::RemoveReceiver<Recorder>();
        ServiceFade::RemoveReceiver<OtherReceiver>();
    }

    // Both helpers go through the agent, so they may be used only after a fade has created the
    // overlay.
    static engine::GameObject& Overlay() { return ServiceFade::agent->gameObject(); }
    static float Alpha() { return ServiceFade::agent->fade_group->alpha(); }
    // Frames until the flag is set (at most `limit`).
    int FramesUntil(const bool& flag, int limit = 600) {
        // The flag is a reference that a fade's callback sets during a step. The count includes
        // that frame, and the limit ends the loop if the callback never comes.
        int frames = 0;
        while (!flag && frames < limit) {
            h.Step();
            ++frames;
        }
        return frames;
    }

    // A recorder that lives as long as the test (and its teardown) and is registered.
    Recorder& Receiver(const std::string& name) {
        // Each recorder is allocated on its own so that its address, which the service keeps,
        // stays valid when the vector grows.
        recorders.push_back(std::make_unique<Recorder>(name, log));
        ServiceFade::AddReceiver(recorders.back().get());
        return *recorders.back();
    }

    // Members are destroyed in reverse order: the recorders first, then the log they point to,
    // then the harness.
    engine::testing::Harness h;
    Log log;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

// The receiver hears about the dark inside the call, before any frame has passed. After 15 of the
// 30 fading frames the alpha is about 0.5; 15 more finish the fade and one more calls back, which
// makes 31.
TEST_F(FadeTest, FadeToDarkTellsAtOnceAndCallsBackAfterTheDuration) {
    Receiver("banner");
    bool done = false;
    engine::RoutineHandle job = ServiceFade::FadeScreen(1.f, 0.5f, [&] { log.push_back("callback"); done = true; });

    EXPECT_TRUE(job.IsRunning());
    EXPECT_EQ(log, Log{"banner:dark"});
    ASSERT_TRUE(ServiceFade::agent);
    EXPECT_TRUE(Overlay().activeSelf());
    EXPECT_LT(Alpha(), 0.1f);
    h.Step(15);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    EXPECT_FALSE(done);

    const int frames = 15 + FramesUntil(done);
    EXPECT_EQ(frames, kHalfSecondFadeFrames);
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    EXPECT_TRUE(Overlay().activeSelf());
    EXPECT_EQ(log, (Log{"banner:dark", "callback"}));
    // The finished job is no longer held once its callback has run.
    EXPECT_EQ(ServiceFade::runningJob(), nullptr);
}

// A fade with no duration sets up a dark screen within the call. The receiver is added only
// afterwards, so its log holds nothing from that first fade.
TEST_F(FadeTest, FadeBackSwitchesTheOverlayOffThenTellsVisibleThenCallsBack) {
    ServiceFade::FadeScreen(1.f, 0.f);
    ASSERT_FLOAT_EQ(Alpha(), 1.f);
    Receiver("banner");
    bool done = false;
    ServiceFade::FadeScreen(0.f, 0.5f, [&] {
        // Reads the overlay's state at the moment of the callback, which proves that it was
        // switched off before and not after.
        log.push_back(Overlay().activeSelf() ? "callback, overlay on" : "callback, overlay off");
        done = true;
    });
    // Unlike the dark, the visible screen is told only when the fade has arrived.
    EXPECT_TRUE(log.empty());
    const int frames = FramesUntil(done);
    EXPECT_EQ(frames, kHalfSecondFadeFrames);
    EXPECT_EQ(log, (Log{"banner:visible", "callback, overlay off"}));
    EXPECT_FALSE(Overlay().activeSelf());
}

// With the time scale at 0 both the fade and the spinner must run on unscaled time: the fade still
// takes 31 frames, and the spinner turns by its rate times 31/60 of a second, within 3 degrees.
TEST_F(FadeTest, FadesAndTheIndicatorRunInRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.f);
    bool done = false;
    ServiceFade::FadeScreen(1.f, 0.5f, [&] { done = true; });
    // Comes after the fade because the indicator cannot be shown until the overlay exists.
    ServiceFade::ShowLoadingUI();
    ASSERT_TRUE(ServiceFade::agent);
    // The argument true includes inactive children in the search.
    auto* spinner = Overlay().GetComponentInChildren<Zorv::LoadingSpinner>(true);
    ASSERT_NE(spinner, nullptr);
    ASSERT_TRUE(spinner->gameObject().activeInHierarchy());
    const float startAngle = spinner->transform().localEulerAngles().z;
    const int frames = FramesUntil(done);
    EXPECT_EQ(frames, kHalfSecondFadeFrames);
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    // About 0.5 s of turning at the spinner's rate.
    EXPECT_NEAR(spinner->transform().localEulerAngles().z - startAngle, spinner->degreesPerSecond * frames / 60.f, 3.f);
}

// Thirty frames into a one-second fade the alpha is about 0.5. The new fade then has only that
// half to cover but still takes its full second, so it runs at half the rate and calls back after
// about 61 frames. At the first fade's rate it would be there in about 30.
TEST_F(FadeTest, ANewFadeInterruptsTheRunningOneAndGoesOnFromItsAlpha) {
    Receiver("banner");
    bool firstDone = false;
    ServiceFade::FadeScreen(1.f, 1.f, [&] { log.push_back("first"); firstDone = true; });
    h.Step(30);
    const float reached = Alpha();
    ASSERT_NEAR(reached, 0.5f, 0.05f);

    bool secondDone = false;
    ServiceFade::FadeScreen(0.f, 1.f, [&] { log.push_back("second"); secondDone = true; });
    // The interrupted fade's callback runs inside the new FadeScreen call, so whoever waits for it
    // is not left hanging.
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning,
                         "ServieFade ► The current dimming operation is interrupted to start a new one."));
    EXPECT_LE(Alpha(), reached);  // the first target is not applied
    // The rate is chosen so the new target is reached in the full duration from where it starts.
    const int frames = FramesUntil(secondDone);
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 62);
    // The first callback comes before anything from the second fade, and the visible screen is
    // told before the second callback.
    EXPECT_EQ(log, (Log{"banner:dark", "first", "banner:visible", "second"}));
}

// The first callback is run by the second FadeScreen call, so its exception is raised in the
// middle of starting a new fade. It must be logged and go no further: the new fade of 12 frames
// still ends well within the limit of 30.
TEST_F(FadeTest, AFailingCallbackOfAnInterruptedFadeIsLogged) {
    ServiceFade::FadeScreen(1.f, 1.f, [] { throw std::runtime_error("boom"); });
    h.Step(5);
    bool done = false;
    ServiceFade::FadeScreen(1.f, 0.2f, [&] { done = true; });
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Service Fade Callback"));
    FramesUntil(done, 30);
    EXPECT_TRUE(done);
}

// Half dark is neither dark enough to show the overlay nor clear enough to count as visible. The
// alpha is still stored and the callback still runs within the call, and the returned handle is
// empty because no job is left running.
TEST_F(FadeTest, AnImmediateFadeBelowTheThresholdShowsNothingAndTellsNobody) {
    Receiver("banner");
    bool done = false;
    engine::RoutineHandle job = ServiceFade::FadeScreen(0.5f, 0.f, [&] { done = true; });
    EXPECT_FALSE(job);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    EXPECT_FALSE(Overlay().activeSelf());
    EXPECT_TRUE(log.empty());
}

// With no distance to cover, the 0.5 s duration does not matter: the job is over before FadeScreen
// returns, so the handle is empty. Arriving at 0 is still told as visible.
TEST_F(FadeTest, AFadeToTheCurrentAlphaEndsDuringItsStart) {
    Receiver("banner");
    bool done = false;
    // The overlay is authored at alpha 0.
    engine::RoutineHandle job = ServiceFade::FadeScreen(0.f, 0.5f, [&] { done = true; });
    EXPECT_FALSE(job);
    EXPECT_TRUE(done);
    EXPECT_EQ(ServiceFade::runningJob(), nullptr);
    EXPECT_EQ(log, Log{"banner:visible"});
}

// The panel is put on the service canvas before the overlay exists. The overlay must then take
// sibling index 0 and push the panel to 1, since later siblings are drawn on top.
TEST_F(FadeTest, TheOverlayLiesBeneathOtherServiceViewsInItsOwnOrTheGivenColour) {
    engine::Templates::Register("Tests/Panel", []() -> engine::GameObject& {
        return engine::RectTransform::Create("Panel").gameObject();
    });
    engine::GameObject& panel = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Panel"));
    ServiceFade::FadeScreen(1.f, 0.f);
    EXPECT_EQ(Overlay().transform().parent(), &Zorv::ServiceContainer::CanvasContainer());
    EXPECT_EQ(Overlay().transform().GetSiblingIndex(), 0);
    EXPECT_EQ(panel.transform().GetSiblingIndex(), 1);

    auto* background = Overlay().GetComponent<engine::Image>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->color, engine::Color::FromHex("#1B2A5B"));
    ServiceFade::FadeScreen(1.f, 0.f, nullptr, engine::Color::red());
    EXPECT_EQ(background->color, engine::Color::red());
    // A clear colour stands for no colour given: the overlay returns to its own instead of keeping
    // the red of the fade before.
    ServiceFade::FadeScreen(1.f, 0.f, nullptr, engine::Color::clear());
    EXPECT_EQ(background->color, engine::Color::FromHex("#1B2A5B"));
    // The template itself stays as authored.
    EXPECT_FLOAT_EQ(engine::Templates::Load("FadeScreen")->GetComponent<engine::CanvasGroup>()->alpha(), 0.f);
}

// A target of 0.4 keeps the overlay hidden and the receivers untold, so anything that showed up
// later would come from SetAlpha. The five steps after it prove that the stopped job no longer
// writes the alpha.
TEST_F(FadeTest, SetAlphaInterruptsAndSetsWithoutShowingOrTelling) {
    Receiver("banner");
    ServiceFade::FadeScreen(0.4f, 1.f);
    h.Step(3);
    ServiceFade::SetAlpha(0.8f);
    EXPECT_EQ(ServiceFade::runningJob(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    EXPECT_FALSE(Overlay().activeSelf());
    h.Step(5);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    EXPECT_TRUE(log.empty());
}

// Asking for the indicator before any fade must create nothing, neither the overlay nor the
// service canvas. Once the overlay exists, its single child is the indicator, which starts
// switched off.
TEST_F(FadeTest, TheLoadingIndicatorIsShownAndHiddenOnlyWhenTheOverlayExists) {
    ServiceFade::ShowLoadingUI();
    EXPECT_FALSE(ServiceFade::agent);
    EXPECT_FALSE(Zorv::ServiceContainer::HasCanvas());

    ServiceFade::FadeScreen(1.f, 0.f);
    ASSERT_EQ(ServiceFade::agent->children.size(), 1u);
    engine::GameObject& indicator = *ServiceFade::agent->children[0];
    EXPECT_EQ(indicator.name, "LoadingIndicator");
    EXPECT_FALSE(indicator.activeSelf());
    ServiceFade::ShowLoadingUI();
    EXPECT_TRUE(indicator.activeInHierarchy());
    ServiceFade::HideLoadingUI();
    EXPECT_FALSE(indicator.activeSelf());
}

// Five calls leave three receivers: adding the same one again and adding null both change nothing.
// Finding by type returns the one registered first, and removing by type takes out every Recorder
// at once, while the other overload removes one given object.
TEST_F(FadeTest, ReceiversAreKeptOnceAndFoundOrRemovedByType) {
    Recorder& a = Receiver("a");
    OtherReceiver other;
    ServiceFade::AddReceiver(&other);
    ServiceFade::AddReceiver(&a);
    Receiver("b");
    ServiceFade::AddReceiver(nullptr);
    EXPECT_EQ(ServiceFade::ReceiverCount(), 3);
    EXPECT_EQ(ServiceFade::FindReceiver<Recorder>(), &a);
    EXPECT_EQ(ServiceFade::FindReceiver<OtherReceiver>(), &other);

    ServiceFade::FadeScreen(1.f, 0.f);
    // The receiver added twice is told once, and in the place of its first registration.
    EXPECT_EQ(log, (Log{"a:dark", "b:dark"}));

    ServiceFade::RemoveReceiver<Recorder>();
    EXPECT_EQ(ServiceFade::ReceiverCount(), 1);
    EXPECT_EQ(ServiceFade::FindReceiver<Recorder>(), nullptr);
    ServiceFade::RemoveReceiver(&other);
    EXPECT_EQ(ServiceFade::ReceiverCount(), 0);
}

// The component dies with its object while the service still has it listed. The step lets the
// destruction take effect; the next fade must then notice it, drop the entry with a warning and go
// on to the receiver behind it.
TEST_F(FadeTest, AReceiverComponentDestroyedWithoutRemovingItselfIsDropped) {
    struct BannerHider : engine::Component, Zorv::IFadeCallbackReceiver {
        void OnScreenBeganToGetDark() override { ++told; }
        void OnScreenBecameFullyVisible() override { ++told; }
        int told = 0;
    };
    engine::GameObject& banner = engine::GameObject::Create("Banner");
    ServiceFade::AddReceiver(&banner.AddComponent<BannerHider>());
    Receiver("after");
    engine::Destroy(banner);
    h.Step();
    ServiceFade::FadeScreen(1.f, 0.f);
    EXPECT_EQ(log, Log{"after:dark"});
    EXPECT_EQ(ServiceFade::ReceiverCount(), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "fade receiver was destroyed"));
}

// The walk over the receivers while they change the list under it.
struct WalkCase {
    const char* name;
    int actor;                 // the receiver (0..3) that reacts when told
    std::vector<int> removes;  // receivers it removes
    bool addsFifth = false;    // it registers receiver 4
    // The reaction throws after its removals and additions are done.
    bool throws = false;
    // Receiver numbers in the order they are told; the test appends the ":dark" suffix.
    Log told;                  // first walk
    int remaining;             // receivers registered afterwards
};

// Shown as the case's name in test lists and failures.
void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class FadeReceiverWalk : public FadeTest, public ::testing::WithParamInterface<WalkCase> {};

// Five recorders are made and the last is taken out again, so the walk starts over receivers 0 to
// 3. One of them changes the list or throws while it is being told, and the log shows who was
// still reached.
TEST_P(FadeReceiverWalk, ToldInOrderDespiteChanges) {
    const WalkCase& c = GetParam();
    std::vector<Recorder*> receivers;
    for (int i = 0; i < 5; ++i) receivers.push_back(&Receiver(std::to_string(i)));
    ServiceFade::RemoveReceiver(receivers[4]);  // registered only by the reacting receiver
    receivers[c.actor]->react = [&] {
        for (int r : c.removes) ServiceFade::RemoveReceiver(receivers[r]);
        if (c.addsFifth) ServiceFade::AddReceiver(receivers[4]);
        if (c.throws) throw std::runtime_error("receiver failed");
    };

    ServiceFade::FadeScreen(1.f, 0.f);
    Log expected;
    for (const std::string& n : c.told) expected.push_back(n + ":dark");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(ServiceFade::ReceiverCount(), c.remaining);
    // The exception must be logged in the throwing case and in no other.
    EXPECT_EQ(h.HasLog(engine::LogLevel::Exception, "ServiceFade"), c.throws);
}

// When receiver 1 removes 2, the walk goes on with 3, so 0, 1 and 3 are told and three remain.
// Removing itself or one already told must not make the walk skip anybody. A receiver added during
// the walk goes to the end and is reached in the same walk. One that throws stays registered, and
// those behind it are still told.
INSTANTIATE_TEST_SUITE_P(
    Cases, FadeReceiverWalk,
    ::testing::Values(WalkCase{"EarlierRemovesTheNext", 1, {2}, false, false, {"0", "1", "3"}, 3},
                      WalkCase{"EarlierRemovesTheNextTwo", 0, {1, 2}, false, false, {"0", "3"}, 2},
                      WalkCase{"EarlierRemovesTheLast", 0, {3}, false, false, {"0", "1", "2"}, 3},
                      WalkCase{"RemovesItself", 1, {1}, false, false, {"0", "1", "2", "3"}, 3},
                      WalkCase{"RemovesOneAlreadyTold", 2, {0}, false, false, {"0", "1", "2", "3"}, 3},
                      WalkCase{"RemovesItselfAndTheNext", 1, {1, 2}, false, false, {"0", "1", "3"}, 2},
                      WalkCase{"AddsOneThatIsReached", 1, {}, true, false, {"0", "1", "2", "3", "4"}, 5},
                      WalkCase{"ThrowsAndStaysRegistered", 1, {}, false, true, {"0", "1", "2", "3"}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Registering null under the template's path leaves no overlay to fade, so both calls tell their
// receivers without a step. The failing receiver throws each time, yet it is told again by the
// second fade and never keeps the one after it from hearing: two exceptions, four entries.
TEST(FadeWithoutTemplate, AFailingReceiverIsToldAgainNextTime) {
    engine::Templates::Register(ServiceFade::kTemplatePath, nullptr);
    engine::testing::Harness h;
    h.Start();
    Log log;
    Recorder failing("failing", log);
    failing.react = [] { throw std::runtime_error("no banner"); };
    Recorder after("after", log);
    ServiceFade::AddReceiver(&failing);
    ServiceFade::AddReceiver(&after);
    ServiceFade::FadeScreen(1.f, 0.5f);
    ServiceFade::FadeScreen(0.f, 0.5f);
    EXPECT_EQ(log, (Log{"failing:dark", "after:dark", "failing:visible", "after:visible"}));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Exception), 2);
    // Both recorders are locals, so they are taken out by type before they go out of scope.
    ServiceFade::RemoveReceiver<Recorder>();
}

// Without the template nothing fades, but receivers and callers hear what the fade would have done.
struct NoTemplateCase {
    const char* name;
    // The alpha asked for, which alone decides what the receivers hear.
    float target;
    Log told;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const NoTemplateCase& c, std::ostream* out) { *out << c.name; }

class FadeWithoutTemplateCases : public ::testing::TestWithParam<NoTemplateCase> {};

// The fade is asked to take one second, but without an overlay it all happens inside the call:
// receivers, callback and a single warning that names the path. No job is returned and no agent
// appears.
TEST_P(FadeWithoutTemplateCases, TellsAndCallsBackAtOnce) {
    const NoTemplateCase& c = GetParam();
    engine::Templates::Register(ServiceFade::kTemplatePath, nullptr);
    engine::testing::Harness h;
    h.Start();
    Log log;
    Recorder banner("banner", log);
    ServiceFade::AddReceiver(&banner);
    bool done = false;
    engine::RoutineHandle job = ServiceFade::FadeScreen(c.target, 1.f, [&] { done = true; });
    EXPECT_FALSE(job);
    EXPECT_TRUE(done);
    EXPECT_EQ(log, c.told);
    EXPECT_FALSE(ServiceFade::agent);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Zorv::ServiceFade: Template not found to path FadeScreen"));
    ServiceFade::SetAlpha(1.f);  // nothing to set
    EXPECT_FALSE(ServiceFade::agent);
    ServiceFade::RemoveReceiver<Recorder>();
}

// A target of 1 is told as dark and 0.05 already counts as visible, so the target need not be
// exactly 0. A target of 0.5 lies between the two and is told to nobody, though the callback still
// runs.
INSTANTIATE_TEST_SUITE_P(Cases, FadeWithoutTemplateCases,
                         ::testing::Values(NoTemplateCase{"ToDark", 1.f, {"banner:dark"}},
                                           NoTemplateCase{"ToNearlyClear", 0.05f, {"banner:visible"}},
                                           NoTemplateCase{"ToHalf", 0.5f, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
