#pragma once
// Zorv::ADS::Core::BaseBannerLifecycle: decides whether the small banner is on screen, and where.
// It hides the banner as soon as a transition starts to darken the screen, and when the next scene
// is fully visible it applies that scene's rule (hidden, or shown at a position). It is also an
// ordered view of the lowest order, so every dialog or panel above it, and every full-screen ad,
// hides the banner until the screen is free again.
//
//   auto lifecycle = BaseBannerLifecycle::Create<SmallBannerLifecycle>();   // takes over the banner
//   lifecycle->OverrideSettings(true, AdPosition::Undefined);              // next refresh only
//
// Making a lifecycle (Create) makes it the ad manager's lifecycle: the one it replaces is taken off
// the fade receivers and the ordered views, and a refresh is posted to the next frame. Equality is
// by class (Equals, IsSameView), so the fade service and the view stack hold at most one
// lifecycle of each class.
//
// Banner states: hidden (should_visible false) -> wanted (should_visible, registered as a view)
// -> on screen (visible_now) while it is the top view and no full-screen ad is up; back to wanted
// when a higher view or an ad comes; back to hidden on Hide(). Wanted before the mediation manager
// exists, it is put on screen when the manager is made.
//
// An override (OverrideSettings) lasts exactly one refresh: every refresh ends by resetting it,
// also one that stops early. Log lines go through the ad manager's Log (debug mode only) and begin
// with the lifecycle's class name. Main thread only.
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "app_services/ads/ad_position.hpp"
#include "framework/fade/fade_callback_receiver.hpp"
#include "framework/views/ordered_view.hpp"

namespace Zorv::ADS::Core {

class BaseBannerLifecycle : public IFadeCallbackReceiver, public IOrderedView {
public:
    template <class T>
    static std::shared_ptr<T> Create() {
        auto lifecycle = std::make_shared<T>();
        lifecycle->Link(lifecycle);
        return lifecycle;
    }

    ~BaseBannerLifecycle() override = default;

    // Equal exactly when `other` is a lifecycle of the very same class.
    bool Equals(const IFadeCallbackReceiver& other) const override;
    std::size_t GetHashCode() const;
    void OnScreenBeganToGetDark() override;
    void OnScreenBecameFullyVisible() override;
    void OnVisibilityChanged(bool visible) override;
    bool IsSameView(const IOrderedView& other) const override;

    virtual void InternalShow() = 0;
    virtual void InternalHide() = 0;
    virtual bool IsInternalEnabled() = 0;
    virtual bool IsVisibleOnScene(const std::string& scene_name) = 0;
    // Below every other view.
    virtual int GetVisibleOrder() { return INT_MIN; }
    // The scene's own position; an empty optional stands for no scene.
    virtual AdPosition GetPositionOnScene(const std::optional<std::string>& scene_name) {
        (void)scene_name;
        return AdPosition::BottomCenter;
    }

    // Applies the active scene's rule now.
    void RefreshForCurrentScene();
    void Show();
    void Hide();
    // visible: empty = no override, true = show, false = hide on the next refresh; pos overrides the
    // position (Undefined: none).
    void OverrideSettings(std::optional<bool> visible, AdPosition pos);
    // Does nothing.
    void OverrideSettings(std::optional<bool> visible, AdPosition pos, int size) {
        (void)visible;
        (void)pos;
        (void)size;
    }
    void ResetOverride();

    bool IsVisible() const { return visible_now; }
    bool ShouldVisible() const { return should_visible; }
    bool IsVisible(const std::string& scene_name);
    AdPosition GetPosition(const std::optional<std::string>& scene_name);

    // The class name without its namespace ("SmallBannerLifecycle"), for log lines.
    std::string ClassName() const;

    int allow_next_show = 0;  // one-shot override: 0 none, 1 show, -1 hide
    AdPosition next_show_pos = AdPosition::Undefined;
    bool visible_now = false;
    bool should_visible = false;

protected:
    BaseBannerLifecycle() = default;
    void Log(const std::string& message) const;

private:
    void Link(const std::shared_ptr<BaseBannerLifecycle>& self);
};

}  // namespace Zorv::ADS::Core
