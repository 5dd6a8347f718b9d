/*
 * Holds the game's banner rules in two tables keyed by scene name, filled once in the constructor.
 * Visibility and position are looked up independently, so a scene can have a position and still be
 * hidden. StaticAwake creates the lifecycle at start-up.
 */
#include "app_services/ads/small_banner_lifecycle.hpp"

#include <utility>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/scenes.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/utils.hpp"
#include "framework/fade/service_fade.hpp"

namespace Zorv::ADS {

SmallBannerLifecycle::SmallBannerLifecycle() {
    // Being listed here hides the banner whatever the position table says: Minigame4 is in both,
    // so IsVisibleOnScene gives false while GetPositionOnScene still gives BottomLeft.
    for (Scenes scene : {Scenes::RateMeScene, Scenes::HomeADSBox, Scenes::GameMap, Scenes::Minigame2Welding,
                         Scenes::Minigame2Final, Scenes::Minigame14, Scenes::Minigame4_Intro, Scenes::Minigame4_Outro,
                         Scenes::Minigame4}) {
        Utils::Add(not_allowed_scenes, scene);
    }
    for (auto [scene, position] : {std::pair{Scenes::Minigame4, AdPosition::BottomLeft},
                                   std::pair{Scenes::Minigame11, AdPosition::BottomLeft},
                                   std::pair{Scenes::Minigame5Intro, AdPosition::BottomLeft},
                                   std::pair{Scenes::Minigame5Outro, AdPosition::BottomLeft},
                                   std::pair{Scenes::Minigame6, AdPosition::TopRight},
                                   std::pair{Scenes::Minigame2, AdPosition::BottomRight}}) {
        // The table is keyed by the scene's text because lookups arrive as names; a scene listed
        // twice would keep its last position.
        position_override_scenes[ToString(scene)] = position;
    }
}

void SmallBannerLifecycle::StaticAwake() {
    AwakeStatic::Done("Zorv::ADS::SmallBannerLifecycle");
    auto lifecycle = Core::BaseBannerLifecycle::Create<SmallBannerLifecycle>();
    // Made a receiver by its construction already; this second registration is ignored.
    ServiceFade::AddReceiver(lifecycle.get());
}

bool SmallBannerLifecycle::IsVisibleOnScene(const std::string& scene_name) {
    return !not_allowed_scenes.contains(scene_name);
}

// No scene name and a scene without an entry both give the bottom centre, so only exceptions need
// a line in the table.
AdPosition SmallBannerLifecycle::GetPositionOnScene(const std::optional<std::string>& scene_name) {
    if (!scene_name) return AdPosition::BottomCenter;
    auto found = position_override_scenes.find(*scene_name);
    return found == position_override_scenes.end() ? AdPosition::BottomCenter : found->second;
}

}  // namespace Zorv::ADS
