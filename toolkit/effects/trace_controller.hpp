#pragma once
// Traces: decoration objects (templates set up in the scene) that fly along paths by themselves.
//
//   TraceController::TakeTrace(points, time)        a path tween through the world positions of
//       transforms (taken at the call), straight segments, the library's default ease; the trace
//       then stays at the last point.
//   TraceController::TakeTrace(vector3s, time)      a Catmull-Rom curve through points; at its end
//       the trace shrinks to nothing over 5 s, its sprites fade at 1 alpha unit per second, and
//       the object is destroyed 5 s later.
//   TrailsController                                 every 1 to 2 s (game time, without end) copies
//       a random template of list_TraceController where the template stands and sends it along a
//       curve to two random points ((-50..50, -25..25, 0)) over 2, 3 or 4 whole seconds.
//
// Paths take 10 samples per segment and start at the object's current position. They leave the
// object's rotation alone: turning a flat sprite to look along the path (the runtime's full-3D
// mode) would stand it edge-on to the camera and hide it.
// Units: world units, seconds of game time. The launchers keep no handle on what they launched.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/tween_path.hpp"

inline constexpr engine::PathMode kTracePathMode = engine::PathMode::Ignore;

class TraceController : public engine::Component {
public:
    static constexpr float kShrinkSeconds = 5.f;   // scale to 0 after a curve, and destroy then
    static constexpr float kFadePerSecond = 1.f;  // alpha units per second after a curve

    void TakeTrace(const std::vector<engine::Ref<engine::Transform>>& trace, float time);
    void TakeTrace(const std::vector<engine::Vector3>& trace, float time);
};

class TrailsController : public engine::Component {
public:
    std::vector<engine::Ref<TraceController>> list_TraceController;

    void OnBegin() override;
    // One random trace between two random points; false (with a logged error) when the list has
    // no live template.
    bool Spawn();
    static engine::Vector3 GenerateRandomPos();
};
