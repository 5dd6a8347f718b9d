/*
 * Runs the animations as coroutines on the object's own component. A start operation builds a
 * routine with its Ie factory and hands it to Restart, which puts it into the slot of its kind.
 * The move, rotation and scaling loops share one shape: check the references, write one step, wait
 * for the end of the frame, check again, and leave only when the arrival test passes. Colour
 * routines are built by ColorFades and merely scheduled here.
 */
#include "toolkit/motion/transform_item.hpp"

#include <cmath>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/routine/waits.hpp"
#include "toolkit/motion/color_fades.hpp"

namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The interpolating move covers a fraction of the remaining way, so it creeps up on the target
// without a definite landing; this distance ends it. The object is not snapped afterwards and may
// rest up to 0.005 units off.
constexpr float kMoveArrival = 0.005f;    // world units
// The dot is the cosine of half the angle between the rotations, so this limit ends a rotation at
// about 0.16 degrees from the goal.
constexpr float kRotationSame = 0.999999f;  // |dot| of two unit quaternions

// Leaving out z keeps arrival reachable: moves write z = 0, so a target at another depth would
// otherwise stay at a distance for good.
Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

// At speed 3, a frame of 0.02 s gives 0.06 of the way, and a long frame of 0.5 s gives 1.5, cut to
// 1, so the step lands on the target instead of overshooting it.
float Step(float speed) { return engine::Mathf::Clamp01(engine::Time::deltaTime() * speed); }

}  // namespace

// Looks before adding, because the slots live in the component: a second runner on the same object
// would know nothing of the first one's routines, and both would write the same transform.
TransformItem& TransformItem::Of(engine::GameObject& object) {
    if (auto* item = object.GetComponent<TransformItem>()) return *item;
    return object.AddComponent<TransformItem>();
}

// The old routine has to stop first, or two routines of one kind would pull at the object in turn.
// slot is a reference to the member handle, so the new handle is there for the next Restart or
// Stop call.
void TransformItem::Restart(engine::RoutineHandle& slot, engine::Routine routine, const char* name) {
    if (slot) StopRoutine(slot);
    slot = StartRoutine(std::move(routine), name);
}

void TransformItem::MoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    Restart(curMover, IeMoveToCorrectPlace(std::move(_from), std::move(_to), _speed), "Move");
}

void TransformItem::MoveToCorrectPlaceTowards(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    Restart(curMover, IeMoveToCorrectPlaceTowards(std::move(_from), std::move(_to), _speed), "Move");
}

void TransformItem::Rotate(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    Restart(curRotator, IeRotate(std::move(_from), std::move(_to), _speed), "Rotate");
}

void TransformItem::Rotate(Ref<Transform> _from, Vector3 _to, float _speed) {
    Restart(curRotator, IeRotate(std::move(_from), _to, _speed), "Rotate");
}

void TransformItem::Scale(Ref<Transform> _from, Vector3 _to, float _speed) {
    Restart(curScaler, IeScale(std::move(_from), _to, _speed), "Scale");
}

void TransformItem::Scale(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    Restart(curScaler, IeScale(std::move(_from), std::move(_to), _speed), "Scale");
}

// All three fades restart curColorLerper, so a UI fade also replaces a sprite fade on the same
// object.
void TransformItem::LerpColor(Ref<engine::GameObject> _go, float _colorTarget_a, float _speed) {
    Restart(curColorLerper, IeLerpColor(std::move(_go), _colorTarget_a, _speed), "Color");
}

void TransformItem::LerpColor(Ref<engine::GameObject> _go, engine::Color _col, float _speed) {
    Restart(curColorLerper, IeLerpColor(std::move(_go), _col, _speed), "Color");
}

void TransformItem::LerpColorUI(Ref<engine::GameObject> _go, float _colorTarget_a, float _speed) {
    Restart(curColorLerper, IeLerpColorUI(std::move(_go), _colorTarget_a, _speed), "Color");
}

// A destroyed object or target ends a routine at its next step with its flag left set; the waitable
// wrappers see the handle stop.
engine::Routine TransformItem::IeMoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    // Set inside the routine, not by the start operation; since the first step runs within the
    // starting call, the flag is already true when that call returns.
    isInMoveNow = true;
    while (true) {
        if (!_from || !_to) co_return;
        // Both positions are read anew at each step, so a moving target is followed.
        const Vector2 p = XY(_from->position());
        const Vector2 t = XY(_to->position());
        // With p at 0, the target at 10 and a step of 0.1, the object goes to 1, then 1.9, then
        // 2.71: quick at first, slower near the end.
        const Vector2 next = p + (t - p) * Step(_speed);
        _from->SetPosition({next.x, next.y, 0.f});
        co_yield engine::WaitForEndOfFrame{};
        // Other code runs during the wait and may destroy either object, so the references are
        // tested again before they are used.
        if (!_from || !_to) co_return;
        if (Vector2::Distance(XY(_from->position()), XY(_to->position())) > kMoveArrival) continue;
        isInMoveNow = false;
        co_return;
    }
}

engine::Routine TransformItem::IeMoveToCorrectPlaceTowards(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    isInMoveNow = true;
    while (true) {
        if (!_from || !_to) co_return;
        // The step has a fixed length: at speed 3 and 0.02 s it is 0.06 units, however far the
        // target is.
        const Vector2 next =
            Vector2::MoveTowards(XY(_from->position()), XY(_to->position()), engine::Time::deltaTime() * _speed);
        _from->SetPosition({next.x, next.y, 0.f});
        co_yield engine::WaitForEndOfFrame{};
        if (!_from || !_to) co_return;
        // An exact test works here because MoveTowards gives the target itself once the rest of
        // the way fits into one step. If the target moves on during the wait, the distance is no
        // longer 0 and the chase continues.
        if (Vector2::Distance(XY(_from->position()), XY(_to->position())) != 0.f) continue;
        isInMoveNow = false;
        co_return;
    }
}

// Not a coroutine itself: it returns the shared Rotation routine, with an empty euler that is not
// read when a transform is followed.
engine::Routine TransformItem::IeRotate(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return Rotation(std::move(_from), std::move(_to), {}, _speed, true);
}

engine::Routine TransformItem::IeRotate(Ref<Transform> _from, Vector3 _to, float _speed) {
    return Rotation(std::move(_from), nullptr, _to, _speed, false);
}

// followsTransform is needed beside target because a null target has two meanings: with fixed
// angles it is normal, while for a followed transform it means the target is gone and the routine
// must end.
engine::Routine TransformItem::Rotation(Ref<Transform> _from, Ref<Transform> target, Vector3 euler, float _speed,
                                        bool followsTransform) {
    isInRotateNow = true;
    while (true) {
        if (!_from || (followsTransform && !target)) co_return;
        engine::Quaternion goal = followsTransform ? target->rotation() : engine::Quaternion::Euler(euler);
        _from->SetRotation(engine::Quaternion::Lerp(_from->rotation(), goal, Step(_speed)));
        co_yield engine::WaitForEndOfFrame{};
        if (!_from || (followsTransform && !target)) co_return;
        // The goal is fetched again after the wait, so arrival is judged against where the target
        // points now.
        goal = followsTransform ? target->rotation() : engine::Quaternion::Euler(euler);
        // q and -q are the same turn: a rotation that arrives across that boundary has a dot near -1.
        if (std::fabs(engine::Quaternion::Dot(_from->rotation().normalized(), goal.normalized())) <= kRotationSame) {
            continue;
        }
        isInRotateNow = false;
        co_return;
    }
}

engine::Routine TransformItem::IeScale(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return Scaling(std::move(_from), std::move(_to), {}, _speed, true);
}

engine::Routine TransformItem::IeScale(Ref<Transform> _from, Vector3 _to, float _speed) {
    return Scaling(std::move(_from), nullptr, _to, _speed, false);
}

engine::Routine TransformItem::Scaling(Ref<Transform> _from, Ref<Transform> target, Vector3 scale, float _speed,
                                       bool followsTransform) {
    isInScaleNow = true;
    while (true) {
        if (!_from || (followsTransform && !target)) co_return;
        const Vector3 goal = followsTransform ? target->localScale() : scale;
        // The unclamped form cannot overshoot, since Step stays within 0 and 1.
        _from->SetLocalScale(Vector3::LerpUnclamped(_from->localScale(), goal, Step(_speed)));
        co_yield engine::WaitForEndOfFrame{};
        if (!_from || (followsTransform && !target)) co_return;
        // Only x is compared: y and z may still be on their way when the scaling ends.
        const float goalX = followsTransform ? target->localScale().x : scale.x;
        if (!engine::Mathf::Approximately(_from->localScale().x, goalX)) continue;
        isInScaleNow = false;
        co_return;
    }
}

engine::Routine TransformItem::IeLerpColor(Ref<engine::GameObject> _go, float _colorTarget_a, float _speed) {
    return ColorFades::SpriteAlpha(std::move(_go), _colorTarget_a, _speed, false);
}

engine::Routine TransformItem::IeLerpColor(Ref<engine::GameObject> _go, engine::Color _col, float _speed) {
    return ColorFades::SpriteColor(std::move(_go), _col, _speed);
}

engine::Routine TransformItem::IeLerpColorUI(Ref<engine::GameObject> _go, float _colorTarget_a, float _speed) {
    return ColorFades::UiAlpha(std::move(_go), _colorTarget_a, _speed);
}
