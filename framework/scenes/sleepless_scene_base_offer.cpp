/*
 * Switches the device's sleep timeout as transitions go from scene to scene, and also as a side
 * effect of the IsEmpty and IsValid queries.
 */
#include "framework/scenes/sleepless_scene_base_offer.hpp"

#include <algorithm>

#include "engine/platform/screen.hpp"

namespace Zorv::SceneManagement {

void SleeplessSceneBaseOffer::SetSleepTimeout(bool neverSleep) {
    engine::Screen::SetSleepTimeout(neverSleep ? engine::SleepTimeout::NeverSleep : kSleepSeconds);
}

bool SleeplessSceneBaseOffer::IsEmpty() {
    if (IsNeverSleepScreen()) {
        // The timeout is set here because a true answer means the offer is not kept, so TryShow
        // would not get to do it.
        SetSleepTimeout(true);
        return true;
    }
    SceneList scenes = ScenesList();
    return !scenes || scenes->empty();
}

bool SleeplessSceneBaseOffer::IsValid() {
    SceneList scenes = ScenesList();
    if (scenes && !scenes->empty()) return true;
    // A list that has become empty restores the 60 seconds before the offer reports itself
    // invalid.
    SetSleepTimeout(false);
    return false;
}

bool SleeplessSceneBaseOffer::IsNotSleep(const std::string& target_scene) {
    SceneList scenes = ScenesList();
    return scenes && std::find(scenes->begin(), scenes->end(), target_scene) != scenes->end();
}

OfferReply SleeplessSceneBaseOffer::TryShow(const std::string& current_scene,
                                            const std::string& target_scene) {
    if (target_scene != current_scene) SetSleepTimeout(IsNotSleep(target_scene));
    return OfferReply::Skipped;
}

}  // namespace Zorv::SceneManagement
