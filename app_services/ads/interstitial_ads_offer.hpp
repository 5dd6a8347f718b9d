#pragma once
// Zorv::SceneManagement::InterstitialAdsOffer: the game's interstitial offer. No interstitial
// follows "InitScene", "None", "MainMenu", "RateMeScene" or "HomeADSBox"; it may follow every other
// scene, the level map and every mini-game included. The transition service makes one at its first
// use and keeps it for the run (RegisterGameSceneOffers, scene_offers_registration.hpp).
#include <set>
#include <string>

#include "app_services/ads/interstitial_ads_base_offer.hpp"

namespace Zorv::SceneManagement {

class InterstitialAdsOffer : public ADS::Core::InterstitialAdsBaseOffer {
public:
    InterstitialAdsOffer();

    SceneList ScenesList() override;
    std::string OfferName() const override { return "InterstitialAdsOffer"; }

    std::set<std::string> not_allowed_interstitial;
};

}  // namespace Zorv::SceneManagement
