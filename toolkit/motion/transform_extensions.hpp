#pragma once
// TransformExtensions: fire-and-forget animations of one scene object, run by the object's
// TransformItem (added on first use). One running animation per kind and object; a new call of a
// kind replaces the running one. Nothing is given back: wait on Varnok::StaticParams' routines
// when the end matters. Units and end tests are in transform_item.hpp.
//
//   TransformExtensions::LerpColor(ghost.transform(), 0.f, 2.f);       // fade out in half a second
//   TransformExtensions::MoveTowardsTo(cart.transform(), stop.transform(), 3.f);
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

class TransformExtensions {
public:
    static void MoveTo(engine::Transform& _from, engine::Transform& _to, float _speed);
    static void MoveTowardsTo(engine::Transform& _from, engine::Transform& _to, float _speed);
    static void Rotate(engine::Transform& _from, engine::Transform& _to, float _speed);
    // Euler angles in degrees.
    static void Rotate(engine::Transform& _from, engine::Vector3 _to, float _speed);
    static void Scale(engine::Transform& _from, engine::Vector3 _to, float _speed);
    static void Scale(engine::Transform& _from, engine::Transform& _to, float _speed);
    static void LerpColor(engine::Transform& _from, float _colorTarget_a, float _speed);
    static void LerpColor(engine::Transform& _from, engine::Color _col, float _speed);
    static void LerpColor(engine::GameObject& _from, float _colorTarget_a, float _speed);
    static void LerpColorUI(engine::GameObject& _from, float _colorTarget_a, float _speed);
};
