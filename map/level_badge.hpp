#pragma once
// The look of a map level: a white-ringed pad holding the level's picture ("MainImg", grey while
// locked) with a padlock, three stars in an arc above it ("Star (1)" to "Star (3)"), the dotted way
// from the level before ("WayPoint (n)") and the next-level sparkle ring ("MapTouchLight"), on a
// root with the MapItem, a circle collider the size of the pad and the badge's animator:
//
//   Locked -> Unlock (the padlock pops off) -> Unlocked, or Next (a slow bounce) while "Next" is set;
//   any state -> Select (a squash) on "select", then back to Locked, Unlocked or Next.
//
//   GameMap::BuildLevelBadge({.scene = Zorv::Scenes::Minigame6, .position = {-4.6f, -3.1f, 0.f},
//                             .size = 1.6f, .way = {{-6.f, -3.4f, 0.f}, ...}});
//
// Sizes and positions are world units; the way points are world positions.
#include <memory>
#include <vector>

#include "app_services/scenes.hpp"
#include "engine/math/vector3.hpp"
#include "map/map_side.hpp"

namespace engine {
class AnimatorController;
class Transform;
}  // namespace engine

namespace Varnok::Map {
class MapItem;
}

namespace GameMap {

struct BadgeDef {
    Zorv::Scenes scene = Zorv::Scenes::None;
    Side side = Side::ground;
    engine::Vector3 position;            // world units, the pad's centre
    float size = 1.6f;                   // world units across the pad
    std::vector<engine::Vector3> way;    // world positions of the way points, from the level before
    engine::Transform* parent = nullptr;
};

inline constexpr float kGroundBadgeSize = 1.6f;
inline constexpr float kSpaceBadgeSize = 3.f;

Varnok::Map::MapItem& BuildLevelBadge(const BadgeDef& def);
// The badge animator, shared by every badge.
std::shared_ptr<const engine::AnimatorController> BadgeAnimator();
// `count` evenly spaced points from `from` to `to`, keeping `gapFrom` and `gapTo` clear at the ends.
std::vector<engine::Vector3> WayBetween(engine::Vector3 from, engine::Vector3 to, float gapFrom, float gapTo, int count);

}  // namespace GameMap
