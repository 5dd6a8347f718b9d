/*
 * Carries the steps that all kinds of transition share, from acceptance to the closing fade.
 * IsValid accepts a handler and posts NextFrameInit, which calls the subclass's PrepareTransition;
 * once the screen is dark, the offers or an ad lead to ContinueLoad, which starts the subclass's
 * LoadAction, and that routine ends in Complete. Three pieces of state keep late or repeated calls
 * harmless: loadState guards the start, loadAction the load, and completed_ everything after the
 * end. The handler must be owned by a shared_ptr, since the posted start and the ad listener hold
 * weak references to it.
 */
#include "framework/scenes/transition_handler.hpp"

#include <utility>

#include "engine/core/scene_manager.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/transition_messages.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv::SceneManagement {

using ADS::Core::AdsInterop;

float TransitionHandler::ResolveDuration(float duration) {
    // Zero is kept and means no fade time: -1 gives the setting, 0 gives 0 and 0.2 gives 0.2.
    return duration < 0.f ? ZorvSettings::settings().transition_duration : duration;
}

// Members are initialised in the order of declaration, and fade_out_duration is declared before
// fade_in_duration, so copying the resolved value is well defined. Swapping the declarations would
// read an unset float.
TransitionHandler::TransitionHandler(std::string scene, float duration)
    : fade_out_duration(ResolveDuration(duration)),
      fade_in_duration(fade_out_duration),
      target_scene(std::move(scene)) {}

TransitionHandler::~TransitionHandler() {
    // The listener holds a weak reference and would do nothing after this, but its entry would
    // stay in the ad event.
    UnsubscribeAdWait();
}

TransitionHandler& TransitionHandler::FadeInDuration(float in_fade) {
    fade_in_duration = ResolveDuration(in_fade);
    return *this;
}

TransitionHandler& TransitionHandler::FadeOutDuration(float out_fade) {
    fade_out_duration = ResolveDuration(out_fade);
    return *this;
}

TransitionHandler& TransitionHandler::FadeColor(engine::Color color) {
    fade_color = color;
    return *this;
}

TransitionHandler& TransitionHandler::VisibleLoading(bool visible) {
    visible_loading_ui = visible;
    return *this;
}

TransitionHandler& TransitionHandler::HandleILoadable(bool handle_all_resources) {
    handle_loadables = handle_all_resources;
    return *this;
}

TransitionHandler& TransitionHandler::AllowScreenObscuredEvent(bool allow) {
    SceneLoaderBase::LogMessage("Set Wait of allowance to complete transition");
    allow_screen_obscured_event = allow;
    return *this;
}

TransitionHandler& TransitionHandler::AllowSceneActivation(bool allow) {
    SceneLoaderBase::LogMessage(std::string("Allow scene activation state changed to ") +
                                (allow ? "True" : "False"));
    // The base just stores the flag. Load routines poll it, and StartTargetLoad copies it into a
    // new load operation.
    allow_done_transition = allow;
    return *this;
}

void TransitionHandler::Stop() {
    // The local shared_ptr keeps the handler alive until Complete has returned.
    std::shared_ptr<TransitionHandler> running = SceneLoaderBase::GetTransitionHandler();
    if (!running) return;
    SceneLoaderBase::LogMessage("Stop transition action");
    running->UnsubscribeAdWait();
    // The routine is halted before Complete, so it cannot resume and carry on with a transition
    // that has ended.
    if (running->loadAction) RoutineHandler::Stop(*running->loadAction);
    running->FadeOutDuration(0.f);
    running->Complete();
}

bool TransitionHandler::IsValid() {
    if (target_scene.empty() || target_scene == SceneLoaderBase::none_scene) {
        SceneLoaderBase::LogMessage("Switch to Null scene is impossible!", true);
        return false;
    }
    if (loadAction || completed_) {
        SceneLoaderBase::LogMessage("The current transition is considered completed and cannot be reused.",
                                    true);
        return false;
    }
    // Despite its name the check also accepts the handler: a true result means that the start is
    // already posted.
    loadState = loadStateWaitOfPrepare;
    // A handler released before the next frame is simply not started.
    std::weak_ptr<TransitionHandler> weak = weak_from_this();
    NextFrameCall::Add([weak] {
        if (auto self = weak.lock()) self->NextFrameInit();
    });
    return true;
}

void TransitionHandler::NextFrameInit() {
    // Lets one start through. A second posted call finds loadStatePrepare, and a handler stopped
    // before its first frame has completed_ set.
    if (loadState != loadStateWaitOfPrepare || completed_) {
        SceneLoaderBase::LogMessage(
            "The call init the scene transition, was ignored since init already started.");
        return;
    }
    loadState = loadStatePrepare;
    PrepareTransition();
}

void TransitionHandler::ScreenObscured() {
    if (allow_screen_obscured_event) SceneLoaderBase::ScreenObscured();
}

OfferReply TransitionHandler::CheckAllOffers(const std::string& current_scene) {
    OfferReply reply = SceneLoaderBase::CheckAllOffers(current_scene, target_scene);
    if (reply == OfferReply::ShowWithAds) {
        WaitForAdClosed();
    } else {
        // Skipped and ShownNoAds both continue here, because a redirect shows up as a changed
        // target_scene: with "Map" replaced by "RateMeScene", the same load path opens the offer's
        // scene.
        ContinueLoad();
    }
    return reply;
}

void TransitionHandler::WaitForAdClosed() {
    SubscribeAdWait();
    if (!AdsInterop::isFullscreenAdVisible()) ContinueLoadAfterAdsOfferDone(false);
}

void TransitionHandler::SubscribeAdWait() {
    // The flag keeps a repeated call from adding a second listener, which a single removal would
    // not match.
    if (!adWaitSubscribed_) {
        std::weak_ptr<TransitionHandler> weak = weak_from_this();
        adWait_ = engine::Delegate<void(bool)>::Lambda([weak](bool visible) {
            if (auto self = weak.lock()) self->ContinueLoadAfterAdsOfferDone(visible);
        });
        AdsInterop::OnFullscreenAdVisibilityChanged() += adWait_;
        adWaitSubscribed_ = true;
    }
}

void TransitionHandler::UnsubscribeAdWait() {
    if (!adWaitSubscribed_) return;
    AdsInterop::OnFullscreenAdVisibilityChanged() -= adWait_;
    adWaitSubscribed_ = false;
}

void TransitionHandler::ContinueLoadAfterAdsOfferDone(bool adsVisible) {
    // A true report means that an ad is on screen, so the wait goes on; the first false one ends
    // it.
    if (adsVisible) return;
    UnsubscribeAdWait();
    SceneLoaderBase::LogMessage("Continue transition after all offers done");
    ContinueLoad();
}

void TransitionHandler::ContinueLoad() {
    if (completed_) return;
    if (loadAction) {
        SceneLoaderBase::LogMessage(
            "The call to continue loading the scene, after processing the Scene Offers, was ignored since "
            "the load "
            "already started.");
        return;
    }
    SceneLoaderBase::LogMessage("Start routine of Load scene resources");
    // Marked before the start: the routine's first step runs inside Start and may already complete.
    loadAction.emplace();
    engine::RoutineHandle handle = RoutineHandler::Start(LoadAction(), false);
    // Stop needs the real handle to halt the routine. The check is for a first step that cleared
    // the mark while Start was still running.
    if (loadAction) *loadAction = handle;
}

void TransitionHandler::Complete() {
    if (completed_) return;
    // Set first: the fade started below interrupts a fade still running for this handler, which
    // calls its callback at once, and that late step must do nothing.
    completed_ = true;
    UnsubscribeAdWait();
    if (visible_loading_ui) ServiceFade::HideLoadingUI();
    // Passing no callback makes this fade the last step: nothing of this handler runs when it
    // ends.
    ServiceFade::FadeScreen(0.f, fade_out_duration, nullptr, fade_color);
    SceneLoaderBase::CompleteTransition(this);
}

engine::AsyncOperationPtr TransitionHandler::StartTargetLoad() {
    SceneLoaderBase::LogMessage("Load target scene: " + target_scene);
    engine::AsyncOperationPtr operation;
    if (engine::SceneManager::IsInBuild(target_scene)) {
        operation = engine::SceneManager::LoadSceneAsync(target_scene, engine::LoadSceneMode::Single);
    }
    std::string first = ZorvSettings::settings().first_scene_name;
    if (!operation && target_scene != first) {
        // The fallback overwrites target_scene as well as loading the first scene, because the
        // main handler waits until the current scene bears that name. If "Map" is not in the build
        // and the first scene is "Start", it must wait for "Start".
        target_scene = first;
        if (engine::SceneManager::IsInBuild(target_scene)) {
            operation = engine::SceneManager::LoadSceneAsync(target_scene, engine::LoadSceneMode::Single);
        }
    }
    if (!operation) {
        // The setting is what to mend: say so, rather than leave the no-connection panel to blame the network.
        if (target_scene == first) {
            engine::Log::Error(first.empty() ? std::string("ProjectSettings: first_scene_name is empty; there is no first scene to open")
                                             : "ProjectSettings: first_scene_name \"" + first + "\" is not a scene of the build");
        }
        SceneLoaderBase::LogMessage("First scene " + target_scene + " are not found.", true);
        TransitionMessages::ShowNoConnection();
        return nullptr;
    }
    // Passes on a hold requested before the load began; later changes reach the operation through
    // TransitionHandlerMain's override.
    operation->allowSceneActivation = allow_done_transition;
    return operation;
}

}  // namespace Zorv::SceneManagement
