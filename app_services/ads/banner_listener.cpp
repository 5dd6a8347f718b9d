/*
 * Carries the ad manager's banner state to scene components as a pixel size and a screen anchor,
 * and lays a world-space collider over that area. The subscribed events all end in
 * UpdateBannerPanel, which reads the state afresh and passes it to the virtual BannerUpdated. The
 * collider's override converts it through the camera stored by OnCreate.
 */
#include "app_services/ads/banner_listener.hpp"

#include "app_services/ads/ads_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "framework/layout/get_screen.hpp"

namespace Zorv::ADS::Core {

void BannerListener::OnActivate() {
    // Read once by hand, because the events report only later changes and a banner already on
    // screen would be missed.
    UpdateBannerPanel();
    AdsManager::OnBannerShown() += {this, &BannerListener::UpdateBannerPanel};
    AdsManager::OnBannerHidden() += {this, &BannerListener::UpdateBannerPanel};
    AdsManager::OnAdsEnabled() += {this, &BannerListener::HandleAdsEnabled};
}

void BannerListener::OnDeactivate() {
    AdsManager::OnBannerShown() -= {this, &BannerListener::UpdateBannerPanel};
    AdsManager::OnBannerHidden() -= {this, &BannerListener::UpdateBannerPanel};
    AdsManager::OnAdsEnabled() -= {this, &BannerListener::HandleAdsEnabled};
}

void BannerListener::HandleAdsEnabled(bool enabled) {
    (void)enabled;
    // The flag is not needed: visibility, size and position are all read again from the manager.
    UpdateBannerPanel();
}

void BannerListener::UpdateBannerPanel() {
    engine::Vector2 size{0.f, 0.f};
    AdPosition position = AdPosition::BottomCenter;
    if (AdsManager::GetBannerVisible()) {
        size = AdsManager::GetBannerSizeInPX();
        position = AdsManager::GetAdPos();
    }
    engine::Vector2 anchor{0.f, 0.f};
    switch (position) {
        case AdPosition::TopCenter: anchor = {0.5f, 1.f}; break;
        case AdPosition::TopLeft: anchor = {0.f, 1.f}; break;
        case AdPosition::TopRight: anchor = {1.f, 1.f}; break;
        case AdPosition::BottomCenter: anchor = {0.5f, 0.f}; break;
        case AdPosition::BottomLeft: anchor = {0.f, 0.f}; break;
        case AdPosition::BottomRight: anchor = {1.f, 0.f}; break;
        case AdPosition::Undefined: break;
    }
    BannerUpdated(size, anchor);
}

void BannerPannelCollider::OnCreate() {
    collider2d = gameObject().GetComponent<engine::BoxCollider2D>();
    // The collider is this component's requirement: an object without one gets it.
    if (!collider2d) collider2d = &gameObject().AddComponent<engine::BoxCollider2D>();
    mainCamera = GetScreen::FindCamera();
}

void BannerPannelCollider::BannerUpdated(engine::Vector2 size, engine::Vector2 anchor) {
    if (!collider2d) return;
    engine::Vector2 world{0.f, 0.f};
    engine::Vector2 place{0.f, 0.f};
    if (mainCamera) {
        // Subtracting the converted screen origin removes the camera's own position and leaves the
        // banner's extent in world units.
        const engine::Vector3 corner = mainCamera->ScreenToWorldPoint({size.x, size.y, 0.f});
        const engine::Vector3 origin = mainCamera->ScreenToWorldPoint({0.f, 0.f, 0.f});
        world = {corner.x - origin.x, corner.y - origin.y};
        const engine::Vector3 anchored = mainCamera->ScreenToWorldPoint(
            {anchor.x * static_cast<float>(engine::Screen::width()), anchor.y * static_cast<float>(engine::Screen::height()),
             0.f});
        place = {anchored.x, anchored.y};
    }
    const engine::Vector2 half{world.x * 0.5f, world.y * 0.5f};
    // The margin is scaled by the height on both axes: a 6 x 1 banner with margin 0.2 gives a 6.2
    // x 1.2 box.
    collider2d->SetSize({world.x + margin * world.y, world.y + margin * world.y});
    // Shifts the box from the anchor point towards the screen's inside. For a 6 x 1 banner at
    // anchor (0.5, 1) the offset is (0, -0.5), so its centre lies half a height below the top
    // edge.
    collider2d->SetOffset({half.x * (1.f - 2.f * anchor.x), half.y * (1.f - 2.f * anchor.y)});
    transform().SetPosition({place.x, place.y, 0.f});
}

}  // namespace Zorv::ADS::Core
