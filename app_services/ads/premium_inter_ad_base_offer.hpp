#pragma once
// Zorv::ADS::PremiumInterAdBaseOffer: the base of a promo offer, which shows a promo interstitial
// from the ad manager's second mediation manager between two scenes, but only while ordinary
// interstitials are not allowed (AdsInterop::AllowAdditionalAd false) and only after the scenes of
// ScenesList(). Priority -290, just above the interstitial offer. An offer without scenes is empty
// and never kept. The game defines no concrete promo offer.
//
//   class HomePromo : public PremiumInterAdBaseOffer {
//       Zorv::SceneList ScenesList() override { return std::vector<std::string>{"GameMap"}; }
//       std::string OfferName() const override { return "HomePromo"; }
//   };
//
// Its close or failure reaches the ad manager's interstitial reports, which clear the full-screen
// flag and raise OnInterstitialClosed. Holds no state. Main thread only.
#include <string>

#include "framework/scenes/scene_offer.hpp"

namespace Zorv::ADS {

class PremiumInterAdBaseOffer : public ISceneOffer {
public:
    bool IsEmpty() override;
    bool IsValid() override { return true; }
    int priority() const override { return -290; }
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    std::string OfferScene() override { return {}; }

    virtual bool CanBeShown(const std::string& current_scene);
    virtual void OnShow(const std::string& current_scene) { (void)current_scene; }
};

}  // namespace Zorv::ADS
