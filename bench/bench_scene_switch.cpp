// A scene switch through the transition service with the fades at 0 s, with every system the game
// puts into a frame (the renderer, the immediate-GUI pass, the ads' overlay) and every offer of the
// game registered (screen sleep, interstitial), the ad service up and the game's banner lifecycle
// hiding and placing the banner on each switch: from the switch call to the new scene's first
// frame, for an empty scene and for the placeholder menu. Interstitials are switched off, so the
// interstitial offer is asked and skips, as between two scenes where no ad is loaded. Besides the
// time per switch it reports, per switch, the frames' drawing (`draw_ms`, the renderer's slot) and
// the rest, the switch work itself (`switch_ms`: unloading, building, activating, the transition).
// Goal: under 2 ms of switch work for the empty scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/frame_systems.hpp"
#include "app_services/ads/ads_manager.hpp"
#include "app_services/ads/interstitial_ads_offer.hpp"
#include "app_services/ads/small_banner_lifecycle.hpp"
#include "app_services/scene_loader/game_scene_registration.hpp"
#include "demos/placeholder_menu.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using Zorv::SceneManagement::SceneLoaderBase;
using Clock = std::chrono::steady_clock;

// Time spent in the renderer's slot of the frame, bracketed by two systems around it.
struct DrawStopwatch {
    explicit DrawStopwatch(engine::World& world) {
        // The renderer draws at order 0 of the render slot.
        world.AddSystem(engine::FramePhase::Render, [this] { start = Clock::now(); }, -1);
        world.AddSystem(engine::FramePhase::Render, [this] { total += Clock::now() - start; }, 1);
    }
    Clock::time_point start;
    Clock::duration total{};
};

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
    app::InstallFrameSystemsNow();
    DrawStopwatch draw(h.world());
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
    draw.total = {};
    const auto start = Clock::now();
    for (auto _ : state) {
        int took = SwitchAndWait(h, toSecond ? second : first);
        if (took < 0) {
            state.SkipWithError("a switch never arrived");
            return;
        }
        frames += took;
        toSecond = !toSecond;
    }
    const double switches = static_cast<double>(state.iterations());
    const double allMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double drawMs = std::chrono::duration<double, std::milli>(draw.total).count();
    Zorv::AdsManager::ResetForTests();
    state.counters["frames_per_switch"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["draw_ms"] = drawMs / switches;
    state.counters["switch_ms"] = (allMs - drawMs) / switches;
}

void BM_SwitchToEmptyScene(benchmark::State& state) { RunSwitches(state, "EmptyA", "EmptyB"); }
BENCHMARK(BM_SwitchToEmptyScene)->Unit(benchmark::kMillisecond);

void BM_SwitchToPlaceholderMenu(benchmark::State& state) { RunSwitches(state, Zorv::SceneManagement::kPlaceholderMenuScene, Zorv::SceneManagement::kPlaceholderSecondScene); }
BENCHMARK(BM_SwitchToPlaceholderMenu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
