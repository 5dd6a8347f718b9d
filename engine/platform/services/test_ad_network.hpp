#pragma once
// TestAdNetwork: the ad network stand-in. It behaves like a mediation manager in test mode: kinds
// load after a short delay, a banner sits at its position on screen, an interstitial or a rewarded
// video covers the screen until the player presses its close button, and a rewarded video earns
// its reward after a few seconds on screen. engine/render/ads_overlay draws what is visible here
// and turns a press on the close button into PressCloseButton().
//
// Life of a full-screen ad:  Load -> Loaded (or FailedToLoad) ... Show -> Shown
//   -> [rewarded: Completed after rewardSeconds on screen] -> Closed when the close button is pressed
// after which the kind loads again. A banner: Show -> Shown once its ad has loaded, HideBanner ->
// Hidden. Every event is queued and delivered from the frame loop (the Input slot), so handlers
// always run on the main thread and never inside Show or Load.
//
// The last-page content (SetLastPageContent) is the stand-in's house ad: while an interstitial has
// no fill, a load succeeds with the house ad instead, drawn with its headline; a scripted failure
// still fails.
//
// Tests script the fill and failures: SetFillForTests(Interstitial, false) makes every later load of
// that kind fail with "No fill"; FailNextLoadForTests / FailNextShowForTests fail one attempt.
// Initialising succeeds on Android, iPhone and Editor platforms only (a desktop player has no ad
// service), unless SetSupportedForTests says otherwise.
//
// Units: seconds of real (unscaled) frame time; rectangles in screen pixels from the lower left.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/rect.hpp"
#include "engine/platform/services/ad_network.hpp"

namespace engine {

class World;

struct TestAdTimings {
    float loadSeconds = 0.5f;      // from a load request to Loaded / FailedToLoad
    float rewardSeconds = 5.f;     // a rewarded video on screen this long is Completed
    float retrySeconds = 10.f;     // a failed automatic load is tried again after this
    float autoCloseSeconds = 0.f;  // > 0: a full-screen ad closes itself (headless runs); 0: never
};

// What the overlay needs to draw the full-screen ad.
struct TestFullscreenAdView {
    bool visible = false;
    AdType type = AdType::Interstitial;
    float secondsOnScreen = 0.f;
    float rewardSecondsLeft = 0.f;  // rewarded only; 0 once earned
    bool houseAd = false;           // the last-page content instead of a test ad
    std::string headline;           // house ad only
};

class TestAdNetwork : public AdNetwork {
public:
    static constexpr const char* kMediationName = "TestNetwork";

    TestAdNetwork();

    AdInitResult Initialize(const AdNetworkConfig& config) override;
    bool isInitialized() const override { return initialized_; }
    const AdNetworkConfig& config() const override { return config_; }
    bool isTestMode() const override { return config_.testMode; }

    void SetEnabled(AdType type, bool enabled) override;
    bool IsEnabled(AdType type) const override;
    void Load(AdType type) override;
    bool IsReady(AdType type) const override;
    bool Show(AdType type) override;
    bool isFullscreenAdVisible() const override { return fullscreen_.has_value(); }

    void HideBanner() override;
    void DestroyBanner() override;
    bool isBannerVisible() const override { return bannerVisible_; }
    void SetBannerPosition(AdPosition position) override;
    AdPosition bannerPosition() const override { return bannerPosition_; }
    void SetBannerSize(BannerSize size) override;
    BannerSize bannerSize() const override { return bannerSize_; }
    Vector2 bannerSizePixels() const override;

    void SetMuted(bool muted) override { config_.mutedAds = muted; }
    void RestartInterstitialInterval() override { sinceInterval_ = 0.f; }
    void SetInterstitialIntervalSeconds(float seconds) override;
    float interstitialIntervalSeconds() const override { return interval_; }
    std::string LastActiveMediation(AdType type) const override;

    // --- what is on screen (screen pixels, lower-left origin) ---
    Rect BannerRect() const;
    Rect CloseButtonRect() const;
    TestFullscreenAdView fullscreenAd() const;
    // The player pressed the full-screen ad's close button; false when no such ad is up.
    bool PressCloseButton();
    // A press on the visible ad of that kind (not on its close button): queues Clicked. False when
    // no such ad is on screen.
    bool PressAd(AdType type);

    // --- scripting for tests ---
    void SetFillForTests(AdType type, bool fill);
    void FailNextLoadForTests(AdType type, std::string error = "Scripted load failure");
    void FailNextShowForTests(AdType type, std::string error = "Scripted show failure");
    void SetSupportedForTests(std::optional<bool> supported) { supportedOverride_ = supported; }
    void SetTimings(const TestAdTimings& timings) { timings_ = timings; }
    const TestAdTimings& timings() const { return timings_; }
    // Events queued and not yet delivered.
    int pendingEvents() const { return static_cast<int>(queue_.size()); }

    // One frame of the stand-in: timers, then delivery of what is queued. The frame loop calls it
    // (installed on first use); a call from a handler is ignored.
    void Update(float unscaledDelta);

protected:
    // Same timings and platform support, nothing else.
    std::unique_ptr<AdNetwork> NewManager() const override;

private:
    enum class LoadState { Empty, Loading, Loaded };
    struct Slot {
        bool enabled = true;
        bool fill = true;
        LoadState state = LoadState::Empty;
        float timer = 0.f;                 // loading: time left; empty: time to the automatic retry
        bool retryPending = false;
        std::optional<std::string> failNextLoad;
        std::optional<std::string> failNextShow;
        bool everShown = false;
        bool houseAd = false;  // what is loaded is the last-page content
    };
    struct Fullscreen {
        AdType type;
        float onScreen = 0.f;
        bool rewarded = false;  // Completed already sent
        bool houseAd = false;
    };

    Slot& SlotOf(AdType type) { return slots_[static_cast<std::size_t>(type)]; }
    const Slot& SlotOf(AdType type) const { return slots_[static_cast<std::size_t>(type)]; }
    void Queue(AdType type, AdEventKind kind, std::string error = {});
    void StartLoad(AdType type);
    void FinishLoad(AdType type);
    void CloseFullscreen();
    void EnsureInstalled();

    AdNetworkConfig config_;
    TestAdTimings timings_;
    bool initialized_ = false;
    std::optional<bool> supportedOverride_;
    std::array<Slot, 3> slots_;
    std::optional<Fullscreen> fullscreen_;
    bool bannerWanted_ = false;
    bool bannerVisible_ = false;
    AdPosition bannerPosition_ = AdPosition::BottomCenter;
    BannerSize bannerSize_ = BannerSize::Banner;
    float interval_ = 0.f;
    float sinceInterval_ = 0.f;
    std::vector<AdEvent> queue_;
    std::uint64_t nextSerial_ = 1;
    bool delivering_ = false;
    // The frame system is re-installed when the World changes; it stops when this network dies.
    World* installedIn_ = nullptr;
    std::weak_ptr<int> worldToken_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
