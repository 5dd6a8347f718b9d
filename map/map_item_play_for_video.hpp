#pragma once
// MapItem_PlayForVideo: opens its own map level early, as soon as the third level of the play queue
// is open, wherever its own level stands in the queue. It sits next to that level's
// Varnok::Map::MapItem and acts once the map has set every level's state (OnMapInitCompleted). A
// queue of fewer than three levels opens nothing and is logged.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace Varnok::Map {
class MapItem;
}

class MapItem_PlayForVideo : public engine::Component {
public:
    static constexpr int kUnlockAfterIndex = 2;  // the queue entry whose opening opens this level

    engine::Ref<Varnok::Map::MapItem> level;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnMapInitCompleted();
};
