#pragma once
// Registers the game's scene offers (the interstitial offer and the screen-sleep offer, created
// once by the transition service when it first needs its offer list) and the ad start-up
// initialisers (AdsManager::AwakeManager, then SmallBannerLifecycle::StaticAwake, after the zero
// scene). app/registration.cpp calls both once, after the framework's registrations.
namespace Zorv::SceneManagement {

void RegisterGameSceneOffers();
void RegisterAdsStartup();

}  // namespace Zorv::SceneManagement
