#pragma once
// Tweens that move a 2D body the physics way: each step hands the next point to MovePosition, which
// the body reaches at the next fixed step, so contacts and triggers happen on the way. The tween
// dies with the body. Units: world units, seconds.
//
//   BodyTweens::Move(crate.GetComponent<Rigidbody2D>(), {4.f, 0.f}, 1.5f).SetEase(Ease::InOutSine);
#include "engine/math/vector2.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class Rigidbody2D;

class BodyTweens {
public:
    static Tween Move(Rigidbody2D& body, Vector2 end, float duration);
    static Tween MoveX(Rigidbody2D& body, float end, float duration);
    static Tween MoveY(Rigidbody2D& body, float end, float duration);
};

}  // namespace engine
