/*
 * Wraps animations and fades as routines a caller can wait for, and adds some immediate helpers
 * for colours, layers, effects and shuffling. The transform routines all pass through Waitable,
 * which starts the animation on the object's TransformItem and then yields to WaitForKind until
 * that kind is done. A Kind ties the flag to the handle that are watched together. The fades skip
 * the runner and hand their arguments to ColorFades. The class itself holds no state; progress
 * lives in the runner or in the routine.
 */
#include "toolkit/motion/static_params.hpp"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/routine/waits.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "toolkit/extensions.hpp"
#include "toolkit/motion/color_fades.hpp"
#include "toolkit/motion/transform_item.hpp"

namespace Varnok {

namespace {

using engine::Ref;
using engine::Transform;

constexpr const char* kFireworks = "Effects/EffectsFireworks";

// One frame, then until the runner's flag clears, or its animation of that kind is gone.
engine::Routine WaitForKind(Ref<TransformItem> item, bool TransformItem::*flag,
                            engine::RoutineHandle TransformItem::*handle) {
    // The first frame passes before the flag is looked at, so even an animation that is already
    // over costs the caller one frame.
    co_yield nullptr;
    // The order matters: item is tested first because the object may have been destroyed since the
    // last frame, and the later tests dereference it. The flag covers a normal finish, the handle
    // an animation that stopped without clearing it.
    while (item && item->gameObject().activeInHierarchy() && (*item).*flag && ((*item).*handle).IsRunning()) {
        co_yield nullptr;
    }
}

// Both members must belong to the same kind of animation. A flag paired with another kind's handle
// would end the wait when that other animation stops.
struct Kind {
    bool TransformItem::*flag;
    engine::RoutineHandle TransformItem::*handle;
};
constexpr Kind kMove{&TransformItem::isInMoveNow, &TransformItem::curMover};
constexpr Kind kRotation{&TransformItem::isInRotateNow, &TransformItem::curRotator};
constexpr Kind kScaling{&TransformItem::isInScaleNow, &TransformItem::curScaler};

// Starts the animation on the object's runner, then waits for that kind. A missing object logs.
template <class Target>
engine::Routine Waitable(const char* what, Ref<Transform> from, Target to, float speed,
                         void (TransformItem::*start)(Ref<Transform>, Target, float), Kind kind) {
    // Checked when the routine runs, not when it is created, since the object can vanish in
    // between. Only the object to animate is tested here; the target is passed to the runner as it
    // is.
    if (!from) {
        engine::Log::Error(std::string("StaticParams ► ") + what + ": the object to animate is missing");
        co_return;
    }
    TransformItem& item = TransformItem::Of(from->gameObject());
    (item.*start)(from, to, speed);
    // Yielding the inner routine keeps this one suspended until the wait is over, so the caller
    // resumes only then.
    co_yield WaitForKind(&item, kind.flag, kind.handle);
}

using ToTransform = void (TransformItem::*)(Ref<Transform>, Ref<Transform>, float);
using ToVector = void (TransformItem::*)(Ref<Transform>, engine::Vector3, float);

// apply receives the colour by reference, so its change lands directly in the renderer. Inactive
// children are included.
template <class T, class F>
void ForEachUnder(engine::GameObject& go, F apply) {
    for (T* found : go.GetComponentsInChildren<T>(true)) apply(found->color);
}

}  // namespace

// Not a coroutine itself: it moves its arguments into the routine made by Waitable and returns
// that. The name passed along is a string literal, so the pointer stays valid however late the
// routine runs.
engine::Routine StaticParams::MoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return Waitable<Ref<Transform>>("MoveToCorrectPlace", std::move(_from), std::move(_to), _speed,
                                    &TransformItem::MoveToCorrectPlace, kMove);
}

engine::Routine StaticParams::MoveToCorrectPlaceTowards(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return Waitable<Ref<Transform>>("MoveToCorrectPlaceTowards", std::move(_from), std::move(_to), _speed,
                                    &TransformItem::MoveToCorrectPlaceTowards, kMove);
}

// The cast picks the Rotate overload that takes a Transform; the Vector3 version below picks the
// other one.
engine::Routine StaticParams::Rotate(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return Waitable<Ref<Transform>>("Rotate", std::move(_from), std::move(_to), _speed,
                                    static_cast<ToTransform>(&TransformItem::Rotate), kRotation);
}

engine::Routine StaticParams::Rotate(Ref<Transform> _from, engine::Vector3 _to, float _speed) {
    return Waitable<engine::Vector3>("Rotate", std::move(_from), _to, _speed,
                                     static_cast<ToVector>(&TransformItem::Rotate), kRotation);
}

engine::Routine StaticParams::Scale(Ref<Transform> _from, engine::Vector3 _to, float _speed) {
    return Waitable<engine::Vector3>("Scale", std::move(_from), _to, _speed,
                                     static_cast<ToVector>(&TransformItem::Scale), kScaling);
}

engine::Routine StaticParams::Scale(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return Waitable<Ref<Transform>>("Scale", std::move(_from), std::move(_to), _speed,
                                    static_cast<ToTransform>(&TransformItem::Scale), kScaling);
}

// Without a map the default empty one applies, so no image is held back by a ceiling.
engine::Routine StaticParams::LerpColorUI(Ref<engine::GameObject> _go, float _colorTarget_a, float _speed) {
    return ColorFades::UiAlpha(std::move(_go), _colorTarget_a, _speed);
}

engine::Routine StaticParams::LerpColorUI(Ref<engine::GameObject> _go, float _colorTarget_a, float _speed,
                                          std::map<std::string, float> _list_Exclude) {
    return ColorFades::UiAlpha(std::move(_go), _colorTarget_a, _speed, std::move(_list_Exclude));
}

// Takes whole-number arguments such as 0 or 1 and fades just as the float overload does. A double
// such as 0.5 converts equally well to int and to float, which makes the call ambiguous, so
// callers write 0.5f.
engine::Routine StaticParams::LerpColor(Ref<engine::GameObject> _go, int _colorTarget_a, float _speed) {
    return ColorFades::SpriteAlpha(std::move(_go), static_cast<float>(_colorTarget_a), _speed, true);
}

engine::Routine StaticParams::LerpColor(Ref<engine::GameObject> _go, float _colorTarget_a, float _speed) {
    return ColorFades::SpriteAlpha(std::move(_go), _colorTarget_a, _speed, true);
}

engine::Routine StaticParams::LerpColor(Ref<engine::GameObject> _go, engine::Color _col, float _speed) {
    return ColorFades::SpriteColor(std::move(_go), _col, _speed);
}

// Unlike the LerpColor fades, this does not consult ColorLimit, so a sprite can end up above its
// colorLimit. A SpriteAlpha still running on the same sprites writes its own alpha over this one
// at its next step.
void StaticParams::SetColor(engine::GameObject& _go, float _colorTarget_a) {
    const auto setAlpha = [_colorTarget_a](engine::Color& c) { c.a = _colorTarget_a; };
    ForEachUnder<engine::Image>(_go, setAlpha);
    ForEachUnder<engine::SpriteRenderer>(_go, setAlpha);
    ForEachUnder<engine::Text>(_go, setAlpha);
}

// Replaces all four channels, alpha included, again without regard to ColorLimit.
void StaticParams::SetColor(engine::GameObject& _go, engine::Color _targetCol) {
    const auto set = [_targetCol](engine::Color& c) { c = _targetCol; };
    ForEachUnder<engine::Image>(_go, set);
    ForEachUnder<engine::Text>(_go, set);
    ForEachUnder<engine::SpriteRenderer>(_go, set);
}

void StaticParams::SetLayer(Ref<Transform> _Obj, std::string_view _LayerName) {
    if (!_Obj) return;
    for (auto* sprite : _Obj->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetSortingLayerName(_LayerName);
    }
}

void StaticParams::PushEffectFireworks() {
    engine::GameObject* fireworks = engine::Templates::Load(kFireworks);
    if (fireworks == nullptr) {
        engine::Log::Error(std::string("StaticParams ► no template ") + kFireworks);
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Error("StaticParams ► no main camera for the fireworks");
        return;
    }
    // The sizes become float before the division, so an odd width keeps its half: 1281 gives
    // 640.5. The third value is the distance from the camera.
    const engine::Vector3 centre = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width()) / 2.f, static_cast<float>(engine::Screen::height()) / 2.f, 10.f});
    // No reference to the copy is kept, so nothing here destroys it later.
    engine::Instantiate(*fireworks, centre, engine::Quaternion::identity());
}

// Shuffles by giving each number a random key and sorting by key, so every number appears exactly
// once. With keys 50, 7, 90, 7 for 0 to 3 the result is 1, 3, 0, 2. A _max of 0 gives an empty
// vector.
std::vector<int> StaticParams::GenerateRandomMas(int _max) {
    // Must come before the cast to size_t below, which would turn a negative count into a huge
    // one.
    if (_max < 0) throw std::invalid_argument("GenerateRandomMas: a negative count");
    std::vector<std::pair<int, int>> keyed;  // (key, number)
    keyed.reserve(static_cast<std::size_t>(_max));
    for (int i = 0; i < _max; ++i) keyed.emplace_back(engine::Random::Range(0, INT_MAX), i);
    // The stable sort leaves numbers with equal keys in ascending order, so the result depends on
    // the drawn keys alone.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    out.reserve(keyed.size());
    for (const auto& entry : keyed) out.push_back(entry.second);
    return out;
}

int StaticParams::GetNumberFromName(std::string_view itemName) { return Extensions::GetNumberFromName(itemName); }

bool StaticParams::CkeckIsThisAnimPlaying(const engine::Animator* _animator, std::string_view _animationName) {
    // The null test comes first, so a missing animator counts as not playing and is never
    // dereferenced.
    return _animator != nullptr && _animator->GetCurrentAnimatorStateInfo(0).IsName(_animationName);
}

}  // namespace Varnok
