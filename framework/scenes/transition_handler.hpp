#pragma once
// Zorv::SceneManagement::TransitionHandler: one scene transition as an object. The transition
// service (scene_loader_base.hpp) creates one per request and returns it; fluent calls made in the
// same frame configure it before it starts, because its start is posted to the next frame.
//
//   SceneLoaderBase::SwitchToScene("Map")->FadeInDuration(0.2f).AllowSceneActivation(false);
//   ...
//   handler->AllowSceneActivation(true);   // the held scene activates, the transition completes
//
// Life: created -> accepted (start posted) -> preparing (fade to dark) -> dark (obscured event,
// offers or ad) -> loading (load routine on the persistent host) -> complete (service idle, fade
// back running). A completed or stopped handler is spent: it ignores late fade callbacks and
// reports, and applying it again is refused. The kinds are TransitionHandlerMain,
// TransitionViaEmpty, SimulationTransitionHandler and SimulationTransitionOffersHandler.
// Durations in seconds (negative: the settings' transition_duration); colour components 0..1.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/delegate.hpp"
#include "engine/math/color.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/routine_handle.hpp"
#include "framework/scenes/scene_offer.hpp"

namespace Zorv::SceneManagement {

class TransitionHandler : public std::enable_shared_from_this<TransitionHandler> {
public:
    static constexpr std::uint8_t loadStateAwake = 0;
    static constexpr std::uint8_t loadStateWaitOfPrepare = 1;
    static constexpr std::uint8_t loadStatePrepare = 2;

    TransitionHandler(std::string scene, float duration);
    virtual ~TransitionHandler();
    TransitionHandler(const TransitionHandler&) = delete;
    TransitionHandler& operator=(const TransitionHandler&) = delete;

    // --- fluent settings ---
    TransitionHandler& FadeInDuration(float in_fade);
    TransitionHandler& FadeOutDuration(float out_fade);
    TransitionHandler& FadeColor(engine::Color color);
    TransitionHandler& VisibleLoading(bool visible);
    TransitionHandler& HandleILoadable(bool handle_all_resources);
    TransitionHandler& AllowScreenObscuredEvent(bool allow);
    virtual TransitionHandler& AllowSceneActivation(bool allow);
    TransitionHandler& AllowSceneActivation() { return AllowSceneActivation(true); }
    bool IsSceneActivationAllowed() const { return allow_done_transition; }

    // Stops the transition in progress at once: no load awaited, the overlay removed, idle.
    static void Stop();

    // The class name used in the service's log lines.
    virtual std::string ClassName() const = 0;

    // --- steps, used by the service and the offers ---
    bool IsValid();
    void NextFrameInit();
    void ScreenObscured();
    OfferReply CheckAllOffers(const std::string& current_scene);
    void ContinueLoadAfterAdsOfferDone(bool adsVisible);
    void ContinueLoad();
    virtual void PrepareTransition() = 0;
    virtual void CompleteOffer(ISceneOffer& sceneOffer) { (void)sceneOffer; }
    virtual engine::Routine LoadAction() = 0;
    virtual void Complete();
    // True once Complete (or Stop) ran: every later step of this handler does nothing.
    bool completed() const { return completed_; }
    bool waitingForAd() const { return adWaitSubscribed_; }

    float fade_out_duration;
    float fade_in_duration;
    bool visible_loading_ui = true;
    bool handle_loadables = true;
    bool allow_screen_obscured_event = true;
    engine::Color fade_color = engine::Color::clear();  // clear: the overlay's own colour
    std::string target_scene;
    std::uint8_t loadState = loadStateAwake;
    bool allow_done_transition = true;
    std::optional<engine::RoutineHandle> loadAction;

protected:
    // Subscribes the ad wait, then continues at once when the ad is already gone (an ad that
    // closed or failed inside the show call raised its event before anyone listened).
    void WaitForAdClosed();
    // Listens for the ad's visibility reports without looking at the current state.
    void SubscribeAdWait();
    void UnsubscribeAdWait();
    // Starts the single-scene load of target_scene, falling back to the first scene; null (after
    // the error and the no-connection panel) when neither is in the build.
    engine::AsyncOperationPtr StartTargetLoad();
    static float ResolveDuration(float duration);

private:
    engine::Delegate<void(bool)> adWait_;
    bool adWaitSubscribed_ = false;
    bool completed_ = false;
};

}  // namespace Zorv::SceneManagement
