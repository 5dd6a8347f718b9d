#pragma once
// Zorv::SceneManagement::SleeplessSceneOffer: the game's screen-sleep offer. The screen never
// sleeps in the map, the level chooser and every mini-game scene (26 scenes); elsewhere ("None",
// "Push", "RateMeScene", "MainMenu", "NewAdsDemo", "HomeADSBox") it sleeps after the base's
// timeout. Made once by the transition service (RegisterGameSceneOffers).
#include <string>
#include <vector>

#include "framework/scenes/sleepless_scene_base_offer.hpp"

namespace Zorv::SceneManagement {

class SleeplessSceneOffer : public SleeplessSceneBaseOffer {
public:
    SleeplessSceneOffer();

    SceneList ScenesList() override { return slepless_scenes; }
    std::string OfferName() const override { return "SleeplessSceneOffer"; }

    std::vector<std::string> slepless_scenes;  // in the order they were added
};

}  // namespace Zorv::SceneManagement
