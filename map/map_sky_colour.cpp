/*
 * On each late tick, sets the camera's background from its height, blending along two straight
 * ramps that meet at the night colour.
 */
#include "map/map_sky_colour.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace GameMap {

namespace {

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

}  // namespace

engine::Color MapSkyColour::ColourAt(float y) const {
    // With the defaults, y = 5.5 gives 4.5 / 9 = 0.5, halfway to night.
    if (y <= nightAt) return Mix(day, night, (y - dayUntil) / (nightAt - dayUntil));
    return Mix(night, space, (y - nightAt) / (spaceFrom - nightAt));
}

void MapSkyColour::LateTick() {
    if (auto* camera = GetComponent<engine::Camera>()) camera->backgroundColor = ColourAt(transform().position().y);
}

}  // namespace GameMap
