#pragma once
// WorldPointerEvents: lets the event system's pointer and drag events reach world objects. When no
// UI element lies under the pointer, the event system asks Raycast for the collider there (2D or
// 3D, through PointerPicking: the 2D hit nearest the camera, else the first 3D ray hit) and routes
// enter/exit, down, up, click and begin-drag/drag/end-drag to that object exactly as it does for UI,
// with the same handler interfaces of event_data.hpp:
//
//   class Crate : public engine::Component, public engine::IDragHandler {
//       void OnDrag(engine::PointerEventData& e) override {
//           // e.pointerCurrentRaycast.worldPosition: the world point under the pointer now
//       }
//   };
//   // the crate's object needs a BoxCollider2D (or any collider) and the scene an EventSystem
//
// Nothing is sent while no EventSystem is active (the event system's own rule). Objects with no
// collider, or with no picker installed (the physics module installs one with its first collider),
// are never hit. Units: screen pixels from the lower left; world units for worldPosition.
#include "engine/math/vector2.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

class WorldPointerEvents {
public:
    // The world object under the screen point as a raycast result: gameObject, screenPosition and
    // worldPosition (the hit point); graphic and canvas stay null. Empty when nothing is there.
    static RaycastResult Raycast(Vector2 screenPoint);
};

}  // namespace engine
