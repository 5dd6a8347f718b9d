#pragma once
// The menu rocket: a friendly rocket drawn as a skeleton inside the menu's canvas, with the five
// clips the menu plays on its track 0:
//   "rocket arrives"     1.6 s  drops in from above with its flame on, lands with a squash and a
//                               puff of smoke by 0.7 s, then settles
//   "idle"               2 s    a gentle bob on the pad
//   "idle_with_blink"    0.6 s  standing still, both eyelids close and open once
//   "tap"                0.4 s  squash and stretch
//   "rocket flies away"  1.5 s  the flame lights, smoke rolls along the pad, the rocket shakes and
//                               rises out through the top of the screen
//
//   auto& skeleton = rt.gameObject().AddComponent<engine::SkeletonAnimation>();
//   skeleton.SetSkeletonData(Core::BuildMenuRocketSkeleton());
//   rt.gameObject().AddComponent<engine::UISkeletonGraphic>();
//
// Units: one skeleton unit is 100 canvas units (the canvas's referencePixelsPerUnit); the origin is
// the middle of the pad under the rocket. Standing, the rocket is 3.6 units wide and about 6 tall,
// 7.6 with its flame. Every clip keys the flame, the smoke and the eyelids, so no clip leaves a
// flame or a closed eye behind when the next one starts.
#include <memory>

#include "engine/render/animation/skeleton_data.hpp"

namespace Core {

inline constexpr const char* kRocketArrives = "rocket arrives";
inline constexpr const char* kRocketIdle = "idle";
inline constexpr const char* kRocketBlink = "idle_with_blink";
inline constexpr const char* kRocketTap = "tap";
inline constexpr const char* kRocketFliesAway = "rocket flies away";

// A new skeleton with its sprites loaded now; each menu builds its own.
std::shared_ptr<const engine::SkeletonData> BuildMenuRocketSkeleton();

}  // namespace Core
