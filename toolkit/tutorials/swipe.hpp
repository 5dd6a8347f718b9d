#pragma once
// Swipe: the finger swipes in place in a direction ("Swipe_" followed by the direction, the tween
// only measuring one pass of "Swipe_Up"), or is moved from a start point to an end point over that
// length while a stationary swipe clip plays. The two-point clip follows the larger of the two
// distances: vertical (Swipe_Up_ or Swipe_Down_Stationary) only when the y distance is larger,
// otherwise horizontal (Swipe_Right_ or Swipe_Left_Stationary). Pause also pauses the tween.
// Units: world points, seconds.
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "toolkit/tutorials/finger_animations.hpp"
#include "toolkit/tutorials/gesture_primitive.hpp"

class Swipe : public Zorv_Tutorials::GesturePrimitive<Swipe> {
public:
    enum class SwipeType : int { Position = 0, Interval = 1 };

    engine::Vector3 position;
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
    Zorv_Tutorials::Directions direction = Zorv_Tutorials::Directions::Up;
    SwipeType swipeType = SwipeType::Position;
    Zorv_Tutorials::FingerAnimations swipeAnimation = Zorv_Tutorials::FingerAnimations::None;

    Swipe(const engine::Vector3& at, Zorv_Tutorials::Directions direction);
    Swipe(const engine::Transform& at, Zorv_Tutorials::Directions direction) : Swipe(at.position(), direction) {}
    Swipe(const engine::Vector3& start, const engine::Vector3& end);
    Swipe(const engine::Transform& start, const engine::Transform& end) : Swipe(start.position(), end.position()) {}

    Swipe& SetUpdate(bool unscaled) { return TutorialPrimitiveBase::SetUpdate<Swipe>(unscaled); }

    void Pause() override;
    void DefineAnimation() override;
    void CreateTweens() override;

    // The stationary clip of a swipe from `start` to `end`.
    static Zorv_Tutorials::FingerAnimations StationaryClip(const engine::Vector3& start, const engine::Vector3& end);
};
