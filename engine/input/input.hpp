#pragma once
// Raw input as the game reads it each frame: mouse buttons (down, held, up this frame) and position,
// touches with phases, keys. Screen points are pixels with the origin at the lower left.
//
// Backends and tests feed events (Feed...); they take effect in the frame's input phase, so a whole
// frame sees one consistent state. A press and a release of the same button fed before one frame are
// spread over two frames, so "down this frame" is never lost. Where no touch device reports, mouse
// button 0 drives touch 0; a real touch 0 also drives mouse button 0.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;        // pixels, lower-left origin
    Vector2 deltaPosition;   // pixels moved since the last frame
    float deltaTime = 0.f;   // seconds since the last change
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static int touchCount();
    // Out of range logs an error and returns an ended touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // Text typed this frame (UTF-8), as the keyboard or an on-screen keyboard produced it.
    static const std::string& inputString();

    // --- feeding (backends, tests) ---
    static void FeedMouseButton(int button, bool down, Vector2 position);
    static void FeedMouseMove(Vector2 position);
    // A touch device's finger; `down` false ends it.
    static void FeedTouch(int fingerId, bool down, Vector2 position);
    static void FeedKey(KeyCode key, bool down);
    static void FeedText(std::string_view utf8);

    // Applies the fed events; the frame's input phase calls it (installed on first use).
    static void ProcessFrame();
    static void Reset();
    // Makes sure the input phase runs in the current World.
    static void EnsureInstalled();
};

}  // namespace engine
