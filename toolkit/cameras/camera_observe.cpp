/*
 * Drags a camera with the pointer and lets it glide on after a quick release. Each LateTick takes
 * one of three paths: button held, button just released, or gliding. A value in
 * _beginPressViewportPos marks a tracked press and is what tells the release frame from the idle
 * ones. The release sets the glide's speed and direction, which later frames use up. Every move
 * passes through MoveTo, which applies the limits worked out by CalculateBorders.
 */
#include "toolkit/cameras/camera_observe.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "toolkit/extensions.hpp"

namespace {

constexpr float kCameraZ = -10.f;
constexpr float kStill = 0.01f;        // world units a held pointer must move to drag
constexpr float kShortestFlick = 0.1f;  // viewport units
constexpr float kLongestFlick = 0.25f;  // seconds from press to release
constexpr float kGlideEnds = 0.2f;      // glide speed at or below which it stops

// value clamped to [low, high], tested against low first: with low above high it pins at an edge.
float Pin(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

void CameraObserve::OnCreate() {
    instance = this;
    if (Borders) defAreaScale = Borders->transform().localScale();
}

void CameraObserve::OnBegin() {
    _camera = GetComponent<engine::Camera>();
    // The two calls below use the camera and Borders without checking them, so this test has to
    // come first.
    if (!Ready()) return;
    CalculateBorders();
    // A press is recorded even with no button down, so the first LateTick without one takes the
    // release path, whose MoveTo brings the camera inside its limits.
    StartPress();
}

void CameraObserve::EnableDisable(bool _enable) {
    SetEnabled(_enable);
    // A press point left from before the pause would make the camera jump to it on the next held
    // or released frame.
    if (_enable) _beginPressViewportPos.reset();
}

void CameraObserve::LateTick() {
    if (!Ready()) return;
    engine::Transform& self = transform();
    if (Borders->transform().hasChanged) {
        // The flag is cleared here so that the limits are worked out again only after the next
        // change of the area.
        Borders->transform().hasChanged = false;
        CalculateBorders();
    }
    if (engine::Input::GetMouseButton(0)) {
        if (Extensions::IsPointerOverUIObject()) return;
        // The first held frame only records the grab point; dragging starts with the next one.
        if (!_beginPressViewportPos) {
            StartPress();
            return;
        }
        const engine::Vector3 pointer = PointerWorld();
        // The pointer's world position already includes earlier camera moves, so this is only the
        // error still left. If x = 3 was grabbed and the pointer is now over x = 1, moving the
        // camera by +2 puts x = 3 back under it. The grab point therefore stays fixed for the
        // whole drag.
        const engine::Vector2 d = _beginPressWordPos - engine::Vector2(pointer.x, pointer.y);
        if (d.magnitude() <= kStill) return;
        IsScrollingNow = true;
        _swipeWord = d;
        MoveTo(self.position() + engine::Vector3(d.x, d.y, 0.f));
        return;
    }
    if (_beginPressViewportPos) {
        const engine::Vector3 pointer = PointerWorld();
        const engine::Vector2 d = _beginPressWordPos - engine::Vector2(pointer.x, pointer.y);
        MoveTo(self.position() + engine::Vector3(d.x, d.y, 0.f));
        // Start minus end points against the finger, the same way the camera moves in a drag, so
        // the glide continues the motion.
        const engine::Vector2 f = *_beginPressViewportPos - PointerViewport();
        const float held = engine::Time::time() - _timeStartSwipe;
        // Requiring held above zero protects the division below when press and release share one
        // time stamp.
        const bool flick = f.magnitude() >= kShortestFlick && held <= kLongestFlick && held > 0.f;
        // A flick of 0.2 viewport units in 0.1 s gives 2 x 0.2 / 0.1 = 4. With the factor 0.8 the
        // next speeds are 3.2 and 2.56, and the glide ends after 14 steps. A slow or short release
        // stores 0, which also cancels an older glide.
        _acceleration = flick ? 2.f * f.magnitude() / held : 0.f;
        _swipeDirection = f.normalized();
        _beginPressViewportPos.reset();
        IsScrollingNow = false;
        return;
    }
    if (UseInirtia && _acceleration > kGlideEnds) {
        const engine::Vector2 step = _swipeDirection * (_acceleration * engine::Time::deltaTime());
        _acceleration *= InertiaReduse;
        MoveTo(self.position() + engine::Vector3(step.x, step.y, 0.f));
    }
}

void CameraObserve::CalculateBorders() {
    const engine::Bounds area = Borders->bounds();
    const engine::Vector2 c(area.center.x, area.center.y);
    const engine::Vector2 s(area.size().x, area.size().y);
    const float height = 2.f * _camera->orthographicSize();
    const engine::Vector2 v(height * _camera->aspect(), height);
    // For an area 20 wide centred on 0, a view 10 wide and offsets of 2, x runs from -10 + 5 + 2 =
    // -3 to 3. Half the view is taken off because the limits apply to the camera's centre.
    _minBorders = {c.x - s.x / 2.f + v.x / 2.f + LeftOffset, c.y - s.y / 2.f + v.y / 2.f + DownOffset};
    _maxBorders = {c.x + s.x / 2.f - v.x / 2.f - RightOffset, c.y + s.y / 2.f - v.y / 2.f - UpOffset};
}

void CameraObserve::StartPress() {
    _beginPressViewportPos = PointerViewport();
    const engine::Vector3 pointer = PointerWorld();
    _beginPressWordPos = {pointer.x, pointer.y};
    _timeStartSwipe = engine::Time::time();
}

void CameraObserve::MoveTo(engine::Vector3 candidate) {
    engine::Transform& self = transform();
    const float x = Pin(candidate.x, _minBorders.x, _maxBorders.x);
    // With onlyXScroll the present height is kept as it is, without clamping.
    const float y = onlyXScroll ? self.position().y : Pin(candidate.y, _minBorders.y, _maxBorders.y);
    self.SetPosition({x, y, kCameraZ});
}

engine::Vector3 CameraObserve::PointerWorld() const {
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return _camera->ScreenToWorldPoint({mouse.x, mouse.y, 10.f});
}

engine::Vector2 CameraObserve::PointerViewport() const {
    const engine::Vector3 viewport = _camera->ScreenToViewportPoint(engine::Input::mousePosition());
    return {viewport.x, viewport.y};
}

engine::Camera* CameraObserve::Ready() {
    if (_camera && Borders) return _camera.get();
    if (!reported_) {
        reported_ = true;
        engine::Log::Error("CameraObserve: \"" + name() + "\" has " + (_camera ? "no Borders" : "no camera") +
                           "; the camera stays where it is");
    }
    return nullptr;
}
