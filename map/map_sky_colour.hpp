#pragma once
// GameMap::MapSkyColour: the map camera's background darkens from the day sky over the ground to
// deep space as the camera climbs, so the sky needs no picture of its own (a full-screen picture
// would be drawn again at every size of the rocket's zoom).
//
//   camera.AddComponent<GameMap::MapSkyColour>();   // on the object with the camera
//
// Heights are the camera's world y: the day sky up to `dayUntil`, the night blue at `nightAt`,
// deep space from `spaceFrom` on. World units.
#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace GameMap {

class MapSkyColour : public engine::Component {
public:
    engine::Color day = engine::Color::FromHex("#8FD3FF");
    engine::Color night = engine::Color::FromHex("#1B2A5B");
    engine::Color space = engine::Color::FromHex("#101838");
    float dayUntil = 1.f;
    float nightAt = 10.f;
    float spaceFrom = 15.f;

    // The background at camera height `y`.
    engine::Color ColourAt(float y) const;

    void LateTick() override;
};

}  // namespace GameMap
