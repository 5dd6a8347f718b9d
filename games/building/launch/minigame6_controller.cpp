/*
 * Picks the opening from the saved flag and closes the game when the rocket reports its finish.
 * OnBegin fires exactly one of the two start events if it has listeners. The finish event leads to
 * a routine that sets the stars, waits, speaks the result and only then opens the panel.
 */
#include "games/building/launch/minigame6_controller.hpp"

#include <string>
#include <vector>

#include "app_services/audio/audio_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/routine/waits.hpp"
#include "games/building/launch/minigame6_save.hpp"
#include "games/building/launch/rocket_slider.hpp"
#include "games/building/launch/space_rocket.hpp"
#include "toolkit/phrases/game_controller.hpp"
#include "toolkit/tutorials/finger_manager.hpp"

namespace Minigame6 {

void Minigame6Controller::OnCreate() { FingerManager::Init(); }

void Minigame6Controller::OnActivate() {
    if (rocket) rocket->OnMinigameFinish += {this, &Minigame6Controller::EndMinigame};
}

void Minigame6Controller::OnTeardown() {
    if (rocket) rocket->OnMinigameFinish -= {this, &Minigame6Controller::EndMinigame};
}

void Minigame6Controller::OnBegin() {
    int start = GetSaveFlag();
    if (start != kStartWithLaunch && start != kStartWithStageDrop) {
        engine::Log::Warning("Minigame6Save holds " + std::to_string(start) + "; the game starts with the launch");
        start = kStartWithLaunch;
    }
    if (start == kStartWithStageDrop) {
        if (StartStageDrop) StartStageDrop.Invoke();
    } else {
        if (StartIntro) StartIntro.Invoke();
    }
}

void Minigame6Controller::EndMinigame() {
    // A repeated finish event must not set the stars, speak and open the panel a second time.
    if (ended_) return;
    ended_ = true;
    StartRoutine(EndMinigameCr(), "EndMinigameCr");
}

engine::Routine Minigame6Controller::EndMinigameCr() {
    // The panel assigned to this object comes first; the shared instance is the fallback.
    engine::Ref<LevelProgress> panel = levelProgress ? levelProgress : LevelProgress::instance;
    const int stars = slider ? slider->StarsAtTarget() : 1;
    if (panel) panel->SetStars(stars);
    // An inactive rocket earns a praise phrase, and the wait lasts as long as that sound, so the
    // result lines do not talk over it.
    if (rocket && !rocket->gameObject().activeInHierarchy()) {
        const float praise =
            Zorv::AudioController::PlaySound(GameController::GetRandomSuccsesPhrase(), Zorv::StreamGroup::VOICE, 1.f, false).TimeLeft();
        co_yield engine::WaitForSeconds{praise};
    } else {
        co_yield engine::WaitForSeconds{1.f};
    }
    static const char* const kResultLines[] = {"bm-60", "bm-61", "bm-62"};
    // Read back from the panel, so the spoken line follows the count it holds: 2 adds "bm-61",
    // while 0 or no panel leaves "bm-59" alone.
    const int recorded = panel ? panel->starsCount : 0;
    std::vector<std::string> lines = {"bm-59"};
    if (recorded >= 1 && recorded <= 3) lines.emplace_back(kResultLines[recorded - 1]);
    Zorv::AudioController::PlaySound(lines, Zorv::StreamGroup::VOICE, 0.f);
    co_yield nullptr;
    if (panel) {
        panel->ShowPanel();
    } else {
        engine::Log::Error("Minigame6Controller: the scene has no result panel");
    }
}

}  // namespace Minigame6
