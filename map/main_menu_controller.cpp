/*
 * Drives the menu rocket's animation track and the scene change that follows its departure. The
 * start queues arrival and idle, and a repeating call breaks in with the blink. PlayClick ends the
 * blinking, queues the departure and subscribes to completions, and the handler then switches the
 * scene. `inTransition` is not reset here, so further clicks do nothing.
 */
#include "map/main_menu_controller.hpp"

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/zorv_settings.hpp"
#include "map/map_progress_controller.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/menu_rocket.hpp"

namespace Core {

void MainMenuController::OnCreate() { CheckHiddenInformation(); }

void MainMenuController::CheckHiddenInformation() {
    if (!Zorv::ZorvSettings::isUnlockedProgress) return;
    GameMap::MapTicketController::AddTicket(kDeveloperTickets);
    for (Zorv::Scenes scene : kDeveloperGrant) {
        engine::Prefs::SetInt(MapProgressController::SceneKey(scene), kDeveloperStars);
    }
}

void MainMenuController::OnBegin() {
    Zorv::Audio::AudioControllerBase::PlayMusic(kMusic, kMusicVolume, true);
    if (playAnimations) {
        playAnimations->SetAnimation(0, kRocketArrives, true);
        playAnimations->AddAnimation(0, kRocketIdle, true, 0.f);
    }
    InvokeRepeating("BlickRocket", kFirstBlink, kBlinkEvery, [this] { BlickRocket(); });
}

void MainMenuController::BlickRocket() {
    if (!playAnimations) return;
    playAnimations->SetAnimation(0, kRocketBlink, false);
    playAnimations->AddAnimation(0, kRocketIdle, true, 0.f);
}

void MainMenuController::PlayClick() {
    if (inTransition) return;
    inTransition = true;
    // A blink during the departure would replace it on track 0, and the completion that switches
    // the scene would not come.
    CancelInvoke("BlickRocket");
    if (!playAnimations) return;
    playAnimations->SetAnimation(0, kRocketTap, false);
    playAnimations->AddAnimation(0, flayAwayAnimName, false, 0.f);
    playAnimations->onComplete += CompleteHandler();
}

void MainMenuController::AnimationState_Complete(const engine::TrackEntry& entry) {
    // The tap animation completes on the same event before the departure does, so the entry is
    // told apart by its name.
    if (entry.animationName != flayAwayAnimName) return;
    Zorv::SceneLoader::SwitchToScene(Zorv::Scenes::GameMap, -1.f);
    if (playAnimations) playAnimations->onComplete -= CompleteHandler();
}

engine::SkeletonAnimation::Handler MainMenuController::CompleteHandler() {
    return engine::SkeletonAnimation::Handler(this, &MainMenuController::AnimationState_Complete);
}

}  // namespace Core
