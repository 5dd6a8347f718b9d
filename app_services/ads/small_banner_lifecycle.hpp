#pragma once
// Zorv::ADS::SmallBannerLifecycle: the game's banner lifecycle. It hides the banner on the scenes
// of not_allowed_scenes and moves it on those of position_override_scenes; everywhere else it
// shows at the bottom centre. StaticAwake (a start-up initialiser, after the zero scene) makes one,
// which replaces the ad manager's default lifecycle.
//
//   Scene                                             Banner   Position
//   "InitScene" (every lifecycle)                     hidden
//   RateMeScene, HomeADSBox, GameMap, Minigame2Welding,
//   Minigame2Final, Minigame14, Minigame4_Intro,
//   Minigame4_Outro                                   hidden
//   Minigame4                                         hidden   BottomLeft when shown by an override
//   Minigame11, Minigame5Intro, Minigame5Outro        shown    BottomLeft
//   Minigame6                                         shown    TopRight
//   Minigame2                                         shown    BottomRight
//   every other scene                                 shown    BottomCenter
//
// Main thread only.
#include <map>
#include <set>
#include <string>

#include "app_services/ads/small_banner_ad_lifecycle.hpp"

namespace Zorv::ADS {

class SmallBannerLifecycle : public Core::SmallBannerAdLifecycle {
public:
    SmallBannerLifecycle();

    static void StaticAwake();

    bool IsVisibleOnScene(const std::string& scene_name) override;
    AdPosition GetPositionOnScene(const std::optional<std::string>& scene_name) override;

    std::set<std::string> not_allowed_scenes;
    std::map<std::string, AdPosition> position_override_scenes;
};

}  // namespace Zorv::ADS
