#pragma once
// Zorv::SceneLoader: the game's scene switches by its scene list. Every switch of the game goes
// through it: it turns a Zorv::Scenes member into its name and hands it to the transition service
// (SceneLoaderBase), which it extends; the service's own rules hold (one transition at a time, the
// fade, the scene offers, the queued loadables).
//
//   Zorv::SceneLoader::SwitchToScene(Zorv::Scenes::GameMap, -1);   // -1: the settings' duration
//   if (Zorv::SceneLoader::GetCurrentScene() == Zorv::Scenes::Minigame6) ...
//   Zorv::SceneLoader::SimulateTransition([] { ResetLevel(); }, true, -1);   // dark, interstitial
//   Zorv::SceneLoader::AddOnSceneLoaded({this, &Map::HandleSceneLoaded});  // (Scenes from, Scenes to)
//
// A scene name that matches no member reads as None, silently. The OnSceneLoaded list listens to
// the runtime's active-scene change only while it holds a handler. Durations in seconds. Main thread.
// State: the OnSceneLoaded list (static, lives for the run).
#include <functional>
#include <optional>
#include <vector>

#include "app_services/ads/ad_position.hpp"
#include "app_services/scenes.hpp"
#include "engine/core/delegate.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace engine {
class Scene;
}

namespace Zorv {

class SceneLoader : public SceneManagement::SceneLoaderBase {
public:
    using OnSceneLoadedDelegate = engine::Delegate<void(Scenes from, Scenes to)>;
    using SceneLoaderBase::SimulateTransition;
    using SceneLoaderBase::SwitchToScene;

    static Handler SwitchToScene(Scenes target_scene, float fade_duration);
    [[deprecated("Use SwitchToScene(target_scene, fade_duration) instead. LoadSceneMode no longer supported.")]]
    static Handler SwitchToScene(Scenes target_scene, float fade_duration, int scene_load_mode);
    [[deprecated("Use SwitchToScene(target_scene, fade_duration) instead. TransitionMethod is deprecated use Fade "
                 "Duration instead.")]]
    static Handler SwitchToScene(Scenes target_scene, SceneManagement::TransitionMethod transition_type,
                                 float fade_duration, int scene_load_mode);
    static Scenes GetCurrentScene();
    // A transition without a scene change; with show_ads an interstitial shows while it is dark.
    static Handler SimulateTransition(std::function<void()> on_screen_obscured, bool show_ads,
                                      float override_duration);
    // Passed to the ad manager's small banner lifecycle, for its next refresh; nothing without one.
    static void OverrideBannerSettings(std::optional<bool> visible, ADS::AdPosition pos);

    // A handler is appended (twice added, twice called); removing takes out one equal handler.
    static void AddOnSceneLoaded(const OnSceneLoadedDelegate& handler);
    static void RemoveOnSceneLoaded(const OnSceneLoadedDelegate& handler);
    static bool IsListeningToSceneChanges() { return listening_; }

    static void SceneLoadedReady(engine::Scene previous, engine::Scene next);

    // Empties the OnSceneLoaded list and stops listening.
    static void ResetForTests();

private:
    static inline std::vector<OnSceneLoadedDelegate> onSceneLoaded;
    static inline bool listening_ = false;
};

}  // namespace Zorv
