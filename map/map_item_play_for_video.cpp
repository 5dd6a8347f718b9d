/*
 * Listens for the map's OnMapInitCompleted and opens its own level if the queue entry at
 * kUnlockAfterIndex is unlocked. The event comes after the next level is marked and before the way
 * points are walked, so this level's points are included in that walk.
 */
#include "map/map_item_play_for_video.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "map/map_controller.hpp"
#include "map/map_item.hpp"

namespace {

using InitHandler = Varnok::Map::MapController::MapInitCompleted::Handler;

}  // namespace

void MapItem_PlayForVideo::OnCreate() { level = GetComponent<Varnok::Map::MapItem>(); }

void MapItem_PlayForVideo::OnActivate() {
    Varnok::Map::MapController::OnMapInitCompleted += InitHandler(this, &MapItem_PlayForVideo::OnMapInitCompleted);
}

void MapItem_PlayForVideo::OnDeactivate() {
    Varnok::Map::MapController::OnMapInitCompleted -= InitHandler(this, &MapItem_PlayForVideo::OnMapInitCompleted);
}

void MapItem_PlayForVideo::OnMapInitCompleted() {
    Varnok::Map::MapController* map = Varnok::Map::MapController::instance.get();
    if (!map || !level) return;
    const auto& queue = map->list_MapItemsQueue;
    // Index 2 needs at least three entries, counted after the map has dropped empty ones.
    if (queue.size() <= static_cast<std::size_t>(kUnlockAfterIndex)) {
        engine::Log::Error("MapItem_PlayForVideo: the map queue has " + std::to_string(queue.size()) +
                           " levels; " + gameObject().name + " opens after the third");
        return;
    }
    const auto& third = queue[static_cast<std::size_t>(kUnlockAfterIndex)];
    // Only unlocks: isNext and isCompleted stay as they were, and the unlocking itself is not
    // stored.
    if (third && third->isUnlocked) level->SetMeUnlocked();
}
