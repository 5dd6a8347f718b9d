#pragma once
// Zorv::ADS::Core::SmallBannerAdLifecycle: the framework's banner lifecycle, which shows the banner
// through the ad manager's main mediation manager at the bottom centre of every scene but
// "InitScene". The ad manager makes one as its default lifecycle on first use; the game replaces it
// at start with its own (small_banner_lifecycle.hpp).
//
// Only the ad manager's own lifecycle drives the banner (IsInternalEnabled), and only while the
// Small ad type is enabled. Main thread only.
#include "app_services/ads/base_banner_lifecycle.hpp"

namespace Zorv::ADS::Core {

class SmallBannerAdLifecycle : public BaseBannerLifecycle {
public:
    SmallBannerAdLifecycle() = default;

    bool IsVisibleOnScene(const std::string& scene_name) override {
        (void)scene_name;
        return true;
    }
    void InternalShow() override;
    void InternalHide() override;
    bool IsInternalEnabled() override;
};

}  // namespace Zorv::ADS::Core
