#pragma once
// GameMap::MapPlayButton: the play button beside the map rocket (its goButtonPlay). A click
// launches the next level through the map controller, as a tap on it would; with no next level
// (every level completed) it does nothing. Needs a 2D collider on its object.
#include "engine/core/component.hpp"

namespace GameMap {

class MapPlayButton : public engine::Component {
public:
    void OnClicked() override;
};

}  // namespace GameMap
