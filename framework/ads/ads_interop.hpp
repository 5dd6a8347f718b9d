#pragma once
// Zorv::ADS::Core::AdsInterop: the framework's shared ad state, kept apart from the ad manager so
// that framework code can react to ads without depending on it. It holds which ad types are
// enabled (stored across runs under "typesadsavailable"), whether ads mute the game's sounds, and
// whether a full-screen ad (interstitial or rewarded video) is on screen; each has a safe event.
// The ad manager writes the state; transitions, ordered views and the pause manager listen.
//
//   using namespace Zorv::ADS;
//   Core::AdsInterop::InitAndGetAd(AdTypeFlags::Everything, AdTypeFlags::Small);  // the ad manager
//   Core::AdsInterop::OnFullscreenAdVisibilityChanged() += {this, &View::HandleAdVisible};
//   Core::AdsInterop::SetFullscreenAdVisible(true);          // raised on every set, even unchanged
//
// First use of any member runs the class's initialisation, InitAndGetAd(Everything, None): the
// enabled set is read from the preferences with every type supported and none forced (on a first
// run that is Everything, and nothing is stored). An enabled set of 0 also means "not yet
// initialised", so a later InitAndGetAd writes its result directly (no store, no event) while the
// set is 0. Storing the set deletes the older "AdmobDisabled" key (read, never written) and asks
// for one merged preference save on the next frame (Zorv::NextFrameCall::SavePrefs).
// A failing subscriber is logged and dropped by its safe event. Main thread only.
#include "framework/ads/ad_type_flags.hpp"
#include "framework/events/safe_event.hpp"

namespace Zorv::ADS::Core {

class AdsInterop {
public:
    static constexpr const char* kEnabledAdsKey = "typesadsavailable";
    static constexpr const char* kLegacyDisabledKey = "AdmobDisabled";

    // Sets both limits, reads the stored set and returns minimum | (supported & stored). While the
    // current set is non-zero the result goes through SetEnabledAds (stored and announced when it
    // changed); while it is 0 it is written directly.
    static AdTypeFlags InitAndGetAd(AdTypeFlags supported, AdTypeFlags minimum);

    static AdTypeFlags enabledAds();
    // Keeps only supported types and adds the minimum; when that differs from the current set it is
    // stored, the preferences are saved on the next frame and OnEnabledAdsChanged is raised.
    static void SetEnabledAds(AdTypeFlags value);

    // Types that are always enabled, and types that may be enabled at all. Plain get and set: the
    // current set is not re-checked until the next SetEnabledAds or InitAndGetAd.
    static AdTypeFlags minimumAds();
    static void SetMinimumAds(AdTypeFlags value);
    static AdTypeFlags supportedAds();
    static void SetSupportedAds(AdTypeFlags value);

    static bool muteSounds();
    // Raises OnMuteSoundsChanged only when the value changed.
    static void SetMuteSounds(bool value);

    static bool isFullscreenAdVisible();
    // Raises OnFullscreenAdVisibilityChanged on every call, also when the value did not change.
    static void SetFullscreenAdVisible(bool value);

    // True when Interstitial is enabled and the app runs on a mobile platform (never in the editor
    // or on a desktop platform).
    static bool AllowAdditionalAd();

    // Add and remove handlers with += and -=.
    static SafeEvent<void(AdTypeFlags)>& OnEnabledAdsChanged();
    static SafeEvent<void(bool)>& OnMuteSoundsChanged();
    static SafeEvent<void(bool)>& OnFullscreenAdVisibilityChanged();

    // Forgets the state and every handler; the next use initialises again from the preferences.
    static void ResetForTests();

private:
    static void EnsureInitialised();

    static inline bool initialised_ = false;
    // Never destroyed: handlers held by other statics (a transition waiting for an ad when the game
    // quits) unsubscribe while the process exits, after destructors of ordinary statics have run.
    static inline SafeEvent<void(AdTypeFlags)>& enabledAdsChange = *new SafeEvent<void(AdTypeFlags)>();
    static inline SafeEvent<void(bool)>& mutedSoundsChange = *new SafeEvent<void(bool)>();
    static inline SafeEvent<void(bool)>& fullscreenAdVisibilityChanged = *new SafeEvent<void(bool)>();
    static inline AdTypeFlags enabledAdsFlags = AdTypeFlags::None;  // 0 also means not initialised
    static inline bool muteSoundsField = false;
    static inline bool fullscreenAdVisibleField = false;
    static inline AdTypeFlags minimumAdsField = AdTypeFlags::None;
    static inline AdTypeFlags supportedAdsField = AdTypeFlags::None;
};

}  // namespace Zorv::ADS::Core
