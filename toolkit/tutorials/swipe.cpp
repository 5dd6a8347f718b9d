/*
 * Plays a swipe either in place, with a tween that only counts time, or between two points, with a
 * tween that moves the hand. swipeType, fixed by the constructor used, selects the branch in both
 * DefineAnimation and CreateTweens.
 */
#include "toolkit/tutorials/swipe.hpp"

#include <cmath>
#include <string>

using Zorv_Tutorials::DirectionName;
using Zorv_Tutorials::FingerAnimations;
using Zorv_Tutorials::FingerUtils;

Swipe::Swipe(const engine::Vector3& at, Zorv_Tutorials::Directions direction)
    : position(at), direction(direction), swipeType(SwipeType::Position) {}

Swipe::Swipe(const engine::Vector3& start, const engine::Vector3& end)
    : startPosition(start), endPosition(end), swipeType(SwipeType::Interval), swipeAnimation(StationaryClip(start, end)) {}

// From (0, 0) to (3, 1) dx is 3 and dy is 1, giving Swipe_Right_Stationary. Equal distances count
// as horizontal, identical points give right, and z is ignored.
FingerAnimations Swipe::StationaryClip(const engine::Vector3& start, const engine::Vector3& end) {
    const float dx = std::fabs(start.x - end.x);
    const float dy = std::fabs(start.y - end.y);
    if (dy > dx) return start.y <= end.y ? FingerAnimations::Swipe_Up_Stationary : FingerAnimations::Swipe_Down_Stationary;
    return start.x <= end.x ? FingerAnimations::Swipe_Right_Stationary : FingerAnimations::Swipe_Left_Stationary;
}

void Swipe::Pause() {
    // The base class freezes only the clip; without this the hand would keep gliding to
    // endPosition.
    if (tween.IsActive()) tween.Pause();
    GesturePrimitive<Swipe>::Pause();
}

void Swipe::DefineAnimation() {
    auto* hand = finger.get();
    if (!hand) return;
    if (swipeType == SwipeType::Position) {
        hand->SetAnimation("Swipe_" + std::string(DirectionName(direction)), "", true);
    } else {
        hand->SetAnimation(swipeAnimation, FingerAnimations::None, true);
    }
}

void Swipe::CreateTweens() {
    if (swipeType == SwipeType::Position) {
        StartNumberTween(position, FingerUtils::SWIPE_ANIM_LEENGTH);
        return;
    }
    Kill();
    auto* hand = finger.get();
    if (!hand) return;
    // Chosen again here because the public end points may have changed since construction.
    swipeAnimation = StationaryClip(startPosition, endPosition);
    hand->SetAnimation(swipeAnimation, FingerAnimations::None, true);
    // Move receives only the end point, so each start must first put the hand back.
    hand->transform().SetPosition(startPosition);
    tween = engine::Tweens::Move(hand->transform(), endPosition, FingerUtils::SWIPE_ANIM_LEENGTH);
    tParams().ApplyTo(tween);
}
