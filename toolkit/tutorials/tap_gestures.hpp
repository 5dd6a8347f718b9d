#pragma once
// The gestures animated by the finger's own clip: the tween only measures one pass of the clip at
// a fixed spot. Tap is the model; the others differ in their clip, their length and how they take
// a parent:
//
//   Tap, Point, DoubleTap, Clean, Shake, Wipe  SetParent: the finger follows the transform
//   TapNHold                                   follows it and becomes its child at each play
//   Twist                                      becomes its child at once and follows it
//   Zoom                                       becomes its child at once
//
// Positions are world points; one given as a transform is its position at construction (not
// followed unless SetParent receives it). Units: world units, seconds.
#include <string>

#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "toolkit/tutorials/finger_animations.hpp"
#include "toolkit/tutorials/gesture_primitive.hpp"

// Tap or Tap_Scaling, one pass of the "Tap" clip per loop.
class Tap : public Zorv_Tutorials::GesturePrimitive<Tap> {
public:
    engine::Vector3 tapPosition;
    bool scaleWhileTap = false;

    Tap(const engine::Vector3& position, bool scaleWhileTap) : tapPosition(position), scaleWhileTap(scaleWhileTap) {}
    Tap(const engine::Transform& position, bool scaleWhileTap) : Tap(position.position(), scaleWhileTap) {}

    Tap& SetParent(engine::Transform& target);
    void DefineAnimation() override;
    void CreateTweens() override;
};

// "Point_" followed by the direction, one pass of "Point_Up" per loop.
class Point : public Zorv_Tutorials::GesturePrimitive<Point> {
public:
    engine::Vector3 pointPosition;
    Zorv_Tutorials::Directions direction;

    Point(const engine::Vector3& position, Zorv_Tutorials::Directions direction)
        : pointPosition(position), direction(direction) {}
    Point(const engine::Transform& position, Zorv_Tutorials::Directions direction)
        : Point(position.position(), direction) {}

    Point& SetParent(engine::Transform& target);
    void DefineAnimation() override;
    void CreateTweens() override;
};

// Press, then hold for `duration` per loop (a negative duration holds for INFINITY_SECONDS);
// each loop presses again.
class TapNHold : public Zorv_Tutorials::GesturePrimitive<TapNHold> {
public:
    engine::Vector3 tapPosition;

    TapNHold(const engine::Vector3& position, float holdSeconds);
    TapNHold(const engine::Transform& position, float holdSeconds) : TapNHold(position.position(), holdSeconds) {}

    TapNHold& SetParent(engine::Transform& target);
    void DefineAnimation() override;
    void CreateTweens() override;
};

// Rubbing in place, one pass of "Tap" per loop. The scaling flag is kept and not used.
class Clean : public Zorv_Tutorials::GesturePrimitive<Clean> {
public:
    engine::Vector3 tapPosition;
    bool scaleWhileTap = false;

    Clean(const engine::Vector3& position, bool scaleWhileTap) : tapPosition(position), scaleWhileTap(scaleWhileTap) {}
    Clean(const engine::Transform& position, bool scaleWhileTap) : Clean(position.position(), scaleWhileTap) {}

    Clean& SetParent(engine::Transform& target);
    void DefineAnimation() override;
    void CreateTweens() override;
};

// Double_Tap whatever the scaling flag says.
class DoubleTap : public Zorv_Tutorials::GesturePrimitive<DoubleTap> {
public:
    engine::Vector3 tapPosition;

    DoubleTap(const engine::Vector3& position, bool /*scaleWhileTap*/) : tapPosition(position) {}
    DoubleTap(const engine::Transform& position, bool scaleWhileTap) : DoubleTap(position.position(), scaleWhileTap) {}

    DoubleTap& SetParent(engine::Transform& target);
    void DefineAnimation() override;
    void CreateTweens() override;
};

enum class ZoomType : int { In = 0, Out = 1 };
enum class RotationType : int { ClockWise = 0, CounterClockWise = 1 };

class Shake : public Zorv_Tutorials::GesturePrimitive<Shake> {
public:
    engine::Vector3 shakePosition;
    ZoomType type = ZoomType::In;  // never set

    explicit Shake(const engine::Vector3& position) : shakePosition(position) {}
    explicit Shake(const engine::Transform& position) : Shake(position.position()) {}

    Shake& SetParent(engine::Transform& target);
    void Complete() override;
    void DefineAnimation() override;
    void CreateTweens() override;
};

// "Twist_ClockWise" or "Twist_CounterClockWise", one pass of "Twist_ClockWise" per loop.
class Twist : public Zorv_Tutorials::GesturePrimitive<Twist> {
public:
    engine::Vector3 twistPosition;
    RotationType rotationType;

    Twist(const engine::Vector3& position, RotationType rotation) : twistPosition(position), rotationType(rotation) {}
    Twist(const engine::Transform& position, RotationType rotation) : Twist(position.position(), rotation) {}

    Twist& SetParent(engine::Transform& target);
    void DefineAnimation() override;
    void CreateTweens() override;
};

class Wipe : public Zorv_Tutorials::GesturePrimitive<Wipe> {
public:
    engine::Vector3 cleanPosition;

    explicit Wipe(const engine::Vector3& position) : cleanPosition(position) {}
    explicit Wipe(const engine::Transform& position) : Wipe(position.position()) {}

    Wipe& SetParent(engine::Transform& target);
    void DefineAnimation() override;
    void CreateTweens() override;
};

// "Zoom_In" or "Zoom_Out"; every creation of its tween adds a step callback that logs
// "Step Complete".
class Zoom : public Zorv_Tutorials::GesturePrimitive<Zoom> {
public:
    engine::Vector3 tapPosition;
    ZoomType type;

    Zoom(const engine::Vector3& position, ZoomType type) : tapPosition(position), type(type) {}
    Zoom(const engine::Transform& position, ZoomType type) : Zoom(position.position(), type) {}

    Zoom& SetParent(engine::Transform& target);
    void Complete() override;
    void DefineAnimation() override;
    void CreateTweens() override;
};

std::string_view RotationTypeName(RotationType type);
std::string_view ZoomTypeName(ZoomType type);
