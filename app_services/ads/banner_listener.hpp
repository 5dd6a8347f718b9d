#pragma once
// Zorv::ADS::Core::BannerListener: a scene component that learns where the small banner is, so a
// scene can keep its buttons clear of it. While active it calls BannerUpdated(size, anchor) once
// on activation and again whenever the ad manager reports the banner shown or hidden or the
// enabled ads change. A hidden banner reports size (0, 0) at the bottom centre.
//
// Zorv::ADS::Core::BannerPannelCollider: a listener that keeps a 2D box collider of its object
// over the banner's area, so taps on the banner never reach the world below it.
//
//   auto& blocker = engine::GameObject::Create("BannerBlocker");
//   blocker.AddComponent<engine::BoxCollider2D>();
//   blocker.AddComponent<Zorv::ADS::Core::BannerPannelCollider>().margin = 0.2f;
//
// Units: size in screen pixels, anchor as 0..1 fractions of the screen (lower-left origin); the
// collider in world units through the camera found by Zorv::GetScreen::FindCamera at creation.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class BoxCollider2D;
class Camera;
}  // namespace engine

namespace Zorv::ADS::Core {

class BannerListener : public engine::Component {
public:
    virtual void BannerUpdated(engine::Vector2 size, engine::Vector2 anchor) {
        (void)size;
        (void)anchor;
    }
    void OnActivate() override;
    void OnDeactivate() override;

    // Reads the banner's size and position now and reports them.
    void UpdateBannerPanel();

private:
    void HandleAdsEnabled(bool enabled);
};

class BannerPannelCollider : public BannerListener {
public:
    float margin = 0.2f;  // a fraction of the banner's height, added to both extents
    engine::Ref<engine::BoxCollider2D> collider2d;
    engine::Ref<engine::Camera> mainCamera;

    void OnCreate() override;
    void BannerUpdated(engine::Vector2 size, engine::Vector2 anchor) override;
};

}  // namespace Zorv::ADS::Core
