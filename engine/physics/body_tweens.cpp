/*
 * Each tween is a getter and setter pair sharing a Ref to the body, which both test on every call:
 * once it is empty, the getter reads zero and the setter does nothing.
 */
#include "engine/physics/body_tweens.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

Tween BodyTweens::Move(Rigidbody2D& body, Vector2 end, float duration) {
    Ref<Rigidbody2D> target(&body);
    return Tweens::To<Vector2>(
        &body, [target] { return target ? target->position() : Vector2::zero(); },
        [target](Vector2 p) {
            if (target) target->MovePosition(p);
        },
        end, duration);
}

Tween BodyTweens::MoveX(Rigidbody2D& body, float end, float duration) {
    Ref<Rigidbody2D> target(&body);
    return Tweens::To<float>(
        &body, [target] { return target ? target->position().x : 0.f; },
        [target](float x) {
            // The current y is read at each step, so motion on that axis is kept: a body that has
            // fallen from y 5 to 3 gets (x, 3).
            if (target) target->MovePosition(Vector2(x, target->position().y));
        },
        end, duration);
}

Tween BodyTweens::MoveY(Rigidbody2D& body, float end, float duration) {
    Ref<Rigidbody2D> target(&body);
    return Tweens::To<float>(
        &body, [target] { return target ? target->position().y : 0.f; },
        [target](float y) {
            if (target) target->MovePosition(Vector2(target->position().x, y));
        },
        end, duration);
}

}  // namespace engine
