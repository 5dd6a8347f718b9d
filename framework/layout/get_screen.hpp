#pragma once
// Zorv::GetScreen: the camera the layout helpers measure against and the part of the world it
// shows. Every call looks the camera up again, so it follows camera changes and scene loads.
//
//   float leftEdge = Zorv::GetScreen::left();          // world x of the view's left edge
//   engine::Vector3 world = Zorv::GetScreen::ScreenToWorldPoint({px, py, 10});
//
// Units: world units for the bounds (the camera's orthographic size is its half height; the half
// width is size x aspect); screen points in pixels from the lower left. The bounds ignore the
// camera's rotation, as the game's cameras are never rotated.
// With no camera at all the bounds and conversions are zero and a warning is logged.
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Camera;
}

namespace Zorv {

class GetScreen {
public:
    // The main camera (tagged "MainCamera"); else the first camera named "Main Camera"; else the
    // first camera; else null. Only active and enabled cameras count.
    static engine::Camera* FindCamera();

    // (x - size x aspect, y - size, z) and (x + size x aspect, y + size, z) of the camera; the zero
    // vector for a null camera.
    static engine::Vector3 MinWorld(const engine::Camera* camera);
    static engine::Vector3 MaxWorld(const engine::Camera* camera);

    // Bounds and size of the found camera's view.
    static float left();
    static float right();
    static float bottom();
    static float top();
    static float width();
    static float height();

    static engine::Vector3 ScreenToWorldPoint(const engine::Vector3& point);
    // Only x and y of the camera's world-to-screen conversion.
    static engine::Vector2 WorldToScreenPoint(const engine::Vector3& point);
};

}  // namespace Zorv
