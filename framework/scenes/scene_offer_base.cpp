/*
 * Decides whether an offer may interrupt a transition and takes the app onward once the offer is
 * done. TryShow goes through the reasons to refuse, then calls OnShow, and a ShownNoAds reply
 * redirects the transition to the offer's scene. OnComplete stamps last_show_time, which the delay
 * check of the next TryShow reads, then hands over to the running transition or, with none
 * running, starts a switch to the suspended scene.
 */
#include "framework/scenes/scene_offer_base.hpp"

#include <algorithm>

#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "framework/base/utils.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/transition_handler.hpp"

namespace Zorv::SceneManagement {

bool SceneOfferBase::IsEmpty() {
    if (IsInvalidScenesList(ScenesList())) return true;
    return IsInvalidOfferScene(OfferScene());
}

bool SceneOfferBase::IsInvalidOfferScene(const std::string& scene_name) {
    if (scene_name.empty() || scene_name == SceneLoaderBase::none_scene) return true;
    return !SceneExistInBuild(scene_name);
}

bool SceneOfferBase::SceneExistInBuild(const std::string& scene_name) {
    if (engine::SceneManager::IsInBuild(scene_name)) return true;
#ifndef NDEBUG
    SceneLoaderBase::LogMessage(
        OfferName() + ": scene " + OfferScene() + " in build not found and offer logic is disabled.", true);
#endif
    return false;
}

bool SceneOfferBase::CanBeShown(const std::string& current_scene) {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        return false;
    // A null list and a list without current_scene both give false, so TryShow answers Skipped
    // before OnShow can open anything.
    SceneList scenes = ScenesList();
    return scenes && std::find(scenes->begin(), scenes->end(), current_scene) != scenes->end();
}

bool SceneOfferBase::IsDelayShowPassed(const std::string& current_scene) {
    // The comparison is strict: after a completion at 100 s with the default 65 s, the offer is
    // still held back at 165 s and free just after. Before the first completion last_show_time is
    // the lowest float, so an ordinary interval added to it stays far below zero and the check
    // passes.
    return engine::Time::time() > last_show_time + Interval(current_scene);
}

std::string SceneOfferBase::target_scene() {
    return SceneLoaderBase::GetTargetSceneName();
}

OfferReply SceneOfferBase::TryShow(const std::string& current_scene, const std::string& target_scene_name) {
    const std::string own = OfferScene();
    if (target_scene_name == own) {
        SceneLoaderBase::LogMessage("You can't call transition to " + own +
                                        "! You must configure offer handler in CustomSettings scripts.",
                                    true);
        return OfferReply::Skipped;
    }
    // With the flag at its default, a reload such as Map to Map brings up no offer.
    if (!allowOnSameScene && current_scene == target_scene_name) return OfferReply::Skipped;
    if (!IsDelayShowPassed(current_scene) || !CanBeShown(current_scene)) return OfferReply::Skipped;
    OfferReply reply = OnShow(current_scene);
    // Only an offer that shows its own scene takes the transition there: one that declined, or
    // one that put an ad up instead, must leave the requested target as it is.
    if (reply == OfferReply::ShownNoAds) SceneLoaderBase::SetTargetScene(own);
    return reply;
}

void SceneOfferBase::OnComplete() {
    // The delay counts from completion, not from opening, so time spent in the dialog does not use
    // it up.
    last_show_time = engine::Time::time();
    SceneOfferExtension::CompleteOffer(*this);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    OnClose();
#pragma GCC diagnostic pop
}

void SceneOfferExtension::CompleteOffer(ISceneOffer& offer) {
    if (auto running = SceneLoaderBase::GetTransitionHandler()) {
        running->CompleteOffer(offer);
        return;
    }
    std::string suspended = SceneLoaderBase::GetSuspendedSceneName().value_or(std::string());
    SceneLoaderBase::LogMessage("Complete Offer and continue load: " + suspended);
    // The negative duration selects the settings' transition_duration.
    SceneLoaderBase::SwitchToScene(suspended, -1.f);
}

}  // namespace Zorv::SceneManagement
