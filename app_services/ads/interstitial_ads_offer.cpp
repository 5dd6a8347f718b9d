/*
 * The constructor fills a set with the scene names that no interstitial may follow, and ScenesList
 * hands out a fresh vector copy in sorted order.
 */
#include "app_services/ads/interstitial_ads_offer.hpp"

#include "app_services/scenes.hpp"
#include "framework/base/utils.hpp"

namespace Zorv::SceneManagement {

InterstitialAdsOffer::InterstitialAdsOffer() {
    for (Scenes scene : {Scenes::None, Scenes::MainMenu, Scenes::RateMeScene, Scenes::HomeADSBox}) {
        Utils::Add(not_allowed_interstitial, scene);
    }
}

SceneList InterstitialAdsOffer::ScenesList() {
    return std::vector<std::string>(not_allowed_interstitial.begin(), not_allowed_interstitial.end());
}

}  // namespace Zorv::SceneManagement
