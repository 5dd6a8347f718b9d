/*
 * Runs a transition that darkens the screen, may show an ad and lightens again without loading a
 * scene. PrepareTransition starts the fade, whose callback ScreenGotObscured either continues at
 * once or asks for the ad and waits for its visibility report. Both ways lead to the base's
 * ContinueLoad, which runs LoadRoutine: queued resources, the wait for permission, Complete, then
 * the callback.
 */
#include "framework/scenes/simulation_transition_handler.hpp"

#include <exception>
#include <utility>

#include "engine/routine/waits.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/base/utils.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::SceneManagement {

void CallScreenChanged(const std::function<void()>& screen_changed) {
    SceneLoaderBase::LogMessage("Simulation call Screen Changed event");
    if (!screen_changed) return;
    try {
        // Exceptions derived from std::exception end here, so a failing callback does not unwind
        // into the load routine that called it.
        screen_changed();
    } catch (const std::exception& e) {
        Utils::LogException(e, SceneLoaderBase::logTag() + "On Screen Changed");
    }
}

SimulationTransitionHandler::SimulationTransitionHandler(std::function<void()> screen_changed_,
                                                         std::function<void()> show_ads_,
                                                         float override_duration)
    : TransitionHandler(SceneLoaderBase::transition_simulation, override_duration),
      show_ads(std::move(show_ads_)),
      screen_changed(std::move(screen_changed_)) {
    // These replace the base's defaults; fluent calls made before the start on the next frame can
    // still change them.
    visible_loading_ui = false;
    handle_loadables = true;
    fade_color = engine::Color(0.f, 0.f, 0.f, 1.f);
}

void SimulationTransitionHandler::PrepareTransition() {
    SceneLoaderBase::LogMessage("Prepare simulation transition without change scene");
    auto self = std::static_pointer_cast<SimulationTransitionHandler>(shared_from_this());
    ServiceFade::FadeScreen(
        1.f, fade_in_duration, [self] { self->ScreenGotObscured(); }, fade_color);
}

void SimulationTransitionHandler::ScreenGotObscured() {
    // An interrupted fade also calls its callback, so this can run after Complete and must then do
    // nothing.
    if (completed()) return;
    ScreenObscured();
    if (!show_ads || ADS::Core::AdsInterop::isFullscreenAdVisible()) {
        ContinueLoad();
        return;
    }
    // Listen before asking for the ad, then look again: an ad that closes or fails within the
    // call has already reported itself.
    SubscribeAdWait();
    try {
        show_ads();
    } catch (const std::exception& e) {
        Utils::LogException(e, SceneLoaderBase::logTag() + "show ads");
    }
    // Covers a show_ads that threw or opened no ad, where no later report would come. If the ad
    // already reported its closing, the load has started and ContinueLoad ignores this second
    // call.
    if (!ADS::Core::AdsInterop::isFullscreenAdVisible()) ContinueLoadAfterAdsOfferDone(false);
}

engine::Routine SimulationTransitionHandler::LoadAction() {
    return LoadRoutine(std::static_pointer_cast<SimulationTransitionHandler>(shared_from_this()));
}

engine::Routine SimulationTransitionHandler::LoadRoutine(std::shared_ptr<SimulationTransitionHandler> self) {
    if (self->handle_loadables && SceneLoaderBase::IsResourcesAreWaiting()) {
        if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
        co_yield SceneLoaderBase::LoadResourcesAction();
    }
    // While allow_done_transition is false the screen stays dark here. The coroutine frame owns
    // self, so the raw pointer stays valid during the wait.
    co_yield engine::WaitUntil{[raw = self.get()] { return raw->allow_done_transition; }};
    self->Complete();
    CallScreenChanged(self->screen_changed);
}

}  // namespace Zorv::SceneManagement
