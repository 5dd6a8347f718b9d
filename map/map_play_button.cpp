/*
 * Turns a click into StartLoadLevel for the map's nextLevel, so the checks for a running launch
 * and a missing scene apply here too.
 */
#include "map/map_play_button.hpp"

#include "engine/core/log.hpp"
#include "map/map_controller.hpp"
#include "map/map_item.hpp"

namespace GameMap {

void MapPlayButton::OnClicked() {
    Varnok::Map::MapController* map = Varnok::Map::MapController::instance.get();
    if (!map || !map->nextLevel) {
        engine::Log::Info("MapPlayButton: no next level to play");
        return;
    }
    map->StartLoadLevel(*map->nextLevel);
}

}  // namespace GameMap
