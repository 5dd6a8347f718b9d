/*
 * Wraps the transition service so that callers work with Scenes members, and tells registered
 * handlers about active-scene changes in the same terms. Switches convert the member to its name
 * and pass everything else on unchanged. For the notifications one static function is subscribed
 * to the engine's event while the handler list is in use, and listening_ records that subscription
 * so it is neither added nor removed twice.
 */
#include "app_services/scene_loader/scene_loader.hpp"

#include <algorithm>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/ads/base_banner_lifecycle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"

namespace Zorv {

namespace {

// Builds an equal delegate on every call, which lets Remove find the one that Add stored.
engine::Delegate<void(engine::Scene, engine::Scene)> ActiveSceneHandler() { return {&SceneLoader::SceneLoadedReady}; }

}  // namespace

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration) {
    return SceneLoaderBase::SwitchToScene(ToString(target_scene), fade_duration);
}

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration, int scene_load_mode) {
    return SceneLoaderBase::SwitchToScene(ToString(target_scene), fade_duration, scene_load_mode);
}

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, SceneManagement::TransitionMethod transition_type,
                                                float fade_duration, int scene_load_mode) {
    return SceneLoaderBase::SwitchToScene(ToString(target_scene), transition_type, fade_duration, scene_load_mode);
}
#pragma clang diagnostic pop

Scenes SceneLoader::GetCurrentScene() { return SceneFromName(GetCurrentSceneName()); }

SceneLoader::Handler SceneLoader::SimulateTransition(std::function<void()> on_screen_obscured, bool show_ads,
                                                     float override_duration) {
    // Left empty when no ad is wanted, so the service receives a callback without a target instead
    // of one that does nothing.
    std::function<void()> showAds;
    if (show_ads) showAds = [] { AdsManager::ShowInterstitial(); };
    return SceneLoaderBase::SimulateTransition(std::move(on_screen_obscured), std::move(showAds), override_duration);
}

void SceneLoader::OverrideBannerSettings(std::optional<bool> visible, ADS::AdPosition pos) {
    if (const auto& lifecycle = AdsManager::smallBannerLifecycle()) lifecycle->OverrideSettings(visible, pos);
}

void SceneLoader::AddOnSceneLoaded(const OnSceneLoadedDelegate& handler) {
    // An empty delegate is dropped here, before it could start the listening or reach the list.
    if (!handler) return;
    if (onSceneLoaded.empty() && !listening_) {
        engine::SceneManager::activeSceneChanged().Add(ActiveSceneHandler());
        listening_ = true;
    }
    onSceneLoaded.push_back(handler);
}

void SceneLoader::RemoveOnSceneLoaded(const OnSceneLoadedDelegate& handler) {
    // The search runs from the back, so the latest of several equal handlers goes first: removing
    // A from A, B, A leaves A, B.
    auto found = std::find(onSceneLoaded.rbegin(), onSceneLoaded.rend(), handler);
    // A reverse iterator's base() points one element past the one it refers to, so it is advanced
    // once before the conversion to make erase hit the found handler.
    if (found != onSceneLoaded.rend()) onSceneLoaded.erase(std::next(found).base());
    if (onSceneLoaded.empty() && listening_) {
        engine::SceneManager::activeSceneChanged().Remove(ActiveSceneHandler());
        listening_ = false;
    }
}

void SceneLoader::SceneLoadedReady(engine::Scene previous, engine::Scene next) {
    if (onSceneLoaded.empty()) return;
    // An invalid scene has no name to read; the empty text stands in for it and converts to None.
    const Scenes from = SceneFromName(previous.IsValid() ? previous.name() : std::string());
    const Scenes to = SceneFromName(next.IsValid() ? next.name() : std::string());
    // A copy: a handler may remove itself (or others) while being told.
    const std::vector<OnSceneLoadedDelegate> handlers = onSceneLoaded;
    for (const OnSceneLoadedDelegate& handler : handlers) {
        // Checked right before each call, because an earlier handler may have destroyed a later
        // one's target. A handler removed during this round is still called from the copy if its
        // target lives, and one added now waits for the next change.
        if (handler.TargetAlive()) handler(from, to);
    }
}

void SceneLoader::ResetForTests() {
    // The engine's event outlives the list, so the subscription is taken back as well as the
    // handlers.
    if (listening_) engine::SceneManager::activeSceneChanged().Remove(ActiveSceneHandler());
    listening_ = false;
    onSceneLoaded.clear();
}

}  // namespace Zorv
