/*
 * Places an object relative to the camera's view, and can work out the offsets that describe where
 * it already is. SetAlignment finds the camera, picks the rules and passes the current position
 * through CalculatePosition. GetRelativePosition goes the other way through
 * CalculateOffsetForPosition and stores the result in the fields. The two static functions are
 * inverses and treat x and y separately.
 */
#include "framework/layout/alignment.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "framework/layout/get_screen.hpp"

namespace Zorv {

void Alignment::OnCreate() {
    if (awakeApply) SetAlignment();
}

void Alignment::OnBegin() {
    // The two hooks test the same flag in opposite ways, so an unchanged awakeApply leads to one
    // placement, not two.
    if (!awakeApply) SetAlignment();
}

void Alignment::SetAlignment() {
    const engine::Camera* camera = GetScreen::FindCamera();
    if (!camera) {
        engine::Log::Warning("Alignment: no camera to align \"" + name() + "\" against; it stays where it is");
        return;
    }
    // The override is local and the stored rules stay. It also applies to an axis set to none, and
    // both offsets are then read as fractions of the half view.
    hAlignment horizontal = relative ? hAlignment::centerRelative : hAlign;
    vAlignment vertical = relative ? vAlignment::centerRelative : vAlign;
    transform().SetPosition(
        CalculatePosition(transform().position(), camera, horizontal, vertical, xOffset, yOffset));
}

void Alignment::GetRelativePosition() {
    const engine::Camera* camera = GetScreen::FindCamera();
    if (!camera) {
        engine::Log::Warning("Alignment: no camera to measure \"" + name() + "\" against; its rules stay");
        return;
    }
    // Offsets for the new rules, not the old ones: world-unit offsets read as fractions would move it.
    engine::Vector3 offsets = CalculateOffsetForPosition(transform().position(), camera, hAlignment::centerRelative,
                                                         vAlignment::centerRelative);
    // An axis that was none becomes centerRelative too, so a later SetAlignment will move it with
    // the view. Rules and offsets change together, as an offset has meaning only under its own
    // rule.
    hAlign = hAlignment::centerRelative;
    vAlign = vAlignment::centerRelative;
    xOffset = offsets.x;
    yOffset = offsets.y;
}

engine::Vector3 Alignment::CalculatePosition(const engine::Vector3& current, const engine::Camera* camera,
                                             hAlignment horizontal, vAlignment vertical, float xOffset,
                                             float yOffset) {
    if (!camera) return current;
    const engine::Vector3 c = camera->transform().position();
    const engine::Vector3 min = GetScreen::MinWorld(camera);
    const engine::Vector3 max = GetScreen::MaxWorld(camera);
    // Starting from the current position keeps z, and any axis whose rule is none.
    engine::Vector3 result = current;
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: result.x = min.x + xOffset; break;
        case hAlignment::center: result.x = c.x + xOffset; break;
        // Offsets are added with the same sign at each edge. With the right edge at 10, -1 gives
        // 9, inside the view, and 1 gives 11, outside it. At the left edge a positive offset leads
        // inwards.
        case hAlignment::right: result.x = max.x + xOffset; break;
        // With the centre at 2 and the right edge at 10 the half width is 8, so an offset of 0.5
        // gives 2 + 8 x 0.5 = 6. The absolute value keeps a positive offset pointing right even if
        // max lies left of the centre.
        case hAlignment::centerRelative: result.x = c.x + std::abs(max.x - c.x) * xOffset; break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        case vAlignment::top: result.y = max.y + yOffset; break;
        case vAlignment::center: result.y = c.y + yOffset; break;
        case vAlignment::bottom: result.y = min.y + yOffset; break;
        case vAlignment::centerRelative: result.y = c.y + std::abs(max.y - c.y) * yOffset; break;
    }
    return result;
}

// Each case undoes the matching one in CalculatePosition, so a rule changed in one must be changed
// in the other. A none axis gives 0.
engine::Vector3 Alignment::CalculateOffsetForPosition(const engine::Vector3& position, const engine::Camera* camera,
                                                      hAlignment horizontal, vAlignment vertical) {
    if (!camera) return {};
    const engine::Vector3 c = camera->transform().position();
    const engine::Vector3 min = GetScreen::MinWorld(camera);
    const engine::Vector3 max = GetScreen::MaxWorld(camera);
    // A view of zero extent has no fraction to give; 0 keeps the object at the centre.
    auto fraction = [](float delta, float halfExtent) { return halfExtent == 0.f ? 0.f : delta / halfExtent; };
    engine::Vector3 offset;
    switch (horizontal) {
        case hAlignment::none: break;
        case hAlignment::left: offset.x = position.x - min.x; break;
        case hAlignment::center: offset.x = position.x - c.x; break;
        case hAlignment::right: offset.x = position.x - max.x; break;
        // With the centre at 2 and the right edge at 10, an object at 6 gives (6 - 2) / 8 = 0.5,
        // which CalculatePosition turns back into 6.
        case hAlignment::centerRelative: offset.x = fraction(position.x - c.x, std::abs(max.x - c.x)); break;
    }
    switch (vertical) {
        case vAlignment::none: break;
        case vAlignment::top: offset.y = position.y - max.y; break;
        case vAlignment::center: offset.y = position.y - c.y; break;
        case vAlignment::bottom: offset.y = position.y - min.y; break;
        case vAlignment::centerRelative: offset.y = fraction(position.y - c.y, std::abs(max.y - c.y)); break;
    }
    return offset;
}

}  // namespace Zorv
