/*
 * Keeps the ad state in static fields and clips the enabled set to two limits, supported and
 * minimum. Getters and setters go through EnsureInitialised first, so the stored set is loaded
 * before they read or write. InitAndGetAd picks a starting set and either writes it directly or
 * passes it to SetEnabledAds, the one place that stores the set and raises its event. Setters
 * assign the field before raising the event, so a handler that reads the state back sees the new
 * value.
 */
#include "framework/ads/ads_interop.hpp"

#include "engine/platform/platform.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv::ADS::Core {

void AdsInterop::EnsureInitialised() {
    if (initialised_) return;
    initialised_ = true;  // before the call: InitAndGetAd itself asks for the initialisation
    InitAndGetAd(AdTypeFlags::Everything, AdTypeFlags::None);
}

// On first use the nested pass with Everything and None runs before this call's own limits are
// set. With nothing stored it leaves 15, so InitAndGetAd(Everything, Small) then takes 15 as the
// stored set and SetEnabledAds finds nothing to change.
AdTypeFlags AdsInterop::InitAndGetAd(AdTypeFlags supported, AdTypeFlags minimum) {
    EnsureInitialised();
    supportedAdsField = supported;
    minimumAdsField = minimum;

    AdTypeFlags stored;
    if (engine::Prefs::HasKey(kEnabledAdsKey)) {
        stored = static_cast<AdTypeFlags>(engine::Prefs::GetInt(kEnabledAdsKey, static_cast<int>(supported)));
    } else if (engine::Prefs::GetInt(kLegacyDisabledKey, 0) != 0) {
        // The older key counts only while no set is stored; non-zero leaves just the forced types.
        stored = minimum;
    } else if (enabledAdsFlags != AdTypeFlags::None) {
        stored = enabledAdsFlags;
    } else {
        stored = supported;
    }

    // With supported 7, minimum 1 and stored 10 this is 1 | (7 & 10) = 3: the unsupported 8 drops
    // out and the forced 1 comes in.
    AdTypeFlags result = minimum | (supported & stored);
    if (enabledAdsFlags != AdTypeFlags::None) {
        SetEnabledAds(result);
    } else {
        enabledAdsFlags = result;
    }
    return result;
}

AdTypeFlags AdsInterop::enabledAds() {
    EnsureInitialised();
    return enabledAdsFlags;
}

void AdsInterop::SetEnabledAds(AdTypeFlags value) {
    EnsureInitialised();
    // The minimum is added after the mask, so a forced type stays on even when it is not
    // supported.
    value = (value & supportedAdsField) | minimumAdsField;
    if (value == enabledAdsFlags) return;
    engine::Prefs::SetInt(kEnabledAdsKey, static_cast<int>(value));
    engine::Prefs::DeleteKey(kLegacyDisabledKey);
    NextFrameCall::SavePrefs();
    enabledAdsFlags = value;
    if (enabledAdsChange) enabledAdsChange.Invoke(value);
}

AdTypeFlags AdsInterop::minimumAds() {
    EnsureInitialised();
    return minimumAdsField;
}

void AdsInterop::SetMinimumAds(AdTypeFlags value) {
    EnsureInitialised();
    minimumAdsField = value;
}

AdTypeFlags AdsInterop::supportedAds() {
    EnsureInitialised();
    return supportedAdsField;
}

void AdsInterop::SetSupportedAds(AdTypeFlags value) {
    EnsureInitialised();
    supportedAdsField = value;
}

bool AdsInterop::muteSounds() {
    EnsureInitialised();
    return muteSoundsField;
}

void AdsInterop::SetMuteSounds(bool value) {
    EnsureInitialised();
    if (muteSoundsField == value) return;
    muteSoundsField = value;
    if (mutedSoundsChange) mutedSoundsChange.Invoke(value);
}

bool AdsInterop::isFullscreenAdVisible() {
    EnsureInitialised();
    return fullscreenAdVisibleField;
}

void AdsInterop::SetFullscreenAdVisible(bool value) {
    EnsureInitialised();
    fullscreenAdVisibleField = value;
    if (fullscreenAdVisibilityChanged) fullscreenAdVisibilityChanged.Invoke(value);
}

bool AdsInterop::AllowAdditionalAd() {
    EnsureInitialised();
    return HasAny(enabledAdsFlags, AdTypeFlags::Interstitial) && engine::Application::isMobilePlatform();
}

SafeEvent<void(AdTypeFlags)>& AdsInterop::OnEnabledAdsChanged() {
    EnsureInitialised();
    return enabledAdsChange;
}

SafeEvent<void(bool)>& AdsInterop::OnMuteSoundsChanged() {
    EnsureInitialised();
    return mutedSoundsChange;
}

SafeEvent<void(bool)>& AdsInterop::OnFullscreenAdVisibilityChanged() {
    EnsureInitialised();
    return fullscreenAdVisibilityChanged;
}

void AdsInterop::ResetForTests() {
    initialised_ = false;
    enabledAdsChange.Clear();
    mutedSoundsChange.Clear();
    fullscreenAdVisibilityChanged.Clear();
    enabledAdsFlags = AdTypeFlags::None;
    muteSoundsField = false;
    fullscreenAdVisibleField = false;
    minimumAdsField = AdTypeFlags::None;
    supportedAdsField = AdTypeFlags::None;
}

}  // namespace Zorv::ADS::Core
