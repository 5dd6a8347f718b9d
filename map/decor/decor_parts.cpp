/*
 * Finds a decoration's part by name in one walk over its descendants, stopping at the first match,
 * so duplicates further on are never seen.
 */
#include "map/decor/decor_parts.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace Varnok::Map {

engine::Transform* FindPart(engine::Transform& owner, std::string_view name) {
    for (engine::Transform* t : owner.Descendants(true)) {
        if (t->gameObject().name == name) return t;
    }
    engine::Log::Error(owner.gameObject().name + " has no part named \"" + std::string(name) + "\"");
    return nullptr;
}

}  // namespace Varnok::Map
