#pragma once
// Zorv::ADS::Core::InterstitialAdsBaseOffer: the scene offer that shows an interstitial between two
// scenes. It is asked last (priority -300): when the transition has darkened the screen and no
// other offer showed anything, it asks the ad manager for an interstitial unless the scene being
// left is "InitScene" or in ScenesList(), and answers ShowWithAds when the ad is up, so that the
// transition waits until the ad closes (or fails) before it loads the next scene.
//
//   class InterstitialAdsOffer : public InterstitialAdsBaseOffer {
//       Zorv::SceneList ScenesList() override { return std::vector<std::string>{"MainMenu"}; }
//   };
//
// ScenesList() is the list of scenes after which no interstitial follows (none: it may follow
// every scene but "InitScene"). Every refusal of the ad manager (an ad on screen already, no
// manager in the first seconds, nothing loaded) is a Skipped reply. Holds no state. Main thread.
#include <string>

#include "framework/scenes/scene_offer.hpp"

namespace Zorv::ADS::Core {

class InterstitialAdsBaseOffer : public ISceneOffer {
public:
    bool IsEmpty() override { return false; }
    bool IsValid() override { return true; }
    int priority() const override { return -300; }
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    std::string OfferScene() override { return {}; }
    std::string OfferName() const override { return "InterstitialAdsBaseOffer"; }

    virtual bool CanBeShown(const std::string& current_scene);
    // Nothing asks it.
    virtual bool IsForceShow(const std::string& current_scene) {
        (void)current_scene;
        return false;
    }
    // Called after the ad was put up.
    virtual void OnShow(const std::string& current_scene) { (void)current_scene; }
};

}  // namespace Zorv::ADS::Core
