/*
 * Forwards every call to the runner component on the animated object: TransformItem::Of finds or
 * adds it, and the runner's start operation replaces what that kind was doing. The runner belongs
 * to the object of _from, never to _to, so several objects can head for one target independently,
 * while two calls of a kind for the same _from compete for one slot.
 */
#include "toolkit/motion/transform_extensions.hpp"

#include "toolkit/motion/transform_item.hpp"

using engine::Transform;

void TransformExtensions::MoveTo(Transform& _from, Transform& _to, float _speed) {
    TransformItem::Of(_from.gameObject()).MoveToCorrectPlace(_from, _to, _speed);
}

void TransformExtensions::MoveTowardsTo(Transform& _from, Transform& _to, float _speed) {
    // Shares the move slot with MoveTo, so the later of the two calls decides how the object
    // travels.
    TransformItem::Of(_from.gameObject()).MoveToCorrectPlaceTowards(_from, _to, _speed);
}

void TransformExtensions::Rotate(Transform& _from, Transform& _to, float _speed) {
    TransformItem::Of(_from.gameObject()).Rotate(_from, _to, _speed);
}

void TransformExtensions::Rotate(Transform& _from, engine::Vector3 _to, float _speed) {
    TransformItem::Of(_from.gameObject()).Rotate(_from, _to, _speed);
}

void TransformExtensions::Scale(Transform& _from, engine::Vector3 _to, float _speed) {
    TransformItem::Of(_from.gameObject()).Scale(_from, _to, _speed);
}

void TransformExtensions::Scale(Transform& _from, Transform& _to, float _speed) {
    TransformItem::Of(_from.gameObject()).Scale(_from, _to, _speed);
}

// Fades work on an object rather than a transform, hence gameObject() is passed twice: to find the
// runner and as the thing to fade.
void TransformExtensions::LerpColor(Transform& _from, float _colorTarget_a, float _speed) {
    TransformItem::Of(_from.gameObject()).LerpColor(_from.gameObject(), _colorTarget_a, _speed);
}

void TransformExtensions::LerpColor(Transform& _from, engine::Color _col, float _speed) {
    TransformItem::Of(_from.gameObject()).LerpColor(_from.gameObject(), _col, _speed);
}

void TransformExtensions::LerpColor(engine::GameObject& _from, float _colorTarget_a, float _speed) {
    TransformItem::Of(_from).LerpColor(_from, _colorTarget_a, _speed);
}

void TransformExtensions::LerpColorUI(engine::GameObject& _from, float _colorTarget_a, float _speed) {
    TransformItem::Of(_from).LerpColorUI(_from, _colorTarget_a, _speed);
}
