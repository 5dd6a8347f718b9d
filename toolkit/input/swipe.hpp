#pragma once
// Varnok::Swipe: turns the primary pointer (mouse button 0, which touch 0 also drives) into
// class-wide events: one swipe direction per press, press and release, short and long clicks, and
// a hold event every frame of a press that has not swiped yet. Place one in a scene; listeners
// subscribe to the static events, with no reference to the component, when they become active and
// unsubscribe when they become inactive (the events outlive every scene).
//
//   Varnok::Swipe::OnMouseClickUpFast += engine::Delegate<void(engine::Vector3)>(this, &Map::OnClick);
//
// Positions are screen pixels from the lower left (z = 0); times are scaled seconds, so while the
// game is paused every click is fast and the hold event never fires. Per frame, in this order:
//   press    OnSwipeMouseDown(press position); the timer restarts
//   hold     the timer grows; after 0.3 s OnUpdateLongHoldBeforeSwipe(pointer) until the press
//            swipes; a movement of more than 10 px on an axis is classed by its slope angle into one
//            of OnSwipeRight / Up / Down / Left, each followed by OnSwipeAnyDir(pointer); then the
//            press swipes no more. rightAngleSens and leftAngleSens (degrees) are the half-widths
//            of the horizontal sectors; a near-vertical movement within 1 degree of the vertical
//            gives nothing in that frame (unless it goes up and to the right)
//   release  OnSwipeMouseUP(pointer); when press and release lie within 0.1 world units of each
//            other (through the main camera) it is a click: OnMouseClickUpFast under 0.3 s held,
//            else OnMouseClickUpLong
// Main thread only. State: the ten static events, for the run.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace Varnok {

class Swipe : public engine::Component {
public:
    using DoSwipe = engine::Event<>;
    using DoSwipePos = engine::Event<engine::Vector3>;

    static inline DoSwipe OnSwipeUp;
    static inline DoSwipe OnSwipeDown;
    static inline DoSwipe OnSwipeLeft;
    static inline DoSwipe OnSwipeRight;
    static inline DoSwipePos OnSwipeAnyDir;
    static inline DoSwipePos OnSwipeMouseDown;
    static inline DoSwipePos OnSwipeMouseUP;
    static inline DoSwipePos OnMouseClickUpFast;
    static inline DoSwipePos OnMouseClickUpLong;
    static inline DoSwipePos OnUpdateLongHoldBeforeSwipe;

    float rightAngleSens = 45.f;  // degrees
    float leftAngleSens = 45.f;   // degrees
    float _clickTimer = 0.f;      // seconds held in the current press
    engine::Vector2 currentPos;   // pixels, where the current press began
    bool activeInput = false;     // the current press may still swipe

    // Slope angle of the segment in degrees, in -90..90: the plain arctangent of dy / dx, so it does
    // not tell left from right. A zero dx gives +-90; both differences zero give 0.
    static float GetAngle(engine::Vector3 form, engine::Vector3 to);
    static float RadToDegree(float radius);

    void Tick() override { DirectionAngleInput(); }

private:
    void DirectionAngleInput();
    void Hold(engine::Vector3 pointer);
    void Release(engine::Vector3 pointer);
    void Right();
    void Up();
    void Down();
    void Left();
    void Raise(DoSwipe& direction);
};

}  // namespace Varnok
