/*
 * Simulates an ad network with one slot per ad kind, each moving between empty, loading and loaded
 * on timers. Public calls change slot state and queue events; Update() advances the timers, then
 * the ad on screen, and last hands the queued events to the handlers, so a load or reward that
 * finishes in a frame is reported in that frame. A full-screen ad lives apart from its slot, and
 * at most one is up at a time. Queueing an event also registers Update() with the current World,
 * so failures are delivered even before Initialize() has succeeded.
 */
#include "engine/platform/services/test_ad_network.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"

namespace engine {
namespace {

// Phones in landscape are about 360 dp tall; the desktop window stands for such a phone.
float PixelsPerDp() { return std::max(1.f, static_cast<float>(std::min(Screen::width(), Screen::height())) / 360.f); }

bool PlatformHasAdService() {
    const RuntimePlatform platform = Application::platform();
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer ||
           platform == RuntimePlatform::Editor;
}

bool IsFullscreenType(AdType type) { return type == AdType::Interstitial || type == AdType::Rewarded; }

}  // namespace

TestAdNetwork::TestAdNetwork() = default;

std::unique_ptr<AdNetwork> TestAdNetwork::NewManager() const {
    auto sibling = std::make_unique<TestAdNetwork>();
    sibling->timings_ = timings_;
    sibling->supportedOverride_ = supportedOverride_;
    return sibling;
}

AdInitResult TestAdNetwork::Initialize(const AdNetworkConfig& config) {
    if (initialized_) {
        Log::Warning("Test ad network: already initialised; the new settings are ignored");
        return {AdInitStatus::AlreadyInitialized, "Ad network already initialised"};
    }
    // A refusal happens before any state is set, so Initialize() can be called again later, for
    // example after the override changes.
    if (!supportedOverride_.value_or(PlatformHasAdService())) {
        return {AdInitStatus::NotSupported,
                "NotSupportedException: no ad service on platform " + std::string(PlatformName(Application::platform()))};
    }
    EnsureInstalled();
    config_ = config;
    initialized_ = true;
    // These overwrite whatever SetEnabled() set before initialisation.
    SlotOf(AdType::Banner).enabled = config.bannerEnabled;
    SlotOf(AdType::Interstitial).enabled = config.interstitialEnabled;
    SlotOf(AdType::Rewarded).enabled = config.rewardedEnabled;
    sinceInterval_ = 0.f;
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) {
        if (SlotOf(type).enabled) StartLoad(type);
    }
    return {};
}

void TestAdNetwork::SetEnabled(AdType type, bool enabled) {
    Slot& slot = SlotOf(type);
    slot.enabled = enabled;
    // Disabling keeps a loaded ad and lets a running load finish; IsReady() and Show() just refuse
    // the kind. A full-screen ad already up stays up.
    if (!enabled) {
        if (type == AdType::Banner) HideBanner();
        return;
    }
    // A pending retry keeps its own timer, so switching a kind off and on does not shorten the
    // wait.
    if (initialized_ && slot.state == LoadState::Empty && !slot.retryPending) StartLoad(type);
}

bool TestAdNetwork::IsEnabled(AdType type) const { return SlotOf(type).enabled; }

void TestAdNetwork::Load(AdType type) {
    if (!initialized_) {
        Queue(type, AdEventKind::FailedToLoad, "Ad network not initialised");
        return;
    }
    Slot& slot = SlotOf(type);
    if (!slot.enabled) {
        Queue(type, AdEventKind::FailedToLoad, std::string(AdTypeName(type)) + " ads are disabled");
        return;
    }
    // While loading or loaded the call does nothing and queues no event. A pending retry does not
    // hold it back: StartLoad() cancels the retry and loads now.
    if (slot.state == LoadState::Empty) StartLoad(type);
}

bool TestAdNetwork::IsReady(AdType type) const {
    const Slot& slot = SlotOf(type);
    if (!initialized_ || !slot.enabled || slot.state != LoadState::Loaded) return false;
    if (IsFullscreenType(type) && fullscreen_) return false;
    if (type == AdType::Interstitial && sinceInterval_ < interval_) return false;
    return true;
}

bool TestAdNetwork::Show(AdType type) {
    EnsureInstalled();
    if (!initialized_) {
        Queue(type, AdEventKind::FailedToShow, "Ad network not initialised");
        return false;
    }
    Slot& slot = SlotOf(type);
    if (!slot.enabled) {
        Queue(type, AdEventKind::FailedToShow, std::string(AdTypeName(type)) + " ads are disabled");
        return false;
    }
    if (type == AdType::Banner) {
        if (bannerVisible_) return true;
        // Unlike a full-screen ad, the banner stays loaded after a scripted failure, so the next
        // Show() can succeed.
        if (slot.state == LoadState::Loaded && slot.failNextShow) {
            Queue(type, AdEventKind::FailedToShow, *slot.failNextShow);
            slot.failNextShow.reset();
            return false;
        }
        // Remembers the wish while no ad is loaded; FinishLoad() shows the banner when one
        // arrives. A true result therefore means the request was accepted, not that the banner is
        // visible.
        bannerWanted_ = true;
        if (slot.state == LoadState::Loaded) {
            bannerVisible_ = true;
            slot.everShown = true;
            Queue(type, AdEventKind::Shown);
        } else if (slot.state == LoadState::Empty && !slot.retryPending) {
            StartLoad(type);
        }
        return true;
    }
    if (fullscreen_) {
        Queue(type, AdEventKind::FailedToShow, "A full-screen ad is already on screen");
        return false;
    }
    if (slot.state != LoadState::Loaded) {
        Queue(type, AdEventKind::FailedToShow, "Ad not ready");
        return false;
    }
    // Checked before the slot is emptied, so a refused interstitial stays loaded. With an interval
    // of 30, 29.9 elapsed seconds are refused and 30 are enough; the default 0 never blocks.
    if (type == AdType::Interstitial && sinceInterval_ < interval_) {
        Queue(type, AdEventKind::FailedToShow, "Interstitial interval has not passed");
        return false;
    }
    // The ad is used up here with no retry pending, so Update() starts no new load on its own
    // while it is up.
    slot.state = LoadState::Empty;
    if (slot.failNextShow) {
        // The loaded ad is used up by the failed attempt, as a real one would be.
        Queue(type, AdEventKind::FailedToShow, *slot.failNextShow);
        slot.failNextShow.reset();
        StartLoad(type);
        return false;
    }
    fullscreen_ = Fullscreen{type};
    // Copied because a Load() made while this ad is up can change the slot's flag.
    fullscreen_->houseAd = slot.houseAd;
    slot.everShown = true;
    Queue(type, AdEventKind::Shown);
    return true;
}

void TestAdNetwork::HideBanner() {
    // Cleared even when nothing is visible, so a banner still loading does not pop up later. The
    // slot keeps its ad, and a later Show() can display it at once.
    bannerWanted_ = false;
    if (!bannerVisible_) return;
    bannerVisible_ = false;
    Queue(AdType::Banner, AdEventKind::Hidden);
}

void TestAdNetwork::DestroyBanner() {
    // Hiding first queues Hidden for a visible banner. Emptying the slot then drops a loaded ad or
    // a running load, and no retry is left to bring it back.
    HideBanner();
    Slot& slot = SlotOf(AdType::Banner);
    slot.state = LoadState::Empty;
    slot.retryPending = false;
}

void TestAdNetwork::SetBannerPosition(AdPosition position) {
    if (AdPositionName(position) == "Undefined") {
        Log::Warning("Test ad network: banner position Undefined ignored; it stays " +
                     std::string(AdPositionName(bannerPosition_)));
        return;
    }
    bannerPosition_ = position;
}

void TestAdNetwork::SetBannerSize(BannerSize size) {
    const int code = static_cast<int>(size);
    if (code < static_cast<int>(BannerSize::Banner) || code > static_cast<int>(BannerSize::Leaderboard)) {
        Log::Error("Test ad network: unknown banner size code " + std::to_string(code) + "; it stays " +
                   std::to_string(static_cast<int>(bannerSize_)));
        return;
    }
    bannerSize_ = size;
}

Vector2 TestAdNetwork::bannerSizePixels() const {
    int widthDp = 0, heightDp = 0;
    BannerSizeDp(bannerSize_, widthDp, heightDp);
    // With a short side of 720 pixels the scale is 2, so 50 dp become 100 pixels. The result is
    // capped at the screen size for narrow windows.
    const float scale = PixelsPerDp();
    return {std::min(std::round(widthDp * scale), static_cast<float>(Screen::width())),
            std::min(std::round(heightDp * scale), static_cast<float>(Screen::height()))};
}

void TestAdNetwork::SetInterstitialIntervalSeconds(float seconds) {
    // NaN would make the interval test always false and so switch the limit off; infinity would
    // block interstitials for good.
    if (!std::isfinite(seconds) || seconds < 0.f) {
        Log::Error("Test ad network: interstitial interval " + std::to_string(seconds) + " s refused; it stays " +
                   std::to_string(interval_) + " s");
        return;
    }
    interval_ = seconds;
}

std::string TestAdNetwork::LastActiveMediation(AdType type) const {
    return SlotOf(type).everShown ? kMediationName : "";
}

Rect TestAdNetwork::BannerRect() const {
    const Vector2 size = bannerSizePixels();
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());
    float x = std::round((screenW - size.x) * 0.5f);
    float y = 0.f;
    switch (bannerPosition_) {
        // Falls through to share the top edge. y grows upwards: on a screen 720 high, a banner 100
        // high sits at 620 on top and at 0 at the bottom.
        case AdPosition::TopLeft: x = 0.f; [[fallthrough]];
        case AdPosition::TopCenter: y = screenH - size.y; break;
        case AdPosition::TopRight: x = screenW - size.x; y = screenH - size.y; break;
        case AdPosition::BottomLeft: x = 0.f; break;
        case AdPosition::BottomRight: x = screenW - size.x; break;
        case AdPosition::BottomCenter:
        case AdPosition::Undefined: break;
    }
    return {x, y, size.x, size.y};
}

Rect TestAdNetwork::CloseButtonRect() const {
    const float shortSide = static_cast<float>(std::min(Screen::width(), Screen::height()));
    // On a 1280 x 720 screen the side is 101 (100.8 rounded) and the margin 25, which puts the
    // button at x 1154, y 594.
    const float side = std::max(24.f, std::round(shortSide * 0.14f));
    const float margin = std::round(side * 0.25f);
    return {static_cast<float>(Screen::width()) - margin - side, static_cast<float>(Screen::height()) - margin - side,
            side, side};
}

TestFullscreenAdView TestAdNetwork::fullscreenAd() const {
    TestFullscreenAdView view;
    if (!fullscreen_) return view;
    view.visible = true;
    view.type = fullscreen_->type;
    view.secondsOnScreen = fullscreen_->onScreen;
    if (fullscreen_->houseAd && lastPage_) {
        view.houseAd = true;
        view.headline = lastPage_->headline;
    }
    if (fullscreen_->type == AdType::Rewarded && !fullscreen_->rewarded)
        view.rewardSecondsLeft = std::max(0.f, timings_.rewardSeconds - fullscreen_->onScreen);
    return view;
}

bool TestAdNetwork::PressAd(AdType type) {
    const bool onScreen = type == AdType::Banner ? bannerVisible_ : (fullscreen_ && fullscreen_->type == type);
    if (!onScreen) return false;
    Queue(type, AdEventKind::Clicked);
    return true;
}

bool TestAdNetwork::PressCloseButton() {
    if (!fullscreen_) return false;
    // Closing a rewarded ad before its time is up sends Closed without Completed.
    CloseFullscreen();
    return true;
}

void TestAdNetwork::SetFillForTests(AdType type, bool fill) { SlotOf(type).fill = fill; }

// Consumed when a load finishes, so it also hits a load already running.
void TestAdNetwork::FailNextLoadForTests(AdType type, std::string error) { SlotOf(type).failNextLoad = std::move(error); }

void TestAdNetwork::FailNextShowForTests(AdType type, std::string error) { SlotOf(type).failNextShow = std::move(error); }

void TestAdNetwork::Update(float unscaledDelta) {
    if (delivering_) return;
    const float dt = std::isfinite(unscaledDelta) && unscaledDelta > 0.f ? unscaledDelta : 0.f;
    sinceInterval_ += dt;
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) {
        Slot& slot = SlotOf(type);
        if (slot.state == LoadState::Loading) {
            slot.timer -= dt;
            if (slot.timer <= 0.f) FinishLoad(type);
        } else if (slot.state == LoadState::Empty && slot.retryPending) {
            slot.timer -= dt;
            if (slot.timer <= 0.f) {
                // Cleared even for a disabled kind, which then stops retrying; SetEnabled() later
                // sees no pending retry and loads at once.
                slot.retryPending = false;
                if (slot.enabled && initialized_) StartLoad(type);
            }
        }
    }
    if (fullscreen_) {
        fullscreen_->onScreen += dt;
        // Tested before the auto-close, so when both times pass in one frame Completed is queued
        // ahead of Closed.
        if (fullscreen_->type == AdType::Rewarded && !fullscreen_->rewarded &&
            fullscreen_->onScreen >= timings_.rewardSeconds) {
            fullscreen_->rewarded = true;
            Queue(AdType::Rewarded, AdEventKind::Completed);
        }
        if (timings_.autoCloseSeconds > 0.f && fullscreen_->onScreen >= timings_.autoCloseSeconds) CloseFullscreen();
    }

    // Events queued by the handlers below wait for the next frame, so a handler never sees an event
    // caused by its own call in the same delivery.
    std::vector<AdEvent> batch;
    batch.swap(queue_);
    delivering_ = true;
    for (const AdEvent& event : batch) {
        // Each event has its own try, so a throwing handler does not stop later events and
        // delivering_ is reset below; left true, it would make Update() return early from then on.
        try {
            events_.Invoke(event);
        } catch (const std::exception& e) {
            Log::Exception(e, "Ad event handler (" + std::string(AdTypeName(event.type)) + " " +
                                  std::string(AdEventKindName(event.kind)) + "): ");
        } catch (...) {
            Log::Error("Ad event handler failed with an unknown exception");
        }
    }
    delivering_ = false;
}

void TestAdNetwork::Queue(AdType type, AdEventKind kind, std::string error) {
    EnsureInstalled();
    queue_.push_back({type, kind, std::move(error), nextSerial_++});
}

void TestAdNetwork::StartLoad(AdType type) {
    EnsureInstalled();
    Slot& slot = SlotOf(type);
    slot.state = LoadState::Loading;
    slot.timer = timings_.loadSeconds;
    slot.retryPending = false;
}

void TestAdNetwork::FinishLoad(AdType type) {
    Slot& slot = SlotOf(type);
    std::string error;
    if (slot.failNextLoad) {
        error = *slot.failNextLoad;
        slot.failNextLoad.reset();
    } else if (!slot.fill) {
        error = "No fill";
    }
    slot.houseAd = false;
    // The house ad needs a destination URL in the last-page content; clearing the error turns this
    // into a normal successful load.
    if (error == "No fill" && type == AdType::Interstitial && lastPage_ && !lastPage_->destinationURL.empty()) {
        slot.houseAd = true;
        error.clear();
    }
    if (!error.empty()) {
        slot.state = LoadState::Empty;
        slot.retryPending = true;
        slot.timer = timings_.retrySeconds;
        Queue(type, AdEventKind::FailedToLoad, error);
        // bannerWanted_ stays set, so a later successful retry still shows the banner.
        if (type == AdType::Banner && bannerWanted_) Queue(type, AdEventKind::FailedToShow, error);
        return;
    }
    slot.state = LoadState::Loaded;
    Queue(type, AdEventKind::Loaded);
    if (type == AdType::Banner && bannerWanted_ && !bannerVisible_) {
        bannerVisible_ = true;
        slot.everShown = true;
        Queue(type, AdEventKind::Shown);
    }
}

void TestAdNetwork::CloseFullscreen() {
    // Both callers check that an ad is up. The type is copied first because reset() destroys it.
    const AdType type = fullscreen_->type;
    fullscreen_.reset();
    Queue(type, AdEventKind::Closed);
    // The interval counts from the closing, so time spent on the ad does not shorten it.
    if (type == AdType::Interstitial) sinceInterval_ = 0.f;
    if (initialized_ && SlotOf(type).enabled) StartLoad(type);
}

void TestAdNetwork::EnsureInstalled() {
    World* world = World::Current();
    // Registers once per World. The token held by the lambda expires with the World's system,
    // which catches a new World at a reused address; alive_ covers the opposite case, this network
    // dying before the World.
    if (!world || (world == installedIn_ && !worldToken_.expired())) return;
    auto token = std::make_shared<int>(0);
    installedIn_ = world;
    worldToken_ = token;
    std::weak_ptr<int> alive = alive_;
    world->AddSystem(
        FramePhase::Input,
        [this, token, alive] {
            if (!alive.expired()) Update(Time::unscaledDeltaTime());
        },
        50);
}

}  // namespace engine
