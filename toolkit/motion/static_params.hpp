#pragma once
// Varnok::StaticParams: small shared operations of the mini-games.
//
// Waitable routines: nothing happens until the caller runs one (co_yield it inside its own routine,
// or start it on a component of its own). The transform ones start the animation of that kind on
// the object's TransformItem (replacing a running one, first step at once), wait one frame, then
// wait until the runner's flag of that kind is clear. They also end when the runner's animation
// of that kind is no longer running without having cleared the flag (it was stopped, its object
// or target went away, or the object was deactivated), so a caller never waits for ever on an
// animation that cannot end. Two waits on the same object and kind both end when the later
// animation ends.
//
//   co_yield Varnok::StaticParams::MoveToCorrectPlace(crate.transform(), dock.transform(), 3.f);
//   co_yield Varnok::StaticParams::LerpColor(ghost, 0.f, 2.f);
//
// The fades run by themselves (no TransformItem) and respect ColorLimit: a sprite's alpha never goes
// above its colorLimit, in its staticColor when that is set (all four channels 0 means none). Units
// and end tests are those of transform_item.hpp and color_fades.hpp. Random draws use engine::Random.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/routine/routine.hpp"

namespace engine {
class Animator;
}

namespace Varnok {

class StaticParams : public engine::Component {
public:
    // --- waitable transform routines ---
    static engine::Routine MoveToCorrectPlace(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to,
                                              float _speed);
    static engine::Routine MoveToCorrectPlaceTowards(engine::Ref<engine::Transform> _from,
                                                     engine::Ref<engine::Transform> _to, float _speed);
    static engine::Routine Rotate(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to,
                                  float _speed);
    // Euler angles in degrees.
    static engine::Routine Rotate(engine::Ref<engine::Transform> _from, engine::Vector3 _to, float _speed);
    static engine::Routine Scale(engine::Ref<engine::Transform> _from, engine::Vector3 _to, float _speed);
    static engine::Routine Scale(engine::Ref<engine::Transform> _from, engine::Ref<engine::Transform> _to,
                                 float _speed);

    // --- waitable fades ---
    static engine::Routine LerpColorUI(engine::Ref<engine::GameObject> _go, float _colorTarget_a, float _speed);
    // Images named as keys of _list_Exclude follow the fade only while their ceiling is above it.
    static engine::Routine LerpColorUI(engine::Ref<engine::GameObject> _go, float _colorTarget_a, float _speed,
                                       std::map<std::string, float> _list_Exclude);
    static engine::Routine LerpColor(engine::Ref<engine::GameObject> _go, int _colorTarget_a, float _speed);
    static engine::Routine LerpColor(engine::Ref<engine::GameObject> _go, float _colorTarget_a, float _speed);
    static engine::Routine LerpColor(engine::Ref<engine::GameObject> _go, engine::Color _col, float _speed);

    // --- immediate operations ---
    // Every UI image, sprite and UI text under _go gets its own rgb with this alpha.
    static void SetColor(engine::GameObject& _go, float _colorTarget_a);
    static void SetColor(engine::GameObject& _go, engine::Color _targetCol);
    // Every sprite under _Obj gets the sorting layer; a missing or destroyed object does nothing.
    static void SetLayer(engine::Ref<engine::Transform> _Obj, std::string_view _LayerName);
    // A copy of "Effects/EffectsFireworks" at the screen centre, 10 units in front of the main
    // camera. Without the template or a main camera it logs and makes nothing.
    static void PushEffectFireworks();
    // 0 .. _max - 1 in random order; a negative _max throws std::invalid_argument.
    static std::vector<int> GenerateRandomMas(int _max);
    // The number after the first "(" (every ")" removed), 0 when it does not parse.
    static int GetNumberFromName(std::string_view itemName);
    // True when the animator's current state on layer 0 is the named one.
    static bool CkeckIsThisAnimPlaying(const engine::Animator* _animator, std::string_view _animationName);
};

}  // namespace Varnok
