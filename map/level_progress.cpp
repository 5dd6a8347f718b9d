/*
 * Records the stars of a finished level and then plays the result panel. SetStars has to run
 * before ShowPanel, which warns and returns while starsCount is 0. ShowPanel limits the count to
 * what the panel can hold, and ShowPanelRoutine runs the timed sequence and invokes onComplete at
 * its end.
 */
#include "map/level_progress.hpp"

#include <algorithm>
#include <cstddef>

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "map/map_progress_controller.hpp"
#include "map/map_ticket_controller.hpp"

void LevelProgress::OnCreate() { instance = this; }

void LevelProgress::SetStars(int stars) {
    // Zero or less is recorded as 1, so a call to this method always leaves a count that ShowPanel
    // accepts.
    const int recorded = std::clamp(stars, 1, MapProgressController::kMaxStars);
    if (recorded != stars) {
        engine::Log::Error("LevelProgress: SetStars(" + std::to_string(stars) + ") is outside 1-3; " +
                           std::to_string(recorded) + " recorded");
    }
    starsCount = recorded;
    MapProgressController::SetSceneCompleted(recorded);
    GameMap::MapTicketController::TryGiveTicketForLevel(Zorv::SceneLoader::GetCurrentScene());
    engine::Log::Info("<color=blue>Сохраняем звёзды </color>" + std::to_string(recorded));
}

void LevelProgress::ShowPanel() {
    if (starsCount == 0) {
        engine::Log::Warning("'StarsCount' is null. Call 'SetStars' method in the end of scene");
        return;
    }
    // One index serves both lists, so the shorter one sets the limit: 3 stars with 2 fireworks
    // leave room for 2. With no room at all the panel still opens and onComplete is still invoked.
    const int room = static_cast<int>(std::min(stars.size(), fireworks.size()));
    const int shown = std::min(starsCount, room);
    if (shown < starsCount) {
        engine::Log::Error("LevelProgress: the panel has room for " + std::to_string(room) + " stars; " +
                           std::to_string(shown) + " of " + std::to_string(starsCount) + " shown");
    }
    StartRoutine(ShowPanelRoutine(shown), "ShowPanelRoutine");
}

engine::Routine LevelProgress::ShowPanelRoutine(int shown) {
    for (const auto& hidden : objectToHide) {
        if (hidden) engine::Tweens::MoveY(*hidden, kHiddenHeight, 0.5f).SetEase(engine::Ease::InBack);
    }
    if (blocker) blocker->SetActive(true);
    if (auto* panel = dynamic_cast<engine::RectTransform*>(&transform())) {
        engine::Tweens::AnchorPos(*panel, {0.f, 0.f}, 1.f);
    }
    // Lets the 1 s slide finish before the first star. With 3 stars onComplete comes after 1 + 3 x
    // 0.5 + 3 = 5.5 s.
    co_yield engine::WaitForSeconds{1.f};
    for (int i = 0; i < shown; ++i) {
        co_yield engine::WaitForSeconds{0.5f};
        Zorv::Audio::AudioControllerBase::Play(kStarSound).Start();
        const auto index = static_cast<std::size_t>(i);
        // An empty slot is skipped, but its wait and sound still happen, so the timing stays the
        // same.
        if (stars[index]) {
            engine::Tweens::SizeDelta(*stars[index], {kStarSize, kStarSize}, 0.5f).SetEase(engine::Ease::OutElastic);
        }
        if (fireworks[index]) fireworks[index]->Play();
    }
    co_yield engine::WaitForSeconds{3.f};
    onComplete.Invoke();
}
