#pragma once
// Zorv::AdsManager: the game's one facade over the ad mediation service (engine::AdNetwork). It is
// static: nothing is placed in a scene. It brings the service up 5 s of game time after start
// (AwakeManager, a start-up initialiser), keeps the service's per-kind switches and its ad sound
// mute in step with the shared ad state (Zorv::ADS::Core::AdsInterop), shows interstitials and
// rewarded videos on request, drives the small banner through the banner lifecycle
// (base_banner_lifecycle.hpp), and turns the service's reports into the events below. While a
// full-screen ad (interstitial or rewarded video) is on screen it keeps
// AdsInterop::isFullscreenAdVisible true; transitions, ordered views and the pause manager listen.
//
//   Zorv::AdsManager::OnRewardedComplete() += {this, &Shop::GiveStar};
//   Zorv::AdsManager::TryShowRewardedVideoAd({this, &Map::Reward}, {this, &Map::NoReward}, true, false);
//   Zorv::AdsManager::ShowSmallBanner(Zorv::ADS::AdPosition::TopRight);
//
// Full-screen ads: one at a time. While one is visible a further interstitial or plain rewarded
// show is refused with the warning "Show <kind> failed: Fullscreen Ad already visible"; the
// rewarded flow (TryShowRewardedVideoAd) started then joins the ad on screen, and that ad's close
// (or completion) answers its callbacks. A show that cannot happen (no manager yet, nothing loaded)
// is released on the next frame by a closed report of its own: that report runs only the
// callbacks of the attempt that failed, and it leaves the full-screen flag alone, so an ad put up
// meanwhile by someone else is neither ended nor answered by it. Rewarded videos while the
// Rewarded kind is not enabled grant the reward without an ad on the next frame.
//
// Logging: plain lines only while the service's debug mode is on (engine::AdServiceSettings);
// warnings and errors always; every line begins with logTag().
//
// State (statics of this class, main thread only): the main and the promo manager (handles of the
// service's managers, null until made), the small banner lifecycle, the events, the one-shot
// rewarded callbacks and the banner position asked for before the manager existed. It starts by
// explicit lazy initialisation on the first use of any member: the default lifecycle (a
// SmallBannerAdLifecycle, visible on every scene but "InitScene") and bannerInitPosition
// BottomCenter; the game's start-up then replaces the lifecycle with its own.
#include <memory>
#include <string>

#include "engine/core/delegate.hpp"
#include "engine/math/vector2.hpp"
#include "engine/platform/services/ad_types.hpp"
#include "framework/ads/ad_type.hpp"
#include "framework/ads/ad_type_flags.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/scenes/loadable.hpp"
#include "app_services/ads/ad_position.hpp"

namespace engine {
class AdNetwork;
}

namespace Zorv {

namespace ADS::Core {
class BaseBannerLifecycle;
}

class AdsManager {
public:
    using Callback = SafeEvent<void()>::Handler;

    // --- start ---
    // Start-up initialiser (after the zero scene): obeys the start-up switch, then makes the
    // manager at once inside the editor and after 5 s of scaled game time elsewhere (surviving
    // scene loads).
    static void AwakeManager();
    // Sets the service up and makes the main manager (and, when the service has two or more
    // managers and no ad kind is enabled, the promo manager). A failure is logged once and the game
    // runs without ads. Normally run by AwakeManager; the consent wait runs it too.
    static void CreateManager();

    // --- full-screen ads ---
    static bool Show(ADS::AdType type);
    static void ShowInterstitial();
    // As ShowInterstitial(), and true when the ad was put up; the argument is ignored.
    static bool ShowInterstitial(bool ignore_delay);
    static bool ShowRewardedVideoAd();
    static bool ShowRewardedVideoAd(bool ignore_delay);
    static void ShowRewardedAd(const Callback& success, const Callback& fail);
    // The rewarded flow. `successful` runs once when the video completes (or an interstitial it
    // joined closes), `fail` once when it closes without completing or fails; never both.
    // successOnDisabled: while rewarded ads are not enabled, grant the reward (next frame).
    static bool TryShowRewardedVideoAd(const Callback& successful, const Callback& fail, bool successOnDisabled,
                                       bool not_used);
    static bool ShowRewardedElseInterAd(const Callback& successful, const Callback& fail, bool successOnDisabled);

    // --- queries ---
    static bool IsAdReady(ADS::AdType type);
    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    static bool IsDisplayedInterstitial();
    static bool IsDisplayedRewardedVideo();
    static bool IsAdsEnabled(ADS::AdTypeFlags types);
    static bool IsAdsEnabled();
    static bool IsAdsProcessing(ADS::AdType type);
    static std::string GetInfoLastActiveAd(ADS::AdType type);
    static bool GetBannerVisible();
    // Banner width and height in screen pixels; zero without a manager.
    static engine::Vector2 GetBannerSizeInPX();
    static ADS::AdPosition GetAdPos();
    static int GetAdSize();

    // --- the small banner ---
    // Undefined keeps the current position (and the one waiting for the manager).
    static void SetBannerPosition(ADS::AdPosition position);
    static void ShowSmallBanner(ADS::AdPosition ad_pos);
    static void HideSmallBanner();
    static void RefreshSmallBannerForCurrentScene();
    // Moves the banner; the size is ignored.
    static void RefreshSmallBanner(ADS::AdPosition ad_pos, int ad_size);

    // --- the interstitial interval (the service's) ---
    static void ResetLastInterstitialTime();
    // Kept for old callers; the service keeps the interval now.
    static bool IsInterDelayPassed() { return true; }
    static float GetInterDelayLeft() { return 0.f; }
    static void SetInterDelayDone() {}

    // --- events (add and remove handlers with += and -=) ---
    static SafeEvent<void(bool)>& OnAdsEnabled();
    static SafeEvent<void()>& OnBannerShown();
    static SafeEvent<void()>& OnBannerHidden();
    static SafeEvent<void()>& OnInterstitialShown();
    static SafeEvent<void()>& OnInterstitialClosed();
    static SafeEvent<void()>& OnRewardedShown();
    static SafeEvent<void()>& OnRewardedClosed();
    static SafeEvent<void()>& OnRewardedComplete();
    // The ad state's own event.
    static SafeEvent<void(ADS::AdTypeFlags)>& OnEnabledAdsChanged();

    // --- state ---
    // The main and the promo manager; null until made.
    static engine::AdNetwork* current();
    static engine::AdNetwork* promo();
    static const std::shared_ptr<ADS::Core::BaseBannerLifecycle>& smallBannerLifecycle();
    static ADS::AdPosition bannerInitPosition();

    // --- the service's reports (subscribed on the managers at creation) ---
    static void CallBannerAdShown();
    static void CallBannerAdFailedToShow(const std::string& error);
    static void CallBannerAdHidden();
    static void CallInterstitialAdClosed();
    static void CallInterstitialAdFailedToShow(const std::string& error);
    static void CallRewardedAdCompleted();
    static void CallRewardedAdFailedToShow(const std::string& error);
    static void CallRewardedAdClosed();
    static void CallRewardedApply();
    static void CallEnabledAdsChanged(ADS::AdTypeFlags flags);
    static void CallMuteSoundsChanged(bool mute);

    // --- logging ---
    static bool debugMode();
    static std::string logTag();
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);

    // A loadable that could hold the first scene until the user answers a consent question; the
    // start path does not create it. OnConsent() marks it done and makes the manager.
    class PauseSceneLoadingToConsent : public ILoadable {
    public:
        std::string identifier() const override { return "UserConsentDialog"; }
        bool isDone() const override { return *done; }
        float progress() const override { return 0.2f; }
        std::string GetProgressBytesString() const override { return {}; }
        // Yields once per frame until done.
        std::shared_ptr<engine::IEnumerator> GetEnumerator() override;
        void Dispose() override {}
        void OnConsent();

        // Shared with the wait, which may outlive a loadable that was taken off the queue.
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
    };

    // Forgets the managers, the lifecycle, every handler and callback; the next use starts afresh.
    static void ResetForTests();

private:
    // A lifecycle's construction makes it the manager's (base_banner_lifecycle.hpp).
    friend class ADS::Core::BaseBannerLifecycle;
    static void SetSmallBannerLifecycle(std::shared_ptr<ADS::Core::BaseBannerLifecycle> lifecycle);

    struct ShowAttempt;
    static void EnsureInitialised();
    static bool ShowAd(ADS::AdType type, std::shared_ptr<ShowAttempt>* synthetic);
    static void PostInterstitialClosed(std::shared_ptr<ShowAttempt> attempt);
    static void PostRewardedClosed(std::shared_ptr<ShowAttempt> attempt);
    static void PostRewardedApply(std::shared_ptr<ShowAttempt> attempt);
};

// The legacy facade; the extra arguments are ignored.
class ManagerGoogle : public AdsManager {
public:
    static bool Show(ADS::AdType type, int network) {
        (void)network;
        return AdsManager::Show(type);
    }
    static bool IsAdmobEnabled() { return IsAdsEnabled(); }
    static void HideSmallBanner(bool flag) {
        (void)flag;
        AdsManager::HideSmallBanner();
    }
    static void ShowSmallBanner(bool flag, ADS::AdPosition ad_pos) {
        (void)flag;
        AdsManager::ShowSmallBanner(ad_pos);
    }
    static bool ShowInterstitial(bool flag, bool ignore_delay) {
        (void)flag;
        (void)ignore_delay;
        return AdsManager::ShowInterstitial(false);
    }
    static void ShowFullscreenBanner(bool flag, bool ignore_delay) {
        (void)flag;
        (void)ignore_delay;
        AdsManager::ShowInterstitial();
    }
    static bool ShowRewardedVideoAd(bool flag, bool ignore_delay) {
        (void)flag;
        (void)ignore_delay;
        return AdsManager::ShowRewardedVideoAd(false);
    }
};

}  // namespace Zorv
