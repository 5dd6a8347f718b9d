/*
 * Hands the framework factories for the scene offers and callbacks for the ad start-up; nothing is
 * created or started while registering. The offers are registered by name with lambdas that make a
 * shared object on demand, and the ad initialisers run later, in the start-up phase after the
 * scene load.
 */
#include "app_services/scene_loader/game_scene_registration.hpp"

#include <memory>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/ads/interstitial_ads_offer.hpp"
#include "app_services/ads/small_banner_lifecycle.hpp"
#include "app_services/scene_loader/sleepless_scene_offer.hpp"
#include "engine/core/startup.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::SceneManagement {

void RegisterGameSceneOffers() {
    SceneLoaderBase::RegisterSceneOffer("Zorv.SceneManagement.InterstitialAdsOffer", []() -> std::shared_ptr<ISceneOffer> {
        return std::make_shared<InterstitialAdsOffer>();
    });
    SceneLoaderBase::RegisterSceneOffer("Zorv.SceneManagement.SleeplessSceneOffer", []() -> std::shared_ptr<ISceneOffer> {
        return std::make_shared<SleeplessSceneOffer>();
    });
}

// Both entries share one phase, so the manager's place ahead of the banner lifecycle rests on the
// order of these two calls.
void RegisterAdsStartup() {
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "Zorv::AdsManager", [] { AdsManager::AwakeManager(); });
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "Zorv::ADS::SmallBannerLifecycle",
                              [] { ADS::SmallBannerLifecycle::StaticAwake(); });
}

}  // namespace Zorv::SceneManagement
