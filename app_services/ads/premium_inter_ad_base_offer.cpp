/*
 * Shows a promo interstitial after the listed scenes and reports whether it did. TryShow asks
 * CanBeShown first, then checks the promo manager, the shared full-screen flag and the loaded ad,
 * and changes no state until all of them pass.
 */
#include "app_services/ads/premium_inter_ad_base_offer.hpp"

#include <algorithm>

#include "app_services/ads/ads_manager.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::ADS {

using Core::AdsInterop;

// A missing list and a list with no scenes count the same.
bool PremiumInterAdBaseOffer::IsEmpty() {
    const SceneList scenes = ScenesList();
    return !scenes || scenes->empty();
}

bool PremiumInterAdBaseOffer::CanBeShown(const std::string& current_scene) {
    if (current_scene == SceneManagement::SceneLoaderBase::zero_scene || AdsInterop::AllowAdditionalAd()) return false;
    const SceneList scenes = ScenesList();
    return scenes && std::find(scenes->begin(), scenes->end(), current_scene) != scenes->end();
}

OfferReply PremiumInterAdBaseOffer::TryShow(const std::string& current_scene, const std::string& target_scene) {
    (void)target_scene;
    if (!CanBeShown(current_scene)) return OfferReply::Skipped;
    engine::AdNetwork* promo = AdsManager::promo();
    if (!promo) {
        AdsManager::Log("Show Promo Interstitial failed. Promo Ads Manager bridge not initialized");
        return OfferReply::Skipped;
    }
    if (AdsInterop::isFullscreenAdVisible()) {
        AdsManager::LogWarning("Show Promo Interstitial failed. Fullscreen Ad already visible");
        return OfferReply::Skipped;
    }
    if (!promo->IsReady(engine::AdType::Interstitial)) return OfferReply::Skipped;
    // The flag is raised before Show because the close or failure report clears it. If that report
    // came during the Show call and the flag were set afterwards, it would stay raised and block
    // later ads.
    AdsInterop::SetFullscreenAdVisible(true);
    AdsManager::OnInterstitialShown().Invoke();
    AdsManager::Log("Call Show Promo Interstitial");
    promo->Show(engine::AdType::Interstitial);
    OnShow(current_scene);
    return OfferReply::ShowWithAds;
}

}  // namespace Zorv::ADS
