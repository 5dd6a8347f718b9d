#pragma once
// Zorv::RegisterStartup: registers the framework's own start-up initialisers with engine::Startup.
// app/main.cpp (and tests that need the start-up sequence) call it once, before the start-up runs,
// then Zorv::SceneManagement::RegisterSceneStartup(), Zorv::RegisterGameStartup(),
// Zorv::AnalyticsLog::RegisterAnalyticsSinksStartup() and Zorv::SceneManagement::RegisterAdsStartup(),
// so the order of each phase is pinned here:
// before the zero scene:
//   1. "Zorv::AnalyticsLog::AnalyticsRuntimeSink::Subscrbe"  events to the runtime's analytics
// after the zero scene:
//   1. "Zorv::SceneManagement::SceneLoaderBase"   the first scene switch, started at frame end
//   2. "Zorv::PauseManager"                        listens to the application pause
//   3. "Zorv::Localization::InitLocalization"      clips, the language, its text queued for (1)
//   4. "Zorv::TweenDefaultsInit"                   tween defaults; tweens pause with the game
//   5. "Zorv::AnalyticsLog::AnalyticsServiceSink::Subscribe"  events to the analytics service;
//                                                  runs whatever the start-up switch says
//   6. "Zorv::AdsManager"                          the ad service, 5 s of game time later
//   7. "Zorv::ADS::SmallBannerLifecycle"           the game's banner rules replace the default
// The project settings load on their first access, and Zorv::AwakeStatic follows them from then
// on, so an obeying initialiser that asks before anything read the settings (the runtime sink)
// runs whatever they say (in the app the scene loader reads them first, and the later ones obey).
// tests/app_services/analytics pins where the two sinks attach.
namespace Zorv {

void RegisterStartup();

}  // namespace Zorv
