#pragma once
// TransformItem: the per-object runner of the fire-and-forget animations of TransformExtensions.
// It keeps at most one running animation of each kind (move, rotation, scaling, colour fade) on its
// object: a new call of a kind stops the running one of that kind and starts the new one at once,
// while different kinds run side by side. The three fades (sprite alpha, sprite colour, UI alpha)
// share the one colour slot.
//
//   TransformExtensions::MoveTo(crate.transform(), dock.transform(), 3.f);
//   TransformItem* item = crate.GetComponent<TransformItem>();   // added by the first call
//   if (!item->isInMoveNow) ...
//
// Every animation takes its first step inside the starting call, then one step at the end of every
// frame, by the frame's scaled delta time (dt), so it stands still while the game is paused. Speeds:
//   interpolating move, rotation, scaling, colour fade   a rate: that fraction (dt x speed, at most
//                                                         1) of the remaining way per step
//   constant-speed move                                   world units per second
//   alpha fades                                           alpha per second (1: opaque to clear in 1 s)
// A speed of 0 never arrives: the animation runs until it is replaced, stopped or its object goes.
//
// The running flags are set by the first step and cleared only by the end test; an animation that
// is replaced, stopped, or ended by its object's or target's going leaves its flag as it was. The
// waitable wrappers of Varnok::StaticParams watch the flags (and the handles). Positions are world
// positions (a move writes z = 0), scales local scales, rotations world rotations.
//
// Under an object means the object and all its descendants, inactive ones included. A fade gathers
// its renderers once, at its start; none to fade logs "!!!!!!!!!!!!!!!! No Colors To Lerp".
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/routine/routine.hpp"

class TransformItem : public engine::Component {
public:
    bool isInMoveNow = false;
    bool isInScaleNow = false;
    bool isInRotateNow = false;
    engine::RoutineHandle curMover;
    engine::RoutineHandle curScaler;
    engine::RoutineHandle curRotator;
    engine::RoutineHandle curColorLerper;

    // The runner of an object, added on first use.
    static TransformItem& Of(engine::GameObject& object);

    // --- start operations: stop the kind's running animation, start the new one ---
    void MoveToCorrectPlace(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to, float _speed);
    void MoveToCorrectPlaceTowards(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to,
                                   float _speed);
    void Rotate(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to, float _speed);
    // Euler angles in degrees.
    void Rotate(engine::Ref<engine::Transform> _from, engine::Vector3 _to, float _speed);
    void Scale(engine::Ref<engine::Transform> _from, engine::Vector3 _to, float _speed);
    void Scale(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to, float _speed);
    void LerpColor(engine::Ref<engine::GameObject> _go, float _colorTarget_a, float _speed);
    void LerpColor(engine::Ref<engine::GameObject> _go, engine::Color _col, float _speed);
    void LerpColorUI(engine::Ref<engine::GameObject> _go, float _colorTarget_a, float _speed);

    // --- stop operations: no further step; flags and handles stay as they are ---
    void StopMover() { StopRoutine(curMover); }
    void StopRotator() { StopRoutine(curRotator); }
    void StopScale() { StopRoutine(curScaler); }
    void StopColorLerp() { StopRoutine(curColorLerper); }

    // --- factories: they only build the routine from the arguments ---
    engine::Routine IeMoveToCorrectPlace(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to,
                                         float _speed);
    engine::Routine IeMoveToCorrectPlaceTowards(engine::Ref<engine::Transform> _from,
                                                engine::Ref<engine::Transform> _to, float _speed);
    engine::Routine IeRotate(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to, float _speed);
    engine::Routine IeRotate(engine::Ref<engine::Transform> _from, engine::Vector3 _to, float _speed);
    engine::Routine IeScale(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to, float _speed);
    engine::Routine IeScale(engine::Ref<engine::Transform> _from, engine::Vector3 _to, float _speed);
    engine::Routine IeLerpColor(engine::Ref<engine::GameObject> _go, float _colorTarget_a, float _speed);
    engine::Routine IeLerpColor(engine::Ref<engine::GameObject> _go, engine::Color _col, float _speed);
    engine::Routine IeLerpColorUI(engine::Ref<engine::GameObject> _go, float _colorTarget_a, float _speed);

private:
    // Stops what `slot` runs and starts `routine` there (its first step runs now).
    void Restart(engine::RoutineHandle& slot, engine::Routine routine, const char* name);
    // A rotation target read anew at every step: the transform's world rotation, or fixed angles.
    // A target transform that is missing or goes away ends them like a destroyed object.
    engine::Routine Rotation(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> target,
                             engine::Vector3 euler, float _speed, bool followsTransform);
    engine::Routine Scaling(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> target,
                            engine::Vector3 scale, float _speed, bool followsTransform);
};
