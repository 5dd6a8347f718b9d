/*
 * Computes a world position from the edges of either the safe area or the whole camera view, and
 * moves the object there. SetAlignment collects the camera and the settings, and the static
 * functions do the arithmetic from their arguments, so they can be used without a component.
 */
#include "app_services/glue/safe_area_alignment.hpp"

#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "framework/layout/get_screen.hpp"

namespace Zorv::Utility {

namespace {
struct Bounds {
    engine::Vector3 min, max, centre;
};

// Converts the safe area's corners and middle from screen to world points. Without a camera the
// bounds are default ones and a position is still computed from them. Callers read only x and y,
// so the depth of 0 does not reach the result.
Bounds SafeBounds(const engine::Camera* camera) {
    if (!camera) return {};
    const engine::Rect s = engine::Screen::safeArea();
    return {camera->ScreenToWorldPoint({s.x, s.y, 0.f}),
            camera->ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0.f}),
            camera->ScreenToWorldPoint({s.x + s.width / 2.f, s.y + s.height / 2.f, 0.f})};
}

Bounds ViewBounds(const engine::Camera* camera) {
    if (!camera) return {};
    return {GetScreen::MinWorld(camera), GetScreen::MaxWorld(camera), camera->transform().position()};
}
}  // namespace

// awakeApply selects either this hook or OnBegin, so the two never both align the object.
void SafeAreaAlignment::OnCreate() {
    if (awakeApply) SetAlignment();
}

void SafeAreaAlignment::OnBegin() {
    if (!awakeApply) SetAlignment();
}

void SafeAreaAlignment::SetAlignment() {
    transform().SetPosition(CalculatePosition(transform().position(), GetScreen::FindCamera(), hAlign, vAlign,
                                              xOffset, yOffset, relativeSafeArea));
}

// A chosen axis is replaced by edge plus offset, not shifted, so repeating the call with the same
// view gives the same place. With the right edge at 8 and xOffset -1, x becomes 7; an axis set to
// none keeps its current value.
engine::Vector3 SafeAreaAlignment::CalculatePosition(engine::Vector3 current, const engine::Camera* camera,
                                                     hAlignment horizontal, vAlignment vertical, float xOffset,
                                                     float yOffset, bool relativeSafeArea) {
    const Bounds b = relativeSafeArea ? SafeBounds(camera) : ViewBounds(camera);
    engine::Vector3 out = current;
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: out.x = b.min.x + xOffset; break;
        case hAlignment::center: out.x = b.centre.x + xOffset; break;
        case hAlignment::right: out.x = b.max.x + xOffset; break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        case vAlignment::top: out.y = b.max.y + yOffset; break;
        case vAlignment::center: out.y = b.centre.y + yOffset; break;
        case vAlignment::bottom: out.y = b.min.y + yOffset; break;
    }
    return out;
}

// The reverse of CalculatePosition with relativeSafeArea off: position 7 with the right edge at 8
// gives -1, which that function turns back into 7.
engine::Vector3 SafeAreaAlignment::CalculateOffsetForPosition(engine::Vector3 position, const engine::Camera* camera,
                                                              hAlignment horizontal, vAlignment vertical) {
    const Bounds b = ViewBounds(camera);
    engine::Vector3 out{0.f, 0.f, 0.f};
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: out.x = position.x - b.min.x; break;
        case hAlignment::center: out.x = position.x - b.centre.x; break;
        case hAlignment::right: out.x = position.x - b.max.x; break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        case vAlignment::top: out.y = position.y - b.max.y; break;
        case vAlignment::center: out.y = position.y - b.centre.y; break;
        case vAlignment::bottom: out.y = position.y - b.min.y; break;
    }
    return out;
}

}  // namespace Zorv::Utility
