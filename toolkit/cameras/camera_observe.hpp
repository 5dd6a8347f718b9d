#pragma once
// CameraObserve: lets the player look around a scene larger than the screen by dragging it. While
// the primary button (or finger) is held, the camera moves so that the world point grabbed at the
// press stays under the finger; a quick flick released within 0.25 s of the press (at least 0.1
// viewport units long) keeps the camera gliding with speed 2 x length / time, in the flick's
// direction, the speed shrinking by InertiaReduse every frame until it is 0.2 or less. The camera
// centre always stays inside the sprite `Borders`, shrunk by the view and the four offsets; with a
// `Borders` smaller than that the clamp pins the camera at one edge. A press over a UI element
// leaves the camera alone.
//
//   auto& look = camera.AddComponent<CameraObserve>();
//   look.Borders = &background.GetComponent<engine::SpriteRenderer>();   // set by the scene builder
//   look.onlyXScroll = true;                                            // a side-scrolling scene
//   CameraObserve::instance->EnableDisable(false);                       // while a dialog is open
//
// The glide speed is measured in viewport units per second and applied in world units per second,
// decaying per frame, not per second. Without a camera on its object, or without `Borders`, the
// component logs an error once and the camera stays where it is. Offsets in world units; game time.
// Main thread only. State: `instance`, the last created.
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

class CameraObserve : public engine::Component {
public:
    static inline engine::Ref<CameraObserve> instance;

    engine::Ref<engine::SpriteRenderer> Borders;
    bool UseInirtia = true;
    float InertiaReduse = 0.8f;  // factor applied to the glide speed every frame
    float LeftOffset = 2.f;
    float RightOffset = 2.f;
    float UpOffset = 2.f;
    float DownOffset = 2.f;
    bool IsScrollingNow = false;
    bool onlyXScroll = false;
    engine::Vector3 defAreaScale;

    void OnCreate() override;
    void OnBegin() override;
    void LateTick() override;

    // Enables or disables the component; enabling also forgets any tracked press.
    void EnableDisable(bool _enable);

    // The allowed range of the camera centre, and the glide in progress (for callers and tests).
    engine::Vector2 minBorders() const { return _minBorders; }
    engine::Vector2 maxBorders() const { return _maxBorders; }
    float acceleration() const { return _acceleration; }
    engine::Vector2 swipeDirection() const { return _swipeDirection; }

private:
    void CalculateBorders();
    void StartPress();
    void MoveTo(engine::Vector3 candidate);
    engine::Vector3 PointerWorld() const;
    engine::Vector2 PointerViewport() const;
    // The camera, or null after logging (once) that there is none or no Borders.
    engine::Camera* Ready();

    engine::Vector2 _minBorders;
    engine::Vector2 _maxBorders;
    engine::Ref<engine::Camera> _camera;
    engine::Vector2 _beginPressWordPos;
    engine::Vector2 _swipeWord;
    std::optional<engine::Vector2> _beginPressViewportPos;
    float _timeStartSwipe = -1.f;
    engine::Vector2 _swipeDirection;
    float _acceleration = 0.f;
    bool reported_ = false;
};
