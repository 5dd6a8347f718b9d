/*
 * Turns a check of the scene being left and the ad manager's answer into a single offer reply.
 */
#include "app_services/ads/interstitial_ads_base_offer.hpp"

#include <algorithm>

#include "app_services/ads/ads_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::ADS::Core {

bool InterstitialAdsBaseOffer::CanBeShown(const std::string& current_scene) {
    if (current_scene == SceneManagement::SceneLoaderBase::zero_scene) return false;
    const SceneList excluded = ScenesList();
    // An empty optional excludes nothing.
    if (!excluded) return true;
    return std::find(excluded->begin(), excluded->end(), current_scene) == excluded->end();
}

OfferReply InterstitialAdsBaseOffer::TryShow(const std::string& current_scene, const std::string& target_scene) {
    (void)target_scene;
    if (!CanBeShown(current_scene)) return OfferReply::Skipped;
    // The manager is asked only after the scene passes, and a refusal returns before OnShow can
    // run.
    if (!AdsManager::Show(AdType::Interstitial)) return OfferReply::Skipped;
    OnShow(current_scene);
    return OfferReply::ShowWithAds;
}

}  // namespace Zorv::ADS::Core
