/*
 * Drives a simulated ad network through harness frames and checks its events, readiness, banner
 * placement and drawing. A call such as Show or PressCloseButton changes the network's state at
 * once, while the matching event waits for the next frame step, where the handler added in SetUp
 * records it in seen. The tests therefore act, step, then compare. The current network is
 * process-wide, so the fixtures replace it before and after a test. The overlay tests add the way
 * back in: a tap at screen coordinates reaches the network, and pixels of the last frame show what
 * was drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/services/test_ad_network.hpp"
#include "engine/render/ads_overlay/ads_overlay.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::AdEvent;
using engine::AdEventKind;
using engine::AdType;

// One recorded event with the frame and thread it arrived on. Equality looks at type and kind
// alone, so expected lists can carry filler such as frame 0 and an empty error. A test that cares
// about error, frame or mainThread has to compare that field itself.
struct Seen {
    AdType type;
    AdEventKind kind;
    std::string error;
    int frame;
    bool mainThread;
    bool operator==(const Seen& o) const { return type == o.type && kind == o.kind; }
};

// Lets the test framework print a record when a comparison fails. The error is printed although
// equality ignores it, because it often explains an unexpected kind.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << engine::AdTypeName(s.type) << ":" << engine::AdEventKindName(s.kind) << "(" << s.error << ")";
}

// Gives a test a fresh network with short timings and a record of the events it delivered.
class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        // Passing null drops the previous network, so the Current call below yields a new one. The
        // cast then confirms that it is the test kind, whose timings and close button the tests
        // control.
        engine::AdNetwork::SetCurrent(nullptr);
        network = dynamic_cast<engine::TestAdNetwork*>(&engine::AdNetwork::Current());
        ASSERT_NE(network, nullptr);
        // The waits in the tests lean on these values: a 0.5 s watch must stay below rewardSeconds
        // and a 1.5 s watch above it, and the 1 s limits for a reload must exceed loadSeconds.
        network->SetTimings({.loadSeconds = 0.1f, .rewardSeconds = 1.f, .retrySeconds = 5.f});
        // Taken on the thread that runs the test and steps the frames, so the handler can tell
        // whether an event came from elsewhere.
        const std::thread::id mainThread = std::this_thread::get_id();
        network->events().Add(engine::Delegate<void(const AdEvent&)>::Lambda([this, mainThread](const AdEvent& e) {
            seen.push_back({e.type, e.kind, e.error, h.frame(), std::this_thread::get_id() == mainThread});
        }));
        h.Start("AdsTest");
    }
    // The handler captured this fixture, so the network that holds it is released before the
    // fixture is destroyed.
    void TearDown() override { engine::AdNetwork::SetCurrent(nullptr); }

    // Picks the records of one ad type in arrival order. Other types load on their own schedule,
    // so their events can fall between the ones a test compares. Whole records are returned, which
    // lets callers read the error too.
    std::vector<Seen> Kinds(AdType type) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.type == type) out.push_back(s);
        return out;
    }
    // Brings the network to a common starting point: interstitial and rewarded ads ready, and no
    // recorded events. Readiness can turn true before the Loaded events are handed out, hence the
    // extra step before clearing; without it they could show up in the test's own results.
    void InitAndLoad() {
        ASSERT_TRUE(network->Initialize({}).ok());
        ASSERT_TRUE(h.RunUntil([&] { return network->IsReady(AdType::Interstitial) && network->IsReady(AdType::Rewarded); }, 2.f));
        h.Step();  // deliver the Loaded events
        seen.clear();
    }

    engine::testing::Harness h;
    // Not owned: it points at the current network and must not be used after SetCurrent replaces
    // that.
    engine::TestAdNetwork* network = nullptr;
    std::vector<Seen> seen;
};

TEST_F(AdNetworkTest, InterstitialIsShownThenClosedAndEventsOnlyComeFromTheFrameLoop) {
    InitAndLoad();
    // The frame in which Show is called. Events must carry a later frame number, which proves they
    // waited for the loop.
    const int before = h.frame();
    ASSERT_TRUE(network->Show(AdType::Interstitial));
    EXPECT_TRUE(seen.empty()) << "events must not be delivered inside Show";
    EXPECT_TRUE(network->isFullscreenAdVisible());
    EXPECT_FALSE(network->IsReady(AdType::Interstitial));
    h.Step();
    // Two seconds is far longer than the 0.1 s load, so an ad that closed or reloaded by itself
    // would add a Closed or Loaded record to the list below.
    h.RunFor(2.f);
    EXPECT_EQ(Kinds(AdType::Interstitial), (std::vector<Seen>{{AdType::Interstitial, AdEventKind::Shown, {}, 0, true}}))
        << "an interstitial stays until its close button is pressed";
    ASSERT_TRUE(network->PressCloseButton());
    // The press was accepted, yet the record still holds just Shown; Closed arrives with the next
    // step.
    EXPECT_EQ(Kinds(AdType::Interstitial).size(), 1u);
    h.Step();
    const std::vector<Seen> expected{{AdType::Interstitial, AdEventKind::Shown, {}, 0, true},
                                     {AdType::Interstitial, AdEventKind::Closed, {}, 0, true}};
    EXPECT_EQ(Kinds(AdType::Interstitial), expected);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.mainThread);
        EXPECT_GT(s.frame, before);
    }
    EXPECT_FALSE(network->isFullscreenAdVisible());
    // The mediation name is still available after the ad has closed.
    EXPECT_EQ(network->LastActiveMediation(AdType::Interstitial), engine::TestAdNetwork::kMediationName);
    EXPECT_TRUE(h.RunUntil([&] { return network->IsReady(AdType::Interstitial); }, 1.f)) << "reloads after closing";
}

// The reward depends on the watch time against the 1 s set in SetUp. Watching for 1.5 s passes it
// and yields Completed before Closed; closing at 0.5 s yields Closed without Completed.
TEST_F(AdNetworkTest, RewardedVideoFinishesAfterItsTimeOnlyWhenWatched) {
    struct Case {
        const char* name;
        float watchSeconds;
        std::vector<AdEventKind> expected;
    };
    const std::vector<Case> cases{
        {"watched", 1.5f, {AdEventKind::Shown, AdEventKind::Completed, AdEventKind::Closed}},
        {"closed early", 0.5f, {AdEventKind::Shown, AdEventKind::Closed}},
    };
    InitAndLoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second row needs the reload that follows the first row's close. The step and the
        // clear then remove its Loaded event from the record.
        ASSERT_TRUE(h.RunUntil([&] { return network->IsReady(AdType::Rewarded); }, 1.f));
        h.Step();
        seen.clear();
        ASSERT_TRUE(network->Show(AdType::Rewarded));
        h.RunFor(c.watchSeconds);
        network->PressCloseButton();
        h.Step();
        std::vector<AdEventKind> kinds;
        // Loaded is filtered out so that the timing of a reload cannot affect the comparison.
        for (const Seen& s : Kinds(AdType::Rewarded))
            if (s.kind != AdEventKind::Loaded) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.expected);
    }
}

TEST(TestAdNetworkScripting, FillAndFailuresFollowTheScript) {
    engine::Application::ResetForTests();
    struct Case {
        const char* name;
        // A plain function pointer, so a row's script captures nothing and works through the
        // network it is given.
        void (*script)(engine::TestAdNetwork&);
        bool readyAfterLoad;
        std::vector<AdEventKind> expected;  // interstitial events after Load, then one Show
        std::vector<std::string> errors;    // reasons the failures carry, in order
    };
    const std::vector<Case> cases{
        {"normal fill", [](engine::TestAdNetwork&) {}, true, {AdEventKind::Loaded, AdEventKind::Shown}, {}},
        {"no fill", [](engine::TestAdNetwork& n) { n.SetFillForTests(AdType::Interstitial, false); }, false,
         {AdEventKind::FailedToLoad, AdEventKind::FailedToShow}, {"No fill", "Ad not ready"}},
        {"next load fails", [](engine::TestAdNetwork& n) { n.FailNextLoadForTests(AdType::Interstitial, "Timeout"); }, false,
         {AdEventKind::FailedToLoad, AdEventKind::FailedToShow}, {"Timeout", "Ad not ready"}},
        {"next show fails", [](engine::TestAdNetwork& n) { n.FailNextShowForTests(AdType::Interstitial, "Broken"); }, true,
         {AdEventKind::Loaded, AdEventKind::FailedToShow}, {"Broken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Harness and network are new for each row, so a scripted failure or a missing fill cannot
        // carry over into the next one.
        engine::testing::Harness local;
        engine::AdNetwork::SetCurrent(std::make_unique<engine::TestAdNetwork>());
        auto& n = static_cast<engine::TestAdNetwork&>(engine::AdNetwork::Current());
        n.SetTimings({.loadSeconds = 0.1f});
        std::vector<AdEvent> events;
        n.events().Add(engine::Delegate<void(const AdEvent&)>::Lambda([&](const AdEvent& e) {
            if (e.type == AdType::Interstitial) events.push_back(e);
        }));
        local.Start("AdsTest");
        // Runs before Initialize because that starts the first load, and a script such as
        // FailNextLoadForTests has to be in place to catch it.
        c.script(n);
        // With banner and rewarded ads off, the interstitial is the one type being loaded.
        ASSERT_TRUE(n.Initialize({.bannerEnabled = false, .rewardedEnabled = false}).ok());
        // Long enough for the 0.1 s load to finish, and short enough that a failed load is not
        // tried again, since the expected lists hold a single load result.
        local.RunFor(0.5f);
        EXPECT_EQ(n.IsReady(AdType::Interstitial), c.readyAfterLoad);
        const bool shown = n.Show(AdType::Interstitial);
        // Show must return true exactly when the row's last expected event is Shown, so the return
        // value and the event cannot disagree.
        EXPECT_EQ(shown, c.expected.back() == AdEventKind::Shown);
        local.Step();
        std::vector<AdEventKind> kinds;
        for (const AdEvent& e : events) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.expected);
        // Events without a reason are skipped. In the "no fill" row the failed load gives "No
        // fill" and the Show after it gives "Ad not ready", so two reasons are collected in that
        // order.
        std::vector<std::string> errors;
        for (const AdEvent& e : events)
            if (!e.error.empty()) errors.push_back(e.error);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(n.isFullscreenAdVisible(), shown);
    }
    engine::AdNetwork::SetCurrent(nullptr);
}

TEST_F(AdNetworkTest, RefusalsAreReportedAsFailedToShow) {
    // Before initialising, nothing is ready and the caller is still released by an event.
    EXPECT_FALSE(network->IsReady(AdType::Rewarded));
    EXPECT_FALSE(network->Show(AdType::Rewarded));
    h.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, AdEventKind::FailedToShow);
    EXPECT_EQ(seen[0].error, "Ad network not initialised");

    // This also clears the record, so the refusal above is not counted again in the checks on
    // rewarded events below.
    InitAndLoad();
    ASSERT_TRUE(network->Show(AdType::Interstitial));
    // The rewarded ad is loaded by now, so the open interstitial is what causes the refusal.
    EXPECT_FALSE(network->Show(AdType::Rewarded)) << "one full-screen ad at a time";
    network->SetEnabled(AdType::Interstitial, false);
    EXPECT_FALSE(network->IsReady(AdType::Interstitial));
    h.Step();
    ASSERT_EQ(Kinds(AdType::Rewarded).size(), 1u);
    EXPECT_EQ(Kinds(AdType::Rewarded)[0].error, "A full-screen ad is already on screen");
}

TEST_F(AdNetworkTest, InitialisingWhereThereIsNoAdServiceFails) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    // A refused start names the platform in its message and leaves the network uninitialised. That
    // is why the same object can start once the platform is Android, and why a further call then
    // reports AlreadyInitialized.
    const engine::AdInitResult result = network->Initialize({});
    EXPECT_EQ(result.status, engine::AdInitStatus::NotSupported);
    EXPECT_NE(result.message.find("LinuxPlayer"), std::string::npos);
    EXPECT_FALSE(network->isInitialized());
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_TRUE(network->Initialize({}).ok());
    EXPECT_EQ(network->Initialize({}).status, engine::AdInitStatus::AlreadyInitialized);
}

TEST_F(AdNetworkTest, InterstitialIntervalHoldsTheNextOneBack) {
    InitAndLoad();
    network->SetInterstitialIntervalSeconds(3.f);
    // The interstitial is already loaded here, so the interval alone makes IsReady return false.
    // It ends after 3 s, inside the 4 s limit below.
    network->RestartInterstitialInterval();
    EXPECT_FALSE(network->IsReady(AdType::Interstitial));
    EXPECT_TRUE(h.RunUntil([&] { return network->IsReady(AdType::Interstitial); }, 4.f));
    // The interval began after the loading had run, so the clock must have passed 3 s; a smaller
    // value would mean an early release.
    EXPECT_GE(engine::Time::unscaledTime(), 3.f);
}

TEST_F(AdNetworkTest, BannerShowsAtItsPositionAndHides) {
    engine::Screen::SetSize(1280, 720);
    network->SetBannerPosition(engine::AdPosition::TopRight);
    ASSERT_TRUE(network->Initialize({}).ok());
    // Show accepts a banner that has not loaded yet and keeps the request. The banner becomes
    // visible when its load completes, which is why Loaded precedes Shown in the list below.
    EXPECT_TRUE(network->Show(AdType::Banner));
    EXPECT_TRUE(h.RunUntil([&] { return network->isBannerVisible(); }, 1.f)) << "shown once its ad loads";
    h.Step();
    const engine::Rect r = network->BannerRect();
    EXPECT_EQ(r.width, 640.f);  // 320 dp at 2 px per dp on a 720 px tall screen
    EXPECT_EQ(r.height, 100.f);
    // Screen y grows upwards, so the top right corner is at (1280, 720). A 640 by 100 banner there
    // starts at x 640 and y 620.
    EXPECT_EQ(r.x + r.width, 1280.f);
    EXPECT_EQ(r.y + r.height, 720.f);
    network->HideBanner();
    // Hiding a hidden banner adds no event: the list below has one Hidden for two calls.
    network->HideBanner();
    h.Step();
    std::vector<AdEventKind> kinds;
    for (const Seen& s : Kinds(AdType::Banner)) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::Shown, AdEventKind::Hidden}));
}

TEST_F(AdNetworkTest, HandlerThatThrowsIsLoggedAndLaterEventsStillArrive) {
    // Joins the recording handler from SetUp and throws on Shown alone, so Loaded and Closed pass
    // through it normally.
    network->events().Add(engine::Delegate<void(const AdEvent&)>::Lambda([](const AdEvent& e) {
        if (e.kind == AdEventKind::Shown) throw std::runtime_error("handler broke");
    }));
    InitAndLoad();
    network->Show(AdType::Interstitial);
    // Pressed before any step, so Shown and Closed are both waiting and go out in the same step.
    // Closed therefore has to survive an exception thrown earlier in that delivery.
    network->PressCloseButton();
    h.Step();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "handler broke"));
    ASSERT_FALSE(Kinds(AdType::Interstitial).empty());
    EXPECT_EQ(Kinds(AdType::Interstitial).back().kind, AdEventKind::Closed);
}

// --- the overlay: drawn on screen, closed through the pointer ---

class AdsOverlayTest : public AdNetworkTest {
protected:
    // The screen size is set before the base SetUp starts the harness. The overlay is installed
    // last, once the network it draws exists.
    void SetUp() override {
        engine::Screen::SetSize(640, 360);
        AdNetworkTest::SetUp();
        engine::AdsOverlay::Install();
    }
    // Reads one pixel of the last rendered frame. Rows are stored from the bottom up, matching
    // screen coordinates: on the 640 wide screen, (10, 350) is index 350 * 640 + 10 = 224010.
    // Fractions are cut off, and the point must lie inside the frame.
    engine::Color32 PixelAt(engine::Vector2 p) {
        std::vector<engine::Color32> pixels;
        int w = 0, hgt = 0;
        EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, w, hgt));
        return pixels[static_cast<std::size_t>(p.y) * w + static_cast<std::size_t>(p.x)];
    }
};

TEST_F(AdsOverlayTest, CloseButtonTapClosesTheFullscreenAdAndTapsElsewhereDoNot) {
    InitAndLoad();
    ASSERT_TRUE(network->Show(AdType::Interstitial));
    h.Step(2);
    const engine::Rect close = network->CloseButtonRect();
    // A point 20 px left of and below the button's lower left corner, so it lands on the ad and
    // must leave it open.
    h.Tap({close.x - 20.f, close.y - 20.f});
    h.Step();
    EXPECT_TRUE(network->isFullscreenAdVisible());
    h.Tap({close.x + close.width * 0.5f, close.y + close.height * 0.5f});
    h.Step();
    EXPECT_FALSE(network->isFullscreenAdVisible());
    ASSERT_FALSE(Kinds(AdType::Interstitial).empty());
    EXPECT_EQ(Kinds(AdType::Interstitial).back().kind, AdEventKind::Closed);
}

TEST_F(AdsOverlayTest, APressOnTheAdItselfIsAClick) {
    InitAndLoad();
    // With no ad showing, the press is turned down by the return value.
    EXPECT_FALSE(network->PressAd(AdType::Interstitial));  // nothing on screen
    ASSERT_TRUE(network->Show(AdType::Interstitial));
    h.Step(2);
    const engine::Rect close = network->CloseButtonRect();
    h.Tap({close.x - 40.f, close.y - 40.f});
    h.Step();
    EXPECT_TRUE(network->isFullscreenAdVisible());
    ASSERT_FALSE(Kinds(AdType::Interstitial).empty());
    EXPECT_EQ(Kinds(AdType::Interstitial).back().kind, AdEventKind::Clicked);
    // The interstitial is closed first so that the later tap can meet the banner.
    network->PressCloseButton();
    h.Step();

    network->Show(AdType::Banner);
    ASSERT_TRUE(h.RunUntil([&] { return network->isBannerVisible(); }, 1.f));
    const engine::Rect banner = network->BannerRect();
    h.Tap({banner.x + banner.width / 2.f, banner.y + banner.height / 2.f});
    h.Step();
    ASSERT_FALSE(Kinds(AdType::Banner).empty());
    EXPECT_EQ(Kinds(AdType::Banner).back().kind, AdEventKind::Clicked);
    EXPECT_EQ(engine::AdEventKindName(AdEventKind::Clicked), "Clicked");
}

TEST_F(AdsOverlayTest, BannerStripAndFullscreenAdAreDrawnOverTheFrame) {
    ASSERT_TRUE(network->Initialize({}).ok());
    network->SetBannerPosition(engine::AdPosition::BottomLeft);
    network->Show(AdType::Banner);
    ASSERT_TRUE(h.RunUntil([&] { return network->isBannerVisible(); }, 1.f));
    h.Step();
    const engine::Rect banner = network->BannerRect();
    // No scene is drawn in this test, so the frame stays black wherever the overlay paints
    // nothing.
    const engine::Color32 black(0, 0, 0, 255);
    EXPECT_NE(PixelAt({banner.x + 1.f, banner.y + 1.f}), black) << "banner edge";
    EXPECT_EQ(PixelAt({banner.x + banner.width + 5.f, banner.y + 5.f}), black) << "right of the banner";
    EXPECT_EQ(PixelAt({banner.x + 5.f, banner.y + banner.height + 5.f}), black) << "above the banner";

    ASSERT_TRUE(h.RunUntil([&] { return network->IsReady(AdType::Interstitial); }, 1.f));
    network->Show(AdType::Interstitial);
    h.Step();
    const engine::Rect close = network->CloseButtonRect();
    // The screen is 360 px tall, so y 350 lies 10 px below the top edge, far from the banner at
    // the bottom.
    EXPECT_NE(PixelAt({10.f, 350.f}), black) << "the full-screen ad covers the top left";
    const engine::Color32 button = PixelAt({close.x + 1.f, close.y + 1.f});
    // Tests for a clearly red button with wide margins, so a small change of shade does not break
    // it.
    EXPECT_GT(button.r, 150);
    EXPECT_LT(button.g, 100);
}

}  // namespace

namespace {

// --- the service: its settings and a second manager ---

TEST_F(AdNetworkTest, TheSecondManagerIsAFreshNetworkOfTheSameKindUntilTheServiceStartsAfresh) {
    // FindSecondary just looks, while Secondary creates the manager on the first call and returns
    // the same one afterwards.
    EXPECT_EQ(engine::AdNetwork::FindSecondary(), nullptr);
    auto* second = dynamic_cast<engine::TestAdNetwork*>(&engine::AdNetwork::Secondary());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, network);
    EXPECT_EQ(&engine::AdNetwork::Secondary(), second);
    EXPECT_FALSE(second->isInitialized());
    // SetUp gave 0.1 s to the first network alone, so the second must have taken its timings from
    // there.
    EXPECT_FLOAT_EQ(second->timings().loadSeconds, 0.1f);
    ASSERT_TRUE(network->Initialize({}).ok());
    ASSERT_TRUE(second->Initialize({.managerIndex = 1}).ok());
    EXPECT_EQ(second->config().managerIndex, 1);

    engine::AdNetwork::ServiceSettings().debugMode = true;
    engine::AdNetwork::ServiceSettings().managerIds = {"main", "promo"};
    // Replacing the current network also discards the second manager and puts the service settings
    // back to their defaults, so neither network pointer may be used after this.
    engine::AdNetwork::SetCurrent(nullptr);
    EXPECT_EQ(engine::AdNetwork::FindSecondary(), nullptr);
    EXPECT_FALSE(engine::AdNetwork::ServiceSettings().debugMode);
    EXPECT_EQ(engine::AdNetwork::ServiceSettings().managerIds.size(), 1u);
    EXPECT_EQ(engine::AdNetwork::ServiceSettings().allowedTypes, 15);
}

TEST_F(AdsOverlayTest, AFullscreenAdOfTheSecondManagerIsDrawnAndClosedToo) {
    ASSERT_TRUE(network->Initialize({}).ok());
    auto* second = dynamic_cast<engine::TestAdNetwork*>(&engine::AdNetwork::Secondary());
    ASSERT_TRUE(second->Initialize({.managerIndex = 1}).ok());
    ASSERT_TRUE(h.RunUntil([&] { return second->IsReady(AdType::Interstitial); }, 1.f));
    ASSERT_TRUE(second->Show(AdType::Interstitial));
    h.Step();
    // The first network has no ad on screen, so whatever covers this corner belongs to the second
    // manager.
    EXPECT_NE(PixelAt({10.f, 350.f}), engine::Color32(0, 0, 0, 255));
    const engine::Rect close = second->CloseButtonRect();
    h.Tap({close.x + close.width * 0.5f, close.y + close.height * 0.5f});
    h.Step();
    EXPECT_FALSE(second->isFullscreenAdVisible());
}

}  // namespace
