/*
 * Combines the scene's rule, a one-shot override and the view stack's reports into calls of
 * InternalShow and InternalHide. A refresh picks visibility and position, then Show only registers
 * the view; the banner itself appears when the stack answers through OnVisibilityChanged. Hide
 * leaves the stack and hides at once. The flags should_visible and visible_now keep the wish and
 * the actual state apart.
 */
#include "app_services/ads/base_banner_lifecycle.hpp"

#include <typeinfo>

#include "app_services/ads/ads_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "framework/base/utils.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace Zorv::ADS::Core {

bool BaseBannerLifecycle::Equals(const IFadeCallbackReceiver& other) const {
    const auto* lifecycle = dynamic_cast<const BaseBannerLifecycle*>(&other);
    // The cast accepts derived classes too, so the typeid comparison is what limits equality to
    // the exact class.
    return lifecycle && typeid(*lifecycle) == typeid(*this);
}

bool BaseBannerLifecycle::IsSameView(const IOrderedView& other) const {
    const auto* lifecycle = dynamic_cast<const BaseBannerLifecycle*>(&other);
    return lifecycle && typeid(*lifecycle) == typeid(*this);
}

std::size_t BaseBannerLifecycle::GetHashCode() const { return typeid(*this).hash_code(); }

std::string BaseBannerLifecycle::ClassName() const {
    std::string name = engine::Demangle(typeid(*this).name());
    const std::size_t colon = name.rfind("::");
    // Skips the two colons: "A::B::C" gives "C", and a name without a namespace is returned whole.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void BaseBannerLifecycle::Log(const std::string& message) const { AdsManager::Log(ClassName() + message); }

void BaseBannerLifecycle::Link(const std::shared_ptr<BaseBannerLifecycle>& self) {
    next_show_pos = AdPosition::Undefined;
    // The previous lifecycle is bound by reference to what the manager returns, so it must be
    // dealt with before SetSmallBannerLifecycle below.
    if (const auto& previous = AdsManager::smallBannerLifecycle(); previous && previous != self) {
        ServiceFade::RemoveReceiver(previous.get());
        // The stack holds a raw handle and takes a same-class lifecycle for the same view: the
        // replaced one leaves it before it goes away and before this one may join.
        OrderedViewsManager::RemoveView(previous.get());
    }
    AdsManager::SetSmallBannerLifecycle(self);
    ServiceFade::AddReceiver(this);
    Log(" with system linked");
    // The posted call holds only a weak reference, so a lifecycle destroyed before the next frame
    // is skipped. The delay also lets the caller of Create set an override first.
    std::weak_ptr<BaseBannerLifecycle> weak = self;
    NextFrameCall::Add([weak] {
        if (auto lifecycle = weak.lock()) lifecycle->RefreshForCurrentScene();
    });
}

void BaseBannerLifecycle::RefreshForCurrentScene() {
    if (!IsInternalEnabled()) {
        ResetOverride();
        return;
    }
    if (!Utils::isEditor() && !engine::Application::isMobilePlatform()) {
        Log(" Hidden because current runtime platform not supported!");
        ResetOverride();
        return;
    }
    const std::string scene = SceneManagement::SceneLoaderBase::GetCurrentSceneName();
    if (!IsVisible(scene)) {
        ResetOverride();
        Hide();
        return;
    }
    // Read before ResetOverride, which would wipe an overridden position.
    const AdPosition pos = GetPosition(scene);
    Log(" Visible on Scene " + scene + " with position " + std::string(AdPositionName(pos)));
    ResetOverride();
    AdsManager::SetBannerPosition(pos);
    Show();
}

bool BaseBannerLifecycle::IsVisible(const std::string& scene_name) {
    // An override wins over the scene rule, even on the zero scene.
    if (allow_next_show > 0) return true;
    if (allow_next_show < 0) {
        Log(" Hidden because the behavior is overridden for the current one shown!");
        return false;
    }
    if (scene_name != SceneManagement::SceneLoaderBase::zero_scene && IsVisibleOnScene(scene_name)) return true;
    Log(" Hidden because Scene " + scene_name + " in black list!");
    return false;
}

AdPosition BaseBannerLifecycle::GetPosition(const std::optional<std::string>& scene_name) {
    if (next_show_pos != AdPosition::Undefined) return next_show_pos;
    // Without a scene name the banner stays where the manager has it; the scene rule answers only
    // when there is no manager yet.
    if (!scene_name && AdsManager::current()) return AdsManager::GetAdPos();
    return GetPositionOnScene(scene_name);
}

void BaseBannerLifecycle::Show() {
    // Set before joining the stack, since OnVisibilityChanged ignores reports while it is false.
    should_visible = true;
    if (IsInternalEnabled()) {
        OrderedViewsManager::AddView(this, GetVisibleOrder());
    } else {
        Log(" Hidden because internal manager is disabled!");
    }
}

void BaseBannerLifecycle::Hide() {
    Log(" Hidden by API");
    // Both flags are cleared before RemoveView, so a report caused by the removal is ignored and
    // InternalHide runs only from here.
    visible_now = false;
    should_visible = false;
    OrderedViewsManager::RemoveView(this);
    InternalHide();
}

void BaseBannerLifecycle::OnVisibilityChanged(bool visible) {
    // Repeated reports of the same state stop here, so the stack cannot trigger InternalShow twice
    // in a row.
    if (!should_visible || visible == visible_now) return;
    visible_now = visible;
    if (visible) {
        InternalShow();
    } else {
        Log(" Hidden because found view with higher order!");
        InternalHide();
    }
}

// Hide also drops the wish, so a view closing during the transition cannot bring the banner back
// before the next refresh.
void BaseBannerLifecycle::OnScreenBeganToGetDark() { Hide(); }

void BaseBannerLifecycle::OnScreenBecameFullyVisible() { RefreshForCurrentScene(); }

// Replaces both parts of an earlier override; the banner does not change until
// RefreshForCurrentScene runs.
void BaseBannerLifecycle::OverrideSettings(std::optional<bool> visible, AdPosition pos) {
    allow_next_show = !visible ? 0 : (*visible ? 1 : -1);
    next_show_pos = pos;
    if (AdsManager::debugMode()) {
        Log(std::string(" Set Behaviour overrides to Visible ") + (!visible ? "undefined" : (*visible ? "True" : "False")) +
            " pos: " + std::string(AdPositionName(pos)));
    }
}

void BaseBannerLifecycle::ResetOverride() {
    allow_next_show = 0;
    next_show_pos = AdPosition::Undefined;
    Log(" Reset behaviour overrides");
}

}  // namespace Zorv::ADS::Core
