#pragma once
// Gesture: the record every gesture event carries (see gestures.hpp), plus the swipe directions
// and the thresholds that tell a tap from a drag and a drag from a swipe.
//
//   void Rocket::OnTouch(const engine::Gesture& g) {
//       if (g.pickedObject != &gameObject()) return;      // touched somewhere else
//       transform().SetPosition(g.WorldPoint(10.f));       // follow the finger, 10 units deep
//   }
//
// Units: screen points and deltas in pixels from the lower left; times in real (unscaled) seconds,
// so gestures keep working while the game's time scale is 0; depths in world units in front of the
// main camera; angles in degrees counter-clockwise from screen right.
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/camera.hpp"

namespace engine {

// Eight-way direction of a movement on screen; Other when there is no movement or it lies outside
// the tolerance of every direction.
enum class SwipeDirection { Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight, Other };

// Pixel values are given at `referenceDpi` and scaled by Screen::dpi() / referenceDpi, so a finger
// has to travel the same physical distance on every screen.
struct GestureSettings {
    float referenceDpi = 96.f;        // dots per inch the pixel values below are given at
    float moveThreshold = 10.f;       // pixels from the start beyond which a touch drags (and is no tap)
    float tapMaxTime = 0.5f;          // seconds a simple tap may last at most
    float swipeSpeed = 400.f;         // pixels per second a dragging finger must reach to swipe
    float directionTolerance = 22.5f; // degrees around each of the eight directions; 22.5 covers all
};

struct Gesture {
    int fingerId = 0;
    Vector2 position;       // where the finger is now
    Vector2 startPosition;  // where it went down
    Vector2 deltaPosition;  // moved since the last frame
    float deltaTime = 0.f;  // seconds since the last frame
    float actionTime = 0.f; // seconds since the finger went down
    // Direction and vector from the start to the current position (Other when it has not moved).
    SwipeDirection swipe = SwipeDirection::Other;
    Vector2 swipeVector;
    float swipeLength = 0.f;
    // The collider's object under the finger when it went down, kept for the whole touch; empty
    // when there was none or it has been destroyed since.
    Ref<GameObject> pickedObject;
    Vector3 pickedPoint;    // world point of that hit
    int touchCount = 0;     // fingers on the screen this frame

    // The finger's world point `depth` units in front of the main camera; without a main camera an
    // error is logged and the origin returned.
    Vector3 WorldPoint(float depth) const {
        const Camera* camera = Camera::main();
        if (!camera) {
            Log::Error("Gesture.WorldPoint: there is no main camera");
            return Vector3::zero();
        }
        return camera->ScreenToWorldPoint(Vector3(position.x, position.y, depth));
    }
};

}  // namespace engine
