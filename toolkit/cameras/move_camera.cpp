/*
 * Answers each swipe with one eased step of objectToMove. While the component is active, TapMove
 * receives the end of a swipe, turns its direction into a signed offset and has CheckRestrictions
 * turn that into an absolute destination for the tween.
 */
#include "toolkit/cameras/move_camera.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/gestures.hpp"
#include "engine/tween/tweens.hpp"

void MoveCamera::OnActivate() { engine::Gestures::swipeEnd() += {this, &MoveCamera::TapMove}; }

void MoveCamera::OnDeactivate() { engine::Gestures::swipeEnd() -= {this, &MoveCamera::TapMove}; }

void MoveCamera::TapMove(const engine::Gesture& gesture) {
    // CheckRestrictions applies its limits only when both markers exist, so a swipe without them
    // is stopped here rather than moving without bounds.
    if (!objectToMove || !topLeft || !bottomRight) {
        engine::Log::Error("MoveCamera: \"" + name() + "\" misses " +
                           (!objectToMove ? "the object to move" : "a corner marker") + "; the swipe moves nothing");
        return;
    }
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    float dx = 0.f;
    float dy = 0.f;
    // The signs run against the swipe: with x = 5 and y = 3, UpLeft gives (5, -3). A diagonal
    // takes the full step on both axes.
    switch (gesture.swipe) {
        case engine::SwipeDirection::Left: dx = fx; break;
        case engine::SwipeDirection::Right: dx = -fx; break;
        case engine::SwipeDirection::Up: dy = -fy; break;
        case engine::SwipeDirection::Down: dy = fy; break;
        case engine::SwipeDirection::UpLeft: dx = fx; dy = -fy; break;
        case engine::SwipeDirection::UpRight: dx = -fx; dy = -fy; break;
        case engine::SwipeDirection::DownLeft: dx = fx; dy = fy; break;
        case engine::SwipeDirection::DownRight: dx = -fx; dy = fy; break;
        case engine::SwipeDirection::Other: break;
    }
    engine::Tweens::Move(*objectToMove, CheckRestrictions(dx, dy), timing).SetEase(engine::Ease::OutQuart);
}

engine::Vector3 MoveCamera::CheckRestrictions(float dx, float dy) const {
    const engine::Vector3 p = transform().position();
    float nx = p.x + dx;
    float ny = p.y + dy;
    if (topLeft && bottomRight) {
        // topLeft supplies the smallest x and the largest y, bottomRight the largest x and the
        // smallest y. From x = 3 a step of 5 would reach 8; with the right marker at 6 the result
        // is 6.
        const engine::Vector3 tl = topLeft->position();
        const engine::Vector3 br = bottomRight->position();
        if (nx <= tl.x) nx = tl.x;
        if (nx >= br.x) nx = br.x;
        if (ny >= tl.y) ny = tl.y;
        if (ny <= br.y) ny = br.y;
    }
    return {nx, ny, p.z};
}
