/*
 * Follows one mouse-button press from frame to frame and turns it into direction, hold and click
 * events. On a press DirectionAngleInput stores the start, restarts the timer and opens the press
 * for swiping; Hold then compares the pointer with that start, and Release tests for a click. The
 * steps share currentPos, _clickTimer and activeInput, so the press has to be handled first. A
 * direction found in Hold goes through Raise, which closes the press to further swipes.
 */
#include "toolkit/input/swipe.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"

namespace Varnok {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kMovePixels = 10.f;       // exclusive threshold of a swipe, per axis
constexpr float kLongPress = 0.3f;        // seconds
constexpr float kClickDistance = 0.1f;    // world units between press and release
constexpr float kNearVertical = 89.f;     // degrees

}  // namespace

float Swipe::GetAngle(engine::Vector3 form, engine::Vector3 to) {
    const float dx = to.x - form.x;
    const float dy = to.y - form.y;
    // 0 / 0 would be NaN, which fails every comparison in Hold. A zero dx alone divides to an
    // infinity, whose arctangent is 90 or -90 degrees.
    if (dx == 0.f && dy == 0.f) return 0.f;
    return std::atan(dy / dx) * 180.f / kPi;
}

float Swipe::RadToDegree(float radius) { return radius * 180.f / kPi; }

void Swipe::DirectionAngleInput() {
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        currentPos = {pointer.x, pointer.y};
        activeInput = true;
        _clickTimer = 0.f;
        OnSwipeMouseDown.Invoke({currentPos.x, currentPos.y, 0.f});
    }
    if (engine::Input::GetMouseButton(0)) Hold(pointer);
    if (engine::Input::GetMouseButtonUp(0)) Release(pointer);
}

void Swipe::Hold(engine::Vector3 pointer) {
    // Counted before the activeInput test, so the time goes on growing after a swipe and Release
    // sees the full length of the press.
    _clickTimer += engine::Time::deltaTime();
    if (!activeInput) return;
    if (_clickTimer > kLongPress) OnUpdateLongHoldBeforeSwipe.Invoke(pointer);

    const float angle = GetAngle({currentPos.x, currentPos.y, 0.f}, pointer);
    const float dx = pointer.x - currentPos.x;
    const float dy = pointer.y - currentPos.y;
    const float rs = rightAngleSens;
    const float ls = leftAngleSens;
    const bool narrow = dx >= -kMovePixels && dx <= kMovePixels;
    if (dx > kMovePixels) {
        // At 45 the sectors meet: 20 px right and 5 up is 14 degrees, so Right. At 30, a slope of
        // 50 degrees matches nothing and the next frame tries again.
        if (-rs < angle && angle < rs) return Right();
        if (angle >= 90.f - rs) return Up();
        if (angle <= -(90.f - rs)) return Down();
    } else if (dx < -kMovePixels) {
        // Leftward the sign flips: 20 px left and 30 up is -56 degrees, which is Up.
        if (-ls < angle && angle < ls) return Left();
        if (angle >= 90.f - ls) return Down();
        if (angle <= -(90.f - ls)) return Up();
    } else if (narrow && dy > kMovePixels && dx > 0.f) {
        // With dx at most 10 and dy above 10 the slope exceeds 45 degrees, so Right needs a
        // rightAngleSens above 45.
        if (rs < angle && angle <= 90.f) return Up();
        if (-rs <= angle && angle <= rs) return Right();
    } else if (narrow && dy > kMovePixels && dx < 0.f) {
        if (-kNearVertical <= angle && angle < -(90.f - rs)) return Up();
        if (angle >= -ls) return Left();
    } else if (narrow && dy < -kMovePixels && dx > 0.f) {
        if (-kNearVertical < angle && angle < -(90.f - rs)) return Down();
        if (angle >= -rs) return Right();
    } else if (narrow && dy < -kMovePixels && dx < 0.f) {
        if (ls < angle && angle < kNearVertical) return Down();
        if (angle <= ls) return Left();
    }
}

void Swipe::Release(engine::Vector3 pointer) {
    OnSwipeMouseUP.Invoke(pointer);
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 from = camera->ScreenToWorldPoint({currentPos.x, currentPos.y, 0.f});
        const engine::Vector3 to = camera->ScreenToWorldPoint(pointer);
        if (engine::Vector2::Distance({from.x, from.y}, {to.x, to.y}) < kClickDistance) {
            const float held = _clickTimer;
            _clickTimer = 0.f;
            (held < kLongPress ? OnMouseClickUpFast : OnMouseClickUpLong).Invoke(pointer);
        }
    } else {
        engine::Log::Error("Swipe ► no main camera: a release cannot be told a click");
    }
    activeInput = false;
}

void Swipe::Raise(DoSwipe& direction) {
    // Cleared before the listeners run, so they already find the press spent.
    activeInput = false;
    direction.Invoke();
    OnSwipeAnyDir.Invoke(engine::Input::mousePosition());
}

void Swipe::Right() { Raise(OnSwipeRight); }
void Swipe::Up() { Raise(OnSwipeUp); }
void Swipe::Down() { Raise(OnSwipeDown); }
void Swipe::Left() { Raise(OnSwipeLeft); }

}  // namespace Varnok
