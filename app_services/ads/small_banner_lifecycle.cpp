#include "app_services/ads/small_banner_lifecycle.hpp"

#include "app_services/ads/ads_manager.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/fade/service_fade.hpp"

namespace Zorv::ADS {

SmallBannerLifecycle::SmallBannerLifecycle() {
    for (const char* scene : {"RateMeScene", "HomeADSBox", "GameMap", "Minigame2Welding", "Minigame2Final", "Minigame14",
                              "Minigame4_Intro", "Minigame4_Outro", "Minigame4"}) {
        not_allowed_scenes.insert(scene);
    }
    position_override_scenes = {
        {"Minigame4", AdPosition::BottomLeft},     {"Minigame11", AdPosition::BottomLeft},
        {"Minigame5Intro", AdPosition::BottomLeft}, {"Minigame5Outro", AdPosition::BottomLeft},
        {"Minigame6", AdPosition::TopRight},       {"Minigame2", AdPosition::BottomRight},
    };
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

AdPosition SmallBannerLifecycle::GetPositionOnScene(const std::optional<std::string>& scene_name) {
    if (!scene_name) return AdPosition::BottomCenter;
    auto found = position_override_scenes.find(*scene_name);
    return found == position_override_scenes.end() ? AdPosition::BottomCenter : found->second;
}

}  // namespace Zorv::ADS
