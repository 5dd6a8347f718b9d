#pragma once
// MoveCamera: moves a scene object one fixed step per swipe, against the swipe, so the content
// follows the finger (a left swipe moves it x units right), staying within two corner markers. The
// step is eased (quartic out) over `timing` seconds.
//
//   auto& pager = go.AddComponent<MoveCamera>();
//   pager.objectToMove = &world.transform();
//   pager.x = 5; pager.y = 0; pager.timing = 0.4f;
//   pager.topLeft = &leftMarker.transform(); pager.bottomRight = &rightMarker.transform();
//
// The limits are measured from this component's own position: a step that would pass a marker
// stops exactly on it. Without objectToMove or a marker a swipe is logged and moves nothing. World
// units, seconds, game time. Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/input/gesture.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Transform;
}

class MoveCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> objectToMove;
    int x = 0;  // world units per horizontal step
    int y = 0;  // world units per vertical step
    float timing = 0.5f;  // seconds
    engine::Ref<engine::Transform> topLeft;
    engine::Ref<engine::Transform> bottomRight;

    void OnActivate() override;
    void OnDeactivate() override;

    // The handler of the gesture layer's swipe end.
    void TapMove(const engine::Gesture& gesture);
    // This component's position moved by (dx, dy), held between the markers.
    engine::Vector3 CheckRestrictions(float dx, float dy) const;
};
