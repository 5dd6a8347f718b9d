#pragma once
// Zorv::SceneManagement::SceneLoaderBase: the scene transition service. Every scene change of the
// app passes through it; it accepts one transition at a time and hands it to a transition object
// (transition_handler.hpp) that darkens the screen, raises the screen-obscured event, asks the
// scene offers, waits for the queued loadables, loads the target with progress 0..1 and fades back.
//
//   auto t = SceneLoaderBase::SwitchToScene("MainMenu", -1.f);   // -1: the settings' duration
//   if (t) t->FadeColor(engine::Color::white());                  // same frame: before it starts
//   SceneLoaderBase::AddLoadProgressListener(listener);          // 0..1 while loading
//
// A request while a transition runs is refused with an error and returns the running transition;
// "None" and "" start nothing. The service is idle again when the fade back starts. A target
// missing from the build loads the settings' first scene; when that is missing too the
// no-connection panel shows and the screen stays dark for the rest of the run.
// RegisterSceneStartup() adds StaticAwake to the after-zero-scene start-up: in "InitScene" it
// clears the screen to black and, at the end of that frame, switches to the first scene.
// Durations in seconds. All state is static, survives scene loads, main thread only.
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/routine/enumerator.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/scenes/loadable.hpp"
#include "framework/scenes/scene_offer.hpp"

namespace Zorv::SceneManagement {

class TransitionHandler;

enum class TransitionMethod { Default = 0, Tween = 1, None = 2 };

// The factory of one offer class that takes part in every run (a class "marked" to be created when
// the offer list is first needed). Registered in a static table; see RegisterSceneOffer.
using SceneOfferFactory = std::shared_ptr<ISceneOffer> (*)();

class SceneLoaderBase {
public:
    static constexpr const char* zero_scene = "InitScene";
    static constexpr const char* none_scene = "None";
    static constexpr const char* transition_simulation = "Simulation-Scene";
    static constexpr const char* kBusyError =
        "There is still a transition to the scene, so the next transition is impossible!";

    using Handler = std::shared_ptr<TransitionHandler>;
    using ProgressListener = engine::Delegate<void(float)>;

    // --- starting a transition (each returns the transition in progress after the call) ---
    static Handler SwitchToScene(const std::string& target_scene, float fade_duration = -1.f);
    [[deprecated(
        "Use SwiftToScene(target_scene, fade_duration) instead. LoadSceneMode no longer "
        "supported.")]] static Handler
    SwitchToScene(const std::string& target_scene, float fade_duration, int scene_load_mode);
    [[deprecated(
        "Use SwiftToScene(target_scene, fade_duration) instead. TransitionMethod is deprecated use Fade "
        "Duration instead.")]] static Handler
    SwitchToScene(const std::string& target_scene, TransitionMethod transition_type, float fade_duration,
                  int scene_load_mode);
    static Handler SwitchViaEmpty(const std::string& target_scene);
    // No scene change: darkens, optionally shows an interstitial through show_ads, waits for
    // loadables, fades back and calls on_screen_obscured.
    static Handler SimulateTransition(std::function<void()> on_screen_obscured,
                                      std::function<void()> show_ads, float override_duration = -1.f);
    // No scene change, but the offers are asked as if `name` were being left.
    static Handler SimulateTransition(const std::string& name, std::function<void()> on_screen_obscured,
                                      float override_duration = -1.f);
    static Handler ApplyTransition(Handler handler);

    // --- queries ---
    static bool IsLoadingLevel() { return static_cast<bool>(transition_handler); }
    static Handler GetTransitionHandler() { return transition_handler; }
    static std::string GetCurrentSceneName();
    [[deprecated("Renamed to GetCurrentSceneName()")]] static std::string GetStringCurrentScene() {
        return GetCurrentSceneName();
    }
    static bool IsSceneActive(const std::string& scene_name);
    [[deprecated("Deprecated. Use IsSceneActive instead")]] static bool IsSceneLoaded(const std::string&) {
        return false;
    }
    static std::string GetTargetSceneName();
    static void SetTargetScene(const std::string& scene);
    // Empty optional: no suspended scene.
    static std::optional<std::string> GetSuspendedSceneName() { return suspended_scene; }
    static std::string GetPreviousSceneName() { return previous_scene; }
    static std::string first_scene();
    static float transition_duration();

    // --- events ---
    static void AddScreenObscured(const SafeEvent<void()>::Handler& handler) { screenObscured += handler; }
    static void RemoveScreenObscured(const SafeEvent<void()>::Handler& handler) { screenObscured -= handler; }
    static void AddLoadProgressListener(const ProgressListener& listener);
    static void RemoveLoadProgressListener(const ProgressListener& listener);

    // --- offers ---
    static void AddOffer(const std::shared_ptr<ISceneOffer>& offer);
    static void RemoveOffer(const std::shared_ptr<ISceneOffer>& offer);
    static void RemoveOffer(const ISceneOffer* offer);
    template <class T>
    static std::shared_ptr<T> FindOffer() {
        if (!offers_list) InitializeSceneOffers();
        for (const auto& offer : *offers_list) {
            if (auto found = std::dynamic_pointer_cast<T>(offer)) return found;
        }
        return nullptr;
    }
    template <class T>
    static void RemoveOffers() {
        if (!offers_list) return;
        for (int i = static_cast<int>(offers_list->size()) - 1; i >= 0; --i) {
            auto& offer = (*offers_list)[static_cast<std::size_t>(i)];
            if (!std::dynamic_pointer_cast<T>(offer)) continue;
            LogMessage("Remove Scene Offer: " + OfferLabel(*offer));
            offers_list->erase(offers_list->begin() + i);
        }
    }
    // The offers in ascending priority, or null before the list is built.
    static const std::vector<std::shared_ptr<ISceneOffer>>* offers() {
        return offers_list ? &*offers_list : nullptr;
    }
    static void InitializeSceneOffers();
    // By value: an offer that redirects rewrites the running transition's target while being asked.
    static OfferReply CheckAllOffers(std::string current_scene, std::string target_scene);
    static bool TrySetPreviousSceneName(const std::string& scene);
    // The static table of offer classes created once per run when the list is first needed.
    static void RegisterSceneOffer(std::string fullName, SceneOfferFactory factory);
    // A new offer of the registered class whose full name is `fullName` or ends in "." + it
    // (developer tools inspect offers this way); null when no such class is registered.
    static std::shared_ptr<ISceneOffer> CreateSceneOffer(const std::string& fullName);
    // Forgets a registered offer class (tests that register their own).
    static void UnregisterSceneOffer(const std::string& fullName);

    // --- loadables ---
    static void AddLoadable(const std::shared_ptr<ILoadable>& loadable);
    static void RemoveLoadable(const std::shared_ptr<ILoadable>& loadable);
    static void RemoveLoadable(const std::string& identifier);
    template <class T>
    static std::shared_ptr<T> FindLoadable() {
        for (const auto& loadable : loaddable_list) {
            if (auto found = std::dynamic_pointer_cast<T>(loadable)) return found;
        }
        return nullptr;
    }
    static bool IsResourcesAreWaiting();
    // The runner of the queue (load_resources.hpp), or null when nothing waits.
    static std::shared_ptr<engine::IEnumerator> LoadResourcesAction();
    static std::list<std::shared_ptr<ILoadable>>& loadables() { return loaddable_list; }

    // --- used by the transitions and offers ---
    static void ScreenObscured();
    static void ChangeLoadProgress(float percent);
    // Makes the service idle when `completing` is the transition in progress; a transition that
    // is no longer the current one (stopped, then replaced) leaves the newer one alone.
    static void CompleteTransition(const TransitionHandler* completing);
    static void LogMessage(const std::string& msg, bool error = false);
    static std::string logTag();
    static std::string OfferLabel(ISceneOffer& offer);
    static void StaticAwake();
    static void SwithToFirstScene();

    // Forgets every transition, offer, loadable and listener (tests, and a fresh World).
    static void ResetForTests();

private:
    static inline std::list<std::shared_ptr<ILoadable>> loaddable_list;
    static inline std::optional<std::vector<std::shared_ptr<ISceneOffer>>> offers_list;
    static inline SafeEvent<void()> screenObscured;
    static inline std::vector<ProgressListener> OnLoadProgressChange;
    static inline std::optional<std::string> suspended_scene;
    static inline std::string previous_scene = "None";
    static inline Handler transition_handler;
    static void SortOffers();
};

// Adds StaticAwake to engine::Startup's after-zero-scene phase. Call once, after
// Zorv::RegisterStartup().
void RegisterSceneStartup();

}  // namespace Zorv::SceneManagement
