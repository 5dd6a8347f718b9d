/*
 * Darkens the screen, asks the offers, and either finishes in place or lays an offer's scene over
 * the current one until that offer completes. ScreenGotObscured chooses the path from the offers'
 * reply. On the offer path LoadOfferScene reveals the scene and ends without completing the
 * handler; CompleteOffer later darkens again and calls ContinueLoad, which runs LoadRoutine to
 * clean up and finish. A target_scene that differs from transition_name tells LoadRoutine that an
 * offer redirected the transition.
 */
#include "framework/scenes/simulation_transition_offers_handler.hpp"

#include <utility>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/routine/waits.hpp"
#include "framework/analytics/analytics_manager.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/simulation_transition_handler.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv::SceneManagement {

// The base is initialised first and gets a copy of the name as its target_scene; moving the string
// into the member must come after that, or the base would start with a moved-from name.
SimulationTransitionOffersHandler::SimulationTransitionOffersHandler(std::string transition_name_,
                                                                     std::function<void()> screen_changed_,
                                                                     float override_duration)
    : TransitionHandler(transition_name_, override_duration),
      screen_changed(std::move(screen_changed_)),
      transition_name(std::move(transition_name_)) {
    visible_loading_ui = false;
    handle_loadables = true;
    fade_color = engine::Color(0.f, 0.f, 0.f, 1.f);
}

void SimulationTransitionOffersHandler::PrepareTransition() {
    SceneLoaderBase::LogMessage("Prepare simulation transition without change scene");
    auto self = std::static_pointer_cast<SimulationTransitionOffersHandler>(shared_from_this());
    ServiceFade::FadeScreen(
        1.f, fade_in_duration, [self] { self->ScreenGotObscured(); }, fade_color);
}

void SimulationTransitionOffersHandler::ScreenGotObscured() {
    if (completed()) return;
    ScreenObscured();
    // Calls the service directly, because the base's CheckAllOffers answers ShownNoAds with
    // ContinueLoad, which here would finish the transition instead of loading the offer's scene.
    OfferReply reply =
        SceneLoaderBase::CheckAllOffers(transition_name, SceneLoaderBase::transition_simulation);
    switch (reply) {
        case OfferReply::ShownNoAds:
            // Holding the handle in loadAction lets Stop halt this load, and makes ContinueLoad
            // ignore calls while it runs.
            loadAction = RoutineHandler::Start(
                LoadOfferScene(
                    std::static_pointer_cast<SimulationTransitionOffersHandler>(shared_from_this())),
                false);
            break;
        case OfferReply::ShowWithAds:
            WaitForAdClosed();
            break;
        case OfferReply::Skipped:
            ContinueLoad();
            break;
    }
}

engine::Routine SimulationTransitionOffersHandler::LoadOfferScene(
    std::shared_ptr<SimulationTransitionOffersHandler> self) {
    if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::LogMessage("Load Offer scene: " + self->target_scene);
    engine::AsyncOperationPtr load;
    if (engine::SceneManager::IsInBuild(self->target_scene)) {
        load = engine::SceneManager::LoadSceneAsync(self->target_scene, engine::LoadSceneMode::Additive);
    }
    if (!load) {
        // Without a load operation the normal finish runs nested here: LoadRoutine finds no loaded
        // offer scene, puts the name back and completes the transition.
        co_yield self->LoadAction();
        co_return;
    }
    while (!load->isDone()) co_yield nullptr;
    if (self->completed()) co_return;
    engine::Scene offerScene = engine::SceneManager::GetSceneByName(self->target_scene);
    // Two listeners would both hear the game: the offer's one goes quiet while it lies on top.
    for (engine::GameObject* root : offerScene.GetRootGameObjects()) {
        if (auto* listener = root ? root->GetComponent<engine::AudioListener>() : nullptr) {
            listener->SetEnabled(false);
            break;
        }
    }
    engine::SceneManager::SetActiveScene(offerScene);
    ServiceFade::HideLoadingUI();
    // ContinueLoad refuses to start while loadAction is set, so without this reset CompleteOffer
    // could never bring the transition to its end.
    self->loadAction.reset();
    // There is no callback and no Complete here: the handler stays in progress behind the visible
    // offer until CompleteOffer is called.
    ServiceFade::FadeScreen(0.f, self->fade_out_duration, nullptr, self->fade_color);
}

void SimulationTransitionOffersHandler::CompleteOffer(ISceneOffer& sceneOffer) {
    (void)sceneOffer;
    if (completed()) return;
    SceneLoaderBase::LogMessage("Complete offer");
    auto self = std::static_pointer_cast<SimulationTransitionOffersHandler>(shared_from_this());
    // The screen is dark before ContinueLoad runs, so the unloading of the offer's scene is not
    // seen. If the handler is completed during this fade, ContinueLoad returns at once.
    ServiceFade::FadeScreen(
        1.f, fade_in_duration, [self] { self->ContinueLoad(); }, fade_color);
}

engine::Routine SimulationTransitionOffersHandler::LoadAction() {
    return LoadRoutine(std::static_pointer_cast<SimulationTransitionOffersHandler>(shared_from_this()));
}

engine::Routine SimulationTransitionOffersHandler::LoadRoutine(
    std::shared_ptr<SimulationTransitionOffersHandler> self) {
    // With transition_name "Shop" and an offer scene "RateMeScene", target_scene is "RateMeScene",
    // so that scene is unloaded and the name goes back to "Shop". Without a redirect both names
    // are equal and the block is skipped.
    if (self->target_scene != self->transition_name) {
        engine::AsyncOperationPtr unload;
        if (engine::SceneManager::GetSceneByName(self->target_scene).isLoaded()) {
            unload = engine::SceneManager::UnloadSceneAsync(self->target_scene);
        }
        while (unload && !unload->isDone()) co_yield nullptr;
        self->target_scene = self->transition_name;
    }
    if (self->handle_loadables && SceneLoaderBase::IsResourcesAreWaiting()) {
        if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
        co_yield SceneLoaderBase::LoadResourcesAction();
    }
    co_yield engine::WaitUntil{[raw = self.get()] { return raw->allow_done_transition; }};
    AnalyticsManager::Log(AnalyticsEvents::LogScreen, self->transition_name);
    self->Complete();
    CallScreenChanged(self->screen_changed);
}

}  // namespace Zorv::SceneManagement
