#include "map/point_on_map.hpp"

#include <algorithm>
#include <stdexcept>

#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "map/stored_values.hpp"
#include "engine/storage/prefs.hpp"
#include "map/map_progress_controller.hpp"

namespace GameMap {

std::string PointOnMap::PointKey(int levelId) { return "Map_" + std::to_string(levelId); }

void PointOnMap::UnlockLevel(int levelOrder) {
    if (levelOrder < 1 || levelOrder > maxLevelOrder) {
        throw std::out_of_range("Cant unlock level " + std::to_string(levelOrder));
    }
    const std::string key = PointKey(levelOrder);
    if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 0);
}

void PointOnMap::SetLevelDone(int levelOrder, int starsAmount) {
    if (levelOrder < 1 || levelOrder > maxLevelOrder) return;
    if (starsAmount < 1 || starsAmount > MapProgressController::kMaxStars) {
        throw std::out_of_range("Stars can be only 1-3");
    }
    if (levelOrder != maxLevelOrder) UnlockLevel(levelOrder + 1);
    const std::string key = PointKey(levelOrder);
    if (MapProgressController::ReadStars(key) < starsAmount) engine::Prefs::SetInt(key, starsAmount);
    engine::Prefs::Save();
}


int PointOnMap::ReadValue() const {
    const std::string key = PointKey(levelOrder);
    const std::optional<int> value = ReadStoredInt(key);
    if (!value || *value < 0) return -1;
    if (*value > MapProgressController::kMaxStars) {
        LogStoredValueOnce(key, key + " holds " + std::to_string(*value) + "; it reads as 3 stars");
        return MapProgressController::kMaxStars;
    }
    return *value;
}

void PointOnMap::OnCreate() {
    int value = ReadValue();
    engine::Log::Info("<color=black>levelOrder=</color>" + std::to_string(levelOrder) + "  starsAmount=" +
                      std::to_string(value));
    if (value < 0 && levelOrder == 1) {
        UnlockLevel(1);
        value = 0;
    }
    if (value < 0) {
        if (auto* graphic = GetComponent<engine::Graphic>()) {
            graphic->color = engine::Color(kLockedTint, kLockedTint, kLockedTint, 1.f);
        }
        if (lockedCover) lockedCover->SetActive(true);
        return;
    }
    open_ = true;
    if (lockedCover) lockedCover->SetActive(false);
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick += engine::Delegate<void()>::Bound(this, [this] { OnClick(); });
    }
    if (starsContainer) starsContainer->SetActive(true);
    const int shown = std::min(value, static_cast<int>(stars.size()));
    if (value == 0) {
        if (lightTouchParticle) lightTouchParticle->Play();
    } else if (levelOrder == selectedLevel) {
        StartRoutine(ShowStarsOpen(shown), "ShowStarsOpen");
    } else {
        for (int i = 0; i < shown; ++i) {
            if (stars[static_cast<std::size_t>(i)]) stars[static_cast<std::size_t>(i)]->SetActive(true);
        }
    }
}

void PointOnMap::OnClick() {
    if (selectedLevel > 0) return;
    selectedLevel = levelOrder;
    // The game stores its stars under the scene being played: record the chooser's scene as the
    // map records its own, so the stars never land under the level the map launched last.
    MapProgressController::SetScenePlayingNow(startScene);
    Zorv::SceneLoader::SwitchToScene(startScene, -1.f);
}

engine::Routine PointOnMap::ShowStarsOpen(int starsAmount) {
    co_yield engine::WaitForEndOfFrame{};
    const int n = std::min(starsAmount, static_cast<int>(stars.size()));
    for (int i = 0; i < n; ++i) {
        const engine::Ref<engine::GameObject> star = stars[static_cast<std::size_t>(i)];
        if (star) {
            star->SetActive(true);
            engine::Tweens::Scale(star->transform(), 3.f, 1.f).From().SetEase(engine::Ease::InElastic);
            engine::Tweens::LocalRotate(star->transform(), {0.f, 0.f, 180.f}, 1.f).From();
        }
        co_yield engine::WaitForSeconds{0.5f};
    }
}

}  // namespace GameMap
