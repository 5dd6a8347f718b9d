/*
 * Starts the ad network, shows full-screen ads and the small banner through it, and turns its
 * reports into the game's own events. All state sits in one State object behind S(), and
 * CreateManager fills in the network once it has started; until then full-screen shows fail and
 * the banner's wishes are kept for later. A real show raises the full-screen flag and is answered
 * by the network's reports through Dispatch and the Call methods. A show that cannot happen, or a
 * reward granted without an ad, is answered on the next frame by a ShowAttempt, so callers waiting
 * for a closed event still get one.
 */
#include "app_services/ads/ads_manager.hpp"

#include <exception>
#include <utility>

#include "app_services/ads/base_banner_lifecycle.hpp"
#include "app_services/ads/last_page_ad.hpp"
#include "app_services/ads/small_banner_ad_lifecycle.hpp"
#include "app_services/audio/audio_controller_base.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "engine/routine/routine.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/delayed_call_handler.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/views/ordered_views_manager.hpp"
#include "framework/fade/service_fade.hpp"

namespace Zorv {

using ADS::AdPosition;
using ADS::AdType;
using ADS::AdTypeFlags;
using ADS::Core::AdsInterop;

// One show that could not happen and is released by a closed report of its own on the next frame.
// It holds only its own callbacks; it never set the full-screen flag.
struct AdsManager::ShowAttempt {
    // An attempt ends by running one of these two events and clearing the other, so a caller hears
    // success or failure, not both.
    SafeEvent<void()> success;
    SafeEvent<void()> fail;
};

namespace {

// Everything the manager remembers between calls. The two network pointers are borrowed from the
// service, while the lifecycle is shared. ResetForTests returns to the start by assigning a fresh
// State.
struct State {
    bool initialised = false;
    engine::AdNetwork* current = nullptr;
    engine::AdNetwork* promo = nullptr;
    // Holds the wish to show the banner, which can exist before any network does.
    std::shared_ptr<ADS::Core::BaseBannerLifecycle> small_banner_lifecycle;
    SafeEvent<void(bool)> adsEnabledEvent;
    SafeEvent<void()> bannerShownEvent;
    SafeEvent<void()> bannerHiddenEvent;
    SafeEvent<void()> interstitialShowEvent;
    SafeEvent<void()> interstitialClosedEvent;
    SafeEvent<void()> rewardedShowEvent;
    SafeEvent<void()> rewardedClosedEvent;
    SafeEvent<void()> rewardedCompletedEvent;
    // The one-shot callbacks of the rewarded flow, answered by the full-screen ad on screen.
    SafeEvent<void()> rewardedSuccessfulOnceEvent;
    // Filled together with the success event and emptied together with it: whichever outcome comes
    // first runs its own list and clears the other.
    SafeEvent<void()> rewardedFailOnceEvent;
    // Used only until a manager exists; after that the position is read from and written to the
    // network itself.
    AdPosition bannerInitPosition = AdPosition::BottomCenter;
};

// A function-local static is built on first use, so other static initialisers may call the manager
// in any order.
State& S() {
    static State state;
    return state;
}

// A plain cast, so both enums must keep the same numbers for the same ad types.
engine::AdType ToNetwork(AdType type) { return static_cast<engine::AdType>(type); }

std::string TypeName(AdType type) { return std::string(ADS::AdTypeName(type)); }

// Both handlers wrap plain functions, so ResetForTests can build the same delegate again to remove
// it. They are declared here because CreateManager needs them before their definitions.
engine::Delegate<void(const engine::AdEvent&)> MainEventHandler();
engine::Delegate<void(const engine::AdEvent&)> PromoEventHandler();

// A wait that ends once the consent was given.
class WaitForConsent : public engine::IEnumerator {
public:
    explicit WaitForConsent(std::shared_ptr<bool> done) : done_(std::move(done)) {}
    // True means keep waiting, so the routine goes on at the first step after the flag turns true.
    bool MoveNext() override { return !*done_; }
    engine::Yield Current() const override { return nullptr; }
    void Reset() override {}

private:
    // Shared with the PauseSceneLoadingToConsent that made this wait, so setting the flag there is
    // seen here.
    std::shared_ptr<bool> done_;
};

}  // namespace

// --- start ---

void AdsManager::EnsureInitialised() {
    // Runs at the head of the public calls that need the lifecycle or the start position, so no
    // caller has to start the manager first.
    State& s = S();
    if (s.initialised) return;
    // Set first: making the default lifecycle asks the manager for its lifecycle again.
    s.initialised = true;
    s.bannerInitPosition = AdPosition::BottomCenter;
    ADS::Core::BaseBannerLifecycle::Create<ADS::Core::SmallBannerAdLifecycle>();
}

// Prepares the banner lifecycle at once but, outside the editor, leaves the network to a delayed
// call. In between, current() is null: full-screen shows fail and a banner position is stored. If
// consent creates the manager earlier, the delayed call finds it and only logs a warning.
void AdsManager::AwakeManager() {
    AwakeStatic::Done("Zorv::AdsManager");
    EnsureInitialised();
    if (Utils::isEditor()) {
        CreateManager();
    } else {
        DelayedCallHandler::DelayedCallScaled(&AdsManager::CreateManager, 5.f, true);
    }
}

// Starts the network and connects its reports. current is set and the handlers are added only
// after a successful start, so a failed try leaves nothing subscribed and the method can be called
// again.
void AdsManager::CreateManager() {
    EnsureInitialised();
    State& s = S();
    engine::AdNetwork& network = engine::AdNetwork::Current();
    if (current()) {
        // Made once: a second set of handlers would report every ad twice.
        LogWarning("Create manager skipped: the manager exists already");
        return;
    }
    network.RestartInterstitialInterval();
    const auto allowed = static_cast<AdTypeFlags>(engine::AdNetwork::ServiceSettings().allowedTypes);
    const AdTypeFlags h = AdsInterop::InitAndGetAd(allowed, AdTypeFlags::None);
    // A type is switched on only when both the service settings and the result of InitAndGetAd
    // name it.
    const AdTypeFlags enabled = h & allowed;

    engine::AdNetworkConfig config;
    config.callbacksOnMainThread = true;
    config.analyticsCollection = true;
    config.interstitialWhenVideoCostsLess = true;
    config.userConsent = false;
    config.consumerPrivacyOptOut = true;
    // The stored mute holds from the first ad on, not only from its next change: the audio
    // controller puts its stored volume's mute into the ad state when it starts.
    Audio::AudioControllerBase::IsMuted();
    config.mutedAds = AdsInterop::muteSounds();
    config.adsOnReturnToApp = true;
    config.bannerEnabled = ADS::HasAny(enabled, AdTypeFlags::Small);
    config.interstitialEnabled = ADS::HasAny(enabled, AdTypeFlags::Interstitial);
    config.rewardedEnabled = ADS::HasAny(enabled, AdTypeFlags::Rewarded);
    const engine::AdInitResult result = network.Initialize(config);
    if (!result.ok()) {
        // A platform without ads is an expected case and is logged only in debug mode; other
        // failures are logged as errors.
        if (result.status == engine::AdInitStatus::NotSupported) {
            Log(result.message);
        } else {
            LogError(result.message);
        }
        return;
    }
    // Must precede the banner code below: SetBannerPosition asks current(), and without this line
    // it would store the position again instead of passing it to the network.
    s.current = &network;

    AdsInterop::OnEnabledAdsChanged() += SafeEvent<void(AdTypeFlags)>::Handler(&AdsManager::CallEnabledAdsChanged);
    AdsInterop::OnMuteSoundsChanged() += SafeEvent<void(bool)>::Handler(&AdsManager::CallMuteSoundsChanged);
    network.events().Add(MainEventHandler());
    // Left out in test mode and when InitAndGetAd returned no ad type.
    if (h != AdTypeFlags::None && !network.isTestMode()) LastPageAd::Init();

    if (s.small_banner_lifecycle) {
        SetBannerPosition(s.bannerInitPosition);
        // Shown before the manager existed: it is wanted on screen, so put it there now.
        if (s.small_banner_lifecycle->IsVisible()) s.small_banner_lifecycle->InternalShow();
    }

    // The second manager needs at least two manager ids and an InitAndGetAd result of None. With
    // one id, or with a single type returned, the method ends here.
    if (engine::AdNetwork::ServiceSettings().managerIds.size() >= 2 && h == AdTypeFlags::None) {
        engine::AdNetwork& second = engine::AdNetwork::Secondary();
        // Starts as a copy, so privacy and mute settings match the main manager; only the
        // differences are set below. It serves interstitials alone.
        engine::AdNetworkConfig promoConfig = config;
        promoConfig.bannerEnabled = false;
        promoConfig.interstitialEnabled = true;
        promoConfig.rewardedEnabled = false;
        promoConfig.managerIndex = 1;
        promoConfig.mediationExtras = false;
        const engine::AdInitResult promoResult = second.Initialize(promoConfig);
        // A failure here leaves the main manager working; only promo stays null.
        if (!promoResult.ok()) {
            LogError("Promo manager: " + promoResult.message);
            return;
        }
        s.promo = &second;
        second.events().Add(PromoEventHandler());
    }
}

// --- full-screen ads ---

bool AdsManager::Show(AdType type) { return ShowAd(type, nullptr); }

// Returns true when an ad was started or a reward was granted without one. In the second case
// synthetic, if given, receives the attempt that will answer. The order of checks matters: a
// disabled rewarded ad is granted before the manager is looked up, so it succeeds even when no
// manager exists.
bool AdsManager::ShowAd(AdType type, std::shared_ptr<ShowAttempt>* synthetic) {
    EnsureInitialised();
    State& s = S();
    if (type == AdType::Interstitial || type == AdType::Rewarded) {
        // Interstitial and rewarded ads share one flag, so either kind blocks the other. A banner
        // skips this block.
        if (AdsInterop::isFullscreenAdVisible()) {
            LogWarning("Show " + TypeName(type) + " failed: Fullscreen Ad already visible");
            return false;
        }
        if (type == AdType::Rewarded && !IsAdsEnabled(AdTypeFlags::Rewarded)) {
            Log("Rewarded ads are disabled: the reward is granted without an ad");
            auto attempt = std::make_shared<ShowAttempt>();
            // Handed out before the move below empties the local pointer. The report runs on the
            // next frame, so the caller still has time to add its callbacks.
            if (synthetic) *synthetic = attempt;
            PostRewardedApply(std::move(attempt));
            return true;
        }
    }
    engine::AdNetwork* manager = current();
    if (!manager) {
        LogWarning("Show " + TypeName(type) + " failed: Ads Manager bridge not found");
        return false;
    }
    if (!manager->IsReady(ToNetwork(type))) {
        Log("Show " + TypeName(type) + " failed. Ad not ready.");
        return false;
    }
    if (type == AdType::Rewarded) {
        // Raised before the event and the network call, so handlers already see an ad on screen
        // and a failure report has a flag to clear.
        AdsInterop::SetFullscreenAdVisible(true);
        s.rewardedShowEvent.Invoke();
    } else if (type == AdType::Interstitial) {
        AdsInterop::SetFullscreenAdVisible(true);
        s.interstitialShowEvent.Invoke();
    }
    Log("Call Show " + TypeName(type));
    // A show the network cannot carry out reports FailedToShow, which clears the flag again.
    manager->Show(ToNetwork(type));
    return true;
}

void AdsManager::ShowInterstitial() { ShowInterstitial(false); }

// Returns whether an ad was started. If not, the closed event still comes on the next frame, so a
// game flow that waits for it goes on.
bool AdsManager::ShowInterstitial(bool ignore_delay) {
    (void)ignore_delay;
    // ShowAd checks this too, but its false would lead to the closed report below, while the other
    // ad is still on screen.
    if (AdsInterop::isFullscreenAdVisible()) {
        LogWarning("Show error: Fullscreen Ad already visible");
        return false;
    }
    if (Show(AdType::Interstitial)) return true;
    // This attempt has no callbacks of its own; it only brings about the shared closed event.
    PostInterstitialClosed(std::make_shared<ShowAttempt>());
    return false;
}

bool AdsManager::ShowRewardedVideoAd() { return ShowRewardedVideoAd(false); }

bool AdsManager::ShowRewardedVideoAd(bool ignore_delay) {
    (void)ignore_delay;
    // Stops before the closed report, as ShowInterstitial does: the ad on screen will send its
    // own.
    if (AdsInterop::isFullscreenAdVisible()) {
        LogWarning("Show error: Fullscreen Ad already visible");
        return false;
    }
    if (Show(AdType::Rewarded)) return true;
    PostRewardedClosed(std::make_shared<ShowAttempt>());
    return false;
}

void AdsManager::ShowRewardedAd(const Callback& success, const Callback& fail) {
    TryShowRewardedVideoAd(success, fail, true, false);
}

// Starts a rewarded ad and ties the two callbacks to its outcome. They go to the shared one-shot
// events when a real ad answers, and to a ShowAttempt of their own when none does, so an attempt
// without an ad cannot answer for another caller. Only a failed start returns false, and fail then
// runs on the next frame, not inside this call.
bool AdsManager::TryShowRewardedVideoAd(const Callback& successful, const Callback& fail, bool successOnDisabled,
                                        bool not_used) {
    (void)not_used;
    EnsureInitialised();
    State& s = S();
    if (AdsInterop::isFullscreenAdVisible()) {
        LogError("Rewarded video ad already displayed, subscribed to current shown.");
        // The ad on screen may be an interstitial; closing that one also counts as success, see
        // CallInterstitialAdClosed.
        s.rewardedSuccessfulOnceEvent += successful;
        s.rewardedFailOnceEvent += fail;
        return true;
    }
    // Answers before ShowAd is reached, with an attempt that needs only the success callback,
    // since a grant cannot fail.
    if (successOnDisabled && !IsAdsEnabled(AdTypeFlags::Rewarded)) {
        Log("Rewarded ads are disabled: success without an ad");
        auto attempt = std::make_shared<ShowAttempt>();
        attempt->success += successful;
        PostRewardedApply(std::move(attempt));
        return true;
    }
    std::shared_ptr<ShowAttempt> synthetic;
    if (!ShowAd(AdType::Rewarded, &synthetic)) {
        auto attempt = std::make_shared<ShowAttempt>();
        attempt->fail += fail;
        PostRewardedClosed(std::move(attempt));
        return false;
    }
    // Set when ShowAd itself granted the reward, which happens here when successOnDisabled is
    // false and rewarded ads are disabled.
    if (synthetic) {
        // Granted without an ad: the reward report of this very attempt answers.
        synthetic->success += successful;
        synthetic->fail += fail;
    } else {
        s.rewardedSuccessfulOnceEvent += successful;
        s.rewardedFailOnceEvent += fail;
    }
    return true;
}

bool AdsManager::ShowRewardedElseInterAd(const Callback& successful, const Callback& fail, bool successOnDisabled) {
    return TryShowRewardedVideoAd(successful, fail, successOnDisabled, false);
}

// Ends an interstitial that never appeared. It runs success, not fail, because a missing
// interstitial must not hold up the caller. The lambda's copy of the pointer keeps the attempt
// alive until the next frame.
void AdsManager::PostInterstitialClosed(std::shared_ptr<ShowAttempt> attempt) {
    NextFrameCall::Add([attempt] {
        Log("Call Interstitial Ad Closed");
        attempt->success.InvokeAndClear();
        attempt->fail.Clear();
        S().interstitialClosedEvent.Invoke();
    });
}

// The rewarded counterpart runs fail, because no reward was earned. It leaves the full-screen flag
// alone, as the attempt never raised it.
void AdsManager::PostRewardedClosed(std::shared_ptr<ShowAttempt> attempt) {
    NextFrameCall::Add([attempt] {
        Log("Call Rewarded Ad Closed");
        engine::AdNetwork::Current().RestartInterstitialInterval();
        attempt->fail.InvokeAndClear();
        attempt->success.Clear();
        S().rewardedClosedEvent.Invoke();
    });
}

// Reports completed and then closed in one frame, the order in which CallRewardedApply reports a
// real ad, so listeners need no special case for a grant without an ad.
void AdsManager::PostRewardedApply(std::shared_ptr<ShowAttempt> attempt) {
    NextFrameCall::Add([attempt] {
        Log("Call Rewarded Ad Completed");
        attempt->success.InvokeAndClear();
        attempt->fail.Clear();
        S().rewardedCompletedEvent.Invoke();
        Log("Call Rewarded Ad Closed");
        engine::AdNetwork::Current().RestartInterstitialInterval();
        S().rewardedClosedEvent.Invoke();
    });
}

// --- queries ---

bool AdsManager::IsAdReady(AdType type) {
    // Counts as ready because a show would succeed at once by granting the reward, even without a
    // manager.
    if (type == AdType::Rewarded && !IsAdsEnabled(AdTypeFlags::Rewarded)) return true;
    engine::AdNetwork* manager = current();
    return manager && manager->IsReady(ToNetwork(type));
}

bool AdsManager::IsInterstitialReady() { return IsAdReady(AdType::Interstitial); }
bool AdsManager::IsRewardedReady() { return IsAdReady(AdType::Rewarded); }
// Both queries read the one shared flag, so each is true while either kind of ad is on screen.
bool AdsManager::IsDisplayedInterstitial() { return AdsInterop::isFullscreenAdVisible(); }
bool AdsManager::IsDisplayedRewardedVideo() { return AdsInterop::isFullscreenAdVisible(); }

// Every requested bit must be on. If the enabled bits are 1 and the request is 3, 1 & 3 gives 1,
// not 3, so the answer is false. A request without bits gives true.
bool AdsManager::IsAdsEnabled(AdTypeFlags types) { return (AdsInterop::enabledAds() & types) == types; }

// Not a shorthand for the overload above: it asks AdsInterop a separate question, the same one
// whose answer the ads-enabled event carries.
bool AdsManager::IsAdsEnabled() { return AdsInterop::AllowAdditionalAd(); }

bool AdsManager::IsAdsProcessing(AdType type) {
    engine::AdNetwork* manager = current();
    return manager && manager->IsEnabled(ToNetwork(type));
}

std::string AdsManager::GetInfoLastActiveAd(AdType type) {
    engine::AdNetwork* manager = current();
    // An empty string stands for no manager as well as for whatever empty answer the network
    // gives.
    return manager ? manager->LastActiveMediation(ToNetwork(type)) : std::string();
}

// Asks the lifecycle, not the network, so it can be true before a manager exists.
bool AdsManager::GetBannerVisible() {
    const auto& lifecycle = smallBannerLifecycle();
    return lifecycle && lifecycle->IsVisible();
}

engine::Vector2 AdsManager::GetBannerSizeInPX() {
    engine::AdNetwork* manager = current();
    return manager ? manager->bannerSizePixels() : engine::Vector2{0.f, 0.f};
}

AdPosition AdsManager::GetAdPos() {
    engine::AdNetwork* manager = current();
    // The fallback equals the start value of bannerInitPosition, but a position stored before the
    // manager exists is not reported here.
    return manager ? ADS::FromNetwork(manager->bannerPosition()) : AdPosition::BottomCenter;
}

int AdsManager::GetAdSize() {
    engine::AdNetwork* manager = current();
    return manager ? static_cast<int>(manager->bannerSize()) : 1;
}

// --- the small banner ---

void AdsManager::SetBannerPosition(AdPosition position) {
    EnsureInitialised();
    State& s = S();
    // Undefined means no choice, so it changes neither the network nor the stored position.
    if (position == AdPosition::Undefined) {
        Log("SetBannerPosition Undefined: the banner stays at " + std::string(ADS::AdPositionName(GetAdPos())));
        return;
    }
    if (engine::AdNetwork* manager = current()) {
        manager->SetBannerPosition(ADS::ToNetwork(position));
        return;
    }
    // CreateManager applies this once the network has started, so despite the warning the choice
    // is not lost.
    s.bannerInitPosition = position;
    LogWarning("SetBannerPosition " + std::string(ADS::AdPositionName(position)) +
               " failed: Ads Manager Bridge not intialized");
}

void AdsManager::ShowSmallBanner(AdPosition ad_pos) {
    const auto& lifecycle = smallBannerLifecycle();
    if (!lifecycle) {
        Log("Small Banner Lifecycle not found");
        return;
    }
    // The position goes first, so the banner does not appear in its old place. Undefined shows it
    // where it already is.
    SetBannerPosition(ad_pos);
    lifecycle->Show();
}

void AdsManager::HideSmallBanner() {
    const auto& lifecycle = smallBannerLifecycle();
    if (!lifecycle) {
        Log("Small Banner Lifecycle not found");
        return;
    }
    lifecycle->Hide();
}

void AdsManager::RefreshSmallBannerForCurrentScene() {
    const auto& lifecycle = smallBannerLifecycle();
    if (!lifecycle) {
        Log("Small Banner Lifecycle not found");
        return;
    }
    lifecycle->RefreshForCurrentScene();
}

void AdsManager::RefreshSmallBanner(AdPosition ad_pos, int ad_size) {
    (void)ad_size;
    // Only the position is applied; the lifecycle's shown or hidden state stays as it was.
    SetBannerPosition(ad_pos);
}

void AdsManager::ResetLastInterstitialTime() {
    Log("Reset delay for next show Interstitial");
    engine::AdNetwork::Current().RestartInterstitialInterval();
}

// --- events ---

SafeEvent<void(bool)>& AdsManager::OnAdsEnabled() { return S().adsEnabledEvent; }
SafeEvent<void()>& AdsManager::OnBannerShown() { return S().bannerShownEvent; }
// Also raised when a banner fails to show, so a listener may hear hidden without having heard
// shown.
SafeEvent<void()>& AdsManager::OnBannerHidden() { return S().bannerHiddenEvent; }
SafeEvent<void()>& AdsManager::OnInterstitialShown() { return S().interstitialShowEvent; }
// Also raised for an interstitial that failed or was not ready, so it means that the attempt is
// over, not that an ad was seen.
SafeEvent<void()>& AdsManager::OnInterstitialClosed() { return S().interstitialClosedEvent; }
SafeEvent<void()>& AdsManager::OnRewardedShown() { return S().rewardedShowEvent; }
// Raised at the end of failed shows and of grants without an ad too. The reward itself is told by
// OnRewardedComplete, which comes first.
SafeEvent<void()>& AdsManager::OnRewardedClosed() { return S().rewardedClosedEvent; }
SafeEvent<void()>& AdsManager::OnRewardedComplete() { return S().rewardedCompletedEvent; }
// This event belongs to AdsInterop, not to State, so ResetForTests takes off only the manager's
// own handler.
SafeEvent<void(AdTypeFlags)>& AdsManager::OnEnabledAdsChanged() { return AdsInterop::OnEnabledAdsChanged(); }

// --- state ---

// The handles are the service's own managers; a service started afresh (AdNetwork::SetCurrent)
// has none of them any more, and they read as never made.
engine::AdNetwork* AdsManager::current() {
    State& s = S();
    // Only the addresses are compared; the old pointer may refer to a manager that is gone and
    // must not be followed.
    if (s.current && s.current != &engine::AdNetwork::Current()) s.current = nullptr;
    return s.current;
}

engine::AdNetwork* AdsManager::promo() {
    State& s = S();
    if (s.promo && s.promo != engine::AdNetwork::FindSecondary()) s.promo = nullptr;
    return s.promo;
}

const std::shared_ptr<ADS::Core::BaseBannerLifecycle>& AdsManager::smallBannerLifecycle() {
    EnsureInitialised();
    return S().small_banner_lifecycle;
}

AdPosition AdsManager::bannerInitPosition() {
    EnsureInitialised();
    return S().bannerInitPosition;
}

void AdsManager::SetSmallBannerLifecycle(std::shared_ptr<ADS::Core::BaseBannerLifecycle> lifecycle) {
    S().small_banner_lifecycle = std::move(lifecycle);
}

// --- the service's reports ---

namespace {

// Maps a network report to its Call method; kinds without a line here are dropped. A full-screen
// Shown is among them, because ShowAd has already raised the shown event. The second manager is
// heard only for interstitials, the one type it is started with.
void Dispatch(const engine::AdEvent& event, bool promoManager) {
    using engine::AdEventKind;
    switch (event.type) {
        case engine::AdType::Banner:
            if (promoManager) return;
            if (event.kind == AdEventKind::Shown) AdsManager::CallBannerAdShown();
            if (event.kind == AdEventKind::FailedToShow) AdsManager::CallBannerAdFailedToShow(event.error);
            if (event.kind == AdEventKind::Hidden) AdsManager::CallBannerAdHidden();
            return;
        case engine::AdType::Interstitial:
            if (event.kind == AdEventKind::FailedToShow) AdsManager::CallInterstitialAdFailedToShow(event.error);
            if (event.kind == AdEventKind::Closed) AdsManager::CallInterstitialAdClosed();
            return;
        case engine::AdType::Rewarded:
            if (promoManager) return;
            if (event.kind == AdEventKind::FailedToShow) AdsManager::CallRewardedAdFailedToShow(event.error);
            if (event.kind == AdEventKind::Completed) AdsManager::CallRewardedAdCompleted();
            if (event.kind == AdEventKind::Closed) AdsManager::CallRewardedAdClosed();
            return;
    }
}

void OnMainNetworkEvent(const engine::AdEvent& event) { Dispatch(event, false); }
void OnPromoNetworkEvent(const engine::AdEvent& event) { Dispatch(event, true); }

engine::Delegate<void(const engine::AdEvent&)> MainEventHandler() { return {&OnMainNetworkEvent}; }
engine::Delegate<void(const engine::AdEvent&)> PromoEventHandler() { return {&OnPromoNetworkEvent}; }

}  // namespace

void AdsManager::CallBannerAdShown() {
    Log("Call Banner Ad Shown");
    S().bannerShownEvent.Invoke();
}

void AdsManager::CallBannerAdFailedToShow(const std::string& error) {
    Log("Call Banner Ad Failed to Show with error: " + error);
    // Listeners that make room for the banner can treat a failure like a hidden banner.
    S().bannerHiddenEvent.Invoke();
}

void AdsManager::CallBannerAdHidden() {
    Log("Call Banner Ad Hidden");
    S().bannerHiddenEvent.Invoke();
}

// The one-shot success runs here because TryShowRewardedVideoAd may have joined this interstitial.
// The flag drops last, so a handler that tries to show another ad is still refused.
void AdsManager::CallInterstitialAdClosed() {
    State& s = S();
    Log("Call Interstitial Ad Closed");
    s.rewardedSuccessfulOnceEvent.InvokeAndClear();
    s.rewardedFailOnceEvent.Clear();
    s.interstitialClosedEvent.Invoke();
    AdsInterop::SetFullscreenAdVisible(false);
}

void AdsManager::CallInterstitialAdFailedToShow(const std::string& error) {
    State& s = S();
    LogWarning("Interstitial Ad Failed to Show: " + error);
    // Cleared first, unlike on a normal close: no ad is on screen, so a handler may start another
    // one at once.
    AdsInterop::SetFullscreenAdVisible(false);
    s.rewardedFailOnceEvent.InvokeAndClear();
    s.rewardedSuccessfulOnceEvent.Clear();
    s.interstitialClosedEvent.Invoke();
}

// Pays out the reward while the ad may still be open. Both one-shot events are empty afterwards,
// so the close that follows finds no fail callback to run.
void AdsManager::CallRewardedAdCompleted() {
    State& s = S();
    Log("Call Rewarded Ad Completed");
    s.rewardedSuccessfulOnceEvent.InvokeAndClear();
    s.rewardedFailOnceEvent.Clear();
    s.rewardedCompletedEvent.Invoke();
}

void AdsManager::CallRewardedAdFailedToShow(const std::string& error) {
    State& s = S();
    LogWarning("Rewarded Ad Failed to Show: " + error);
    // As with a failed interstitial, the flag drops before the handlers run, which lets them try
    // again.
    AdsInterop::SetFullscreenAdVisible(false);
    s.rewardedFailOnceEvent.InvokeAndClear();
    s.rewardedSuccessfulOnceEvent.Clear();
    s.rewardedClosedEvent.Invoke();
}

void AdsManager::CallRewardedAdClosed() {
    State& s = S();
    Log("Call Rewarded Ad Closed");
    engine::AdNetwork::Current().RestartInterstitialInterval();
    // Still filled only when no completed report came before, that is, when the ad was closed
    // early. After a completed ad this call does nothing.
    s.rewardedFailOnceEvent.InvokeAndClear();
    s.rewardedSuccessfulOnceEvent.Clear();
    s.rewardedClosedEvent.Invoke();
    AdsInterop::SetFullscreenAdVisible(false);
}

// The order decides the outcome: closing first would run the fail callbacks and clear the success
// ones.
void AdsManager::CallRewardedApply() {
    CallRewardedAdCompleted();
    CallRewardedAdClosed();
}

void AdsManager::CallEnabledAdsChanged(AdTypeFlags flags) {
    Log("Call Enabled Ads Changed to " + ADS::AdTypeFlagsName(flags));
    // Without a manager only the event below is raised; CreateManager reads the flags itself when
    // it starts.
    if (engine::AdNetwork* manager = current()) {
        manager->SetEnabled(engine::AdType::Banner, ADS::HasAny(flags, AdTypeFlags::Small));
        manager->SetEnabled(engine::AdType::Interstitial, ADS::HasAny(flags, AdTypeFlags::Interstitial));
        manager->SetEnabled(engine::AdType::Rewarded, ADS::HasAny(flags, AdTypeFlags::Rewarded));
    }
    // Passes on the answer of AllowAdditionalAd, not the flags; listeners that need those use
    // OnEnabledAdsChanged.
    S().adsEnabledEvent.Invoke(AdsInterop::AllowAdditionalAd());
}

void AdsManager::CallMuteSoundsChanged(bool mute) {
    Log(std::string("Call Mute Sounds Changed to ") + (mute ? "True" : "False"));
    // The mute is a setting of the whole service: both managers follow it.
    if (engine::AdNetwork* manager = current()) manager->SetMuted(mute);
    // promo() is null unless a second manager was started and still belongs to the current
    // service.
    if (engine::AdNetwork* second = promo()) second->SetMuted(mute);
}

// --- logging ---

bool AdsManager::debugMode() { return engine::AdNetwork::ServiceSettings().debugMode; }

std::string AdsManager::logTag() {
    return Utils::isEditor() ? "<color=#07EE00><b>Ads ► </b></color>" : "Ads ► ";
}

// Silent unless debug mode is on, whereas warnings and errors are written in either case.
void AdsManager::Log(const std::string& message) {
    if (debugMode()) engine::Log::Info(logTag() + message);
}

void AdsManager::LogWarning(const std::string& message) { engine::Log::Warning(logTag() + message); }

void AdsManager::LogError(const std::string& message) { engine::Log::Error(logTag() + message); }

// --- the consent wait ---

std::shared_ptr<engine::IEnumerator> AdsManager::PauseSceneLoadingToConsent::GetEnumerator() {
    return std::make_shared<WaitForConsent>(done);
}

void AdsManager::PauseSceneLoadingToConsent::OnConsent() {
    *done = true;
    // The flag is already set, so scene loading goes on even when starting the ads throws.
    // Standard exceptions are logged and stop here.
    try {
        CreateManager();
    } catch (const std::exception& e) {
        Utils::LogException(e, "Init Ads Manager");
    }
}

// --- tests ---

void AdsManager::ResetForTests() {
    State& s = S();
    // ServiceFade and OrderedViewsManager are given the raw pointer, so it has to be withdrawn
    // while State still keeps the lifecycle alive.
    if (s.small_banner_lifecycle) {
        ServiceFade::RemoveReceiver(s.small_banner_lifecycle.get());
        OrderedViewsManager::RemoveView(s.small_banner_lifecycle.get());
    }
    // Handlers come off before State is replaced, because current() and promo() read their
    // pointers from it. Left in place, they would report each ad twice after the next
    // CreateManager.
    if (engine::AdNetwork* manager = current()) manager->events().Remove(MainEventHandler());
    if (engine::AdNetwork* second = promo()) second->events().Remove(PromoEventHandler());
    AdsInterop::OnEnabledAdsChanged() -= SafeEvent<void(AdTypeFlags)>::Handler(&AdsManager::CallEnabledAdsChanged);
    AdsInterop::OnMuteSoundsChanged() -= SafeEvent<void(bool)>::Handler(&AdsManager::CallMuteSoundsChanged);
    // Clears initialised as well, so the next call makes a new default lifecycle. Callbacks and
    // listeners still stored are dropped without being run.
    s = State{};
}

}  // namespace Zorv
