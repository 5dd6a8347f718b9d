/*
 * Fits a RectTransform to the safe area by setting its anchors as fractions of the screen. The
 * component checks the area every tick and applies it only when it has changed, while the static
 * Refresh applies it to any rectangle at once. The world-point functions convert the same area
 * through the camera that GetScreen finds.
 */
#include "app_services/glue/safe_area_container.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/layout/get_screen.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv::Utility {

namespace {
bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

engine::Vector3 ToWorld(float x, float y) {
    const engine::Camera* camera = GetScreen::FindCamera();
    return camera ? camera->ScreenToWorldPoint({x, y, 0.f}) : engine::Vector3{};
}
}  // namespace

void SafeAreaContainer::OnCreate() {
    // Stays null on an object with a plain transform, and Refresh then does nothing on every tick.
    container = dynamic_cast<engine::RectTransform*>(&transform());
    if (!container) {
        engine::Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject().name);
        return;
    }
    Refresh();
}

void SafeAreaContainer::Tick() { Refresh(); }

void SafeAreaContainer::Refresh() {
    if (!container) return;
    const engine::Rect area = SafeArea();
    // Only the area is compared, so a change of ignoreX or ignoreY alone takes effect when the
    // area next changes.
    if (SameRect(area, lastSafeArea)) return;
    lastSafeArea = area;
    Apply(*container, area, engine::Screen::width(), engine::Screen::height(), ignoreX, ignoreY);
}

void SafeAreaContainer::Refresh(engine::RectTransform& rectangle, bool IgnoreX, bool IgnoreY) {
    Apply(rectangle, SafeArea(), engine::Screen::width(), engine::Screen::height(), IgnoreX, IgnoreY);
}

void SafeAreaContainer::Apply(engine::RectTransform& rectangle, engine::Rect area, int width, int height,
                              bool IgnoreX, bool IgnoreY) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (IgnoreX) {
        area.x = 0.f;
        area.width = w;
    }
    if (IgnoreY) {
        area.y = 0.f;
        area.height = h;
    }
    // A screen without a size would mean dividing by zero, so the work is put off to the next
    // frame, which reads the size again. The retry is needed because lastSafeArea is already
    // stored and Tick would see no change; the reference covers a rectangle destroyed meanwhile.
    if (w < 1.f || h < 1.f) {
        engine::Ref<engine::RectTransform> target(&rectangle);
        NextFrameCall::Add([target, IgnoreX, IgnoreY] {
            if (target) Refresh(*target, IgnoreX, IgnoreY);
        });
        return;
    }
    // On a screen 2000 high, an area from y 100 with height 1800 gives anchors 0.05 and 0.95; an
    // ignored axis gives 0 and 1.
    rectangle.SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

engine::Rect SafeAreaContainer::SafeArea() { return engine::Screen::safeArea(); }

engine::Vector3 SafeAreaContainer::MinSafeAreaWorld() {
    const engine::Rect s = SafeArea();
    return ToWorld(s.x, s.y);
}

engine::Vector3 SafeAreaContainer::MaxSafeAreaWorld() {
    const engine::Rect s = SafeArea();
    return ToWorld(s.x + s.width, s.y + s.height);
}

engine::Vector3 SafeAreaContainer::CenterSafeAreaWorld() {
    const engine::Rect s = SafeArea();
    return ToWorld(s.x + s.width / 2.f, s.y + s.height / 2.f);
}

}  // namespace Zorv::Utility
