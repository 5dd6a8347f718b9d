// A scene switch through the transition service with the fades at 0 s: from the switch call to the
// new scene's first frame, for an empty scene and for the placeholder menu, with every offer of the
// game registered (screen sleep, interstitial), the ad service up and the game's banner lifecycle
// hiding and placing the banner on each switch. Interstitials are switched off, so the interstitial
// offer is asked and skips, as between two scenes where no ad is loaded.
// Goal: under 2 ms of CPU for the empty scene.
#include <benchmark/benchmark.h>

#include <string>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/ads/interstitial_ads_offer.hpp"
#include "app_services/ads/small_banner_lifecycle.hpp"
#include "app_services/scene_loader/game_scene_registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "demos/placeholder_menu.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using Zorv::SceneManagement::SceneLoaderBase;

// Switches to `target` and steps frames until it is the running scene and has had one frame;
// returns the frames that took, or -1 when it never arrived.
int SwitchAndWait(engine::testing::Harness& h, const std::string& target) {
    SceneLoaderBase::SwitchToScene(target, 0.f);
    for (int frames = 1; frames <= 600; ++frames) {
        h.Step();
        if (engine::SceneManager::GetActiveScene().name() == target && !SceneLoaderBase::IsLoadingLevel()) {
            h.Step();
            return frames + 1;
        }
    }
    return -1;
}

void RunSwitches(benchmark::State& state, const char* first, const char* second) {
    SceneLoaderBase::ResetForTests();
    Zorv::ADS::Core::AdsInterop::ResetForTests();
    Zorv::AdsManager::ResetForTests();
    engine::AdNetwork::SetCurrent(nullptr);
    Zorv::SceneManagement::RegisterGameSceneOffers();
    engine::SceneManager::RegisterScene("Bench", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("EmptyA", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("EmptyB", [](engine::Scene) {});
    Zorv::SceneManagement::RegisterPlaceholderScenes();
    engine::testing::Harness h;
    h.Start("Bench");
    using Zorv::ADS::AdTypeFlags;
    Zorv::ADS::Core::AdsInterop::SetEnabledAds(AdTypeFlags::Small | AdTypeFlags::Rewarded);
    Zorv::AdsManager::CreateManager();
    Zorv::ADS::SmallBannerLifecycle::StaticAwake();
    if (!Zorv::AdsManager::current() || !Zorv::SceneManagement::SceneLoaderBase::FindOffer<
                                            Zorv::SceneManagement::InterstitialAdsOffer>()) {
        state.SkipWithError("the game's ads did not come up");
        return;
    }
    if (SwitchAndWait(h, first) < 0) {
        state.SkipWithError("the first switch never arrived");
        return;
    }
    bool toSecond = true;
    int frames = 0;
    for (auto _ : state) {
        int took = SwitchAndWait(h, toSecond ? second : first);
        if (took < 0) {
            state.SkipWithError("a switch never arrived");
            return;
        }
        frames += took;
        toSecond = !toSecond;
    }
    Zorv::AdsManager::ResetForTests();
    state.counters["frames_per_switch"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_SwitchToEmptyScene(benchmark::State& state) { RunSwitches(state, "EmptyA", "EmptyB"); }
BENCHMARK(BM_SwitchToEmptyScene)->Unit(benchmark::kMillisecond);

void BM_SwitchToPlaceholderMenu(benchmark::State& state) { RunSwitches(state, "MainMenu", "MenuSecond"); }
BENCHMARK(BM_SwitchToPlaceholderMenu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
