/*
 * Passes banner calls to the ad manager's current network and decides whether this lifecycle may
 * drive it. The network is fetched anew for each call, so a missing one only makes show log and
 * hide do nothing.
 */
#include "app_services/ads/small_banner_ad_lifecycle.hpp"

#include "app_services/ads/ads_manager.hpp"
#include "engine/platform/services/ad_network.hpp"

namespace Zorv::ADS::Core {

void SmallBannerAdLifecycle::InternalShow() {
    if (engine::AdNetwork* manager = AdsManager::current()) {
        manager->Show(engine::AdType::Banner);
    } else {
        AdsManager::Log("Show banner failed: Internal manager not initialzied");
    }
}

void SmallBannerAdLifecycle::InternalHide() {
    if (engine::AdNetwork* manager = AdsManager::current()) manager->HideBanner();
}

bool SmallBannerAdLifecycle::IsInternalEnabled() {
    const auto& lifecycle = AdsManager::smallBannerLifecycle();
    if (!lifecycle) {
        AdsManager::Log("Show banner failed: Banner Lifecycle not found");
        return false;
    }
    // Compares identity, so a lifecycle that has been replaced gets a quiet false and cannot
    // interfere with its successor.
    if (lifecycle.get() != this) return false;
    if (AdsManager::IsAdsEnabled(AdTypeFlags::Small)) return true;
    AdsManager::Log("Show banner failed: Banner manager is disabled");
    return false;
}

}  // namespace Zorv::ADS::Core
