/*
 * Builds tweens and hands them to the one TweenManager, which runs them later. A verb checks its
 * arguments, takes a core filled with the manager's defaults, gives it a body or an end call where
 * it needs one, and registers it with Add, which returns the handle. Transform verbs then set the
 * transform as target through that handle, while generic verbs attach an optional owner before
 * registering. The controls over existing tweens forward to the manager, which also holds the
 * default settings.
 */
#include "engine/tween/tweens.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween_core.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_verbs.hpp"

namespace engine {

using detail::PropertyBody;
using detail::TweenCore;

namespace detail {

// Zero is accepted. DelayedCall passes its delay through here too, so a bad delay is logged as a
// bad duration.
bool CheckDuration(float duration, const char* verb) {
    if (std::isfinite(duration) && duration >= 0.f) return true;
    Log::Error(std::string("Tweens::") + verb + ": the duration must be a finite number >= 0; no tween made");
    return false;
}

// The defaults are copied at creation, so changing them later leaves existing tweens as they are.
// A verb that needs a fixed setting overwrites it on the returned core.
std::unique_ptr<TweenCore> NewCore(float duration) {
    auto core = std::make_unique<TweenCore>();
    const TweenManager& manager = TweenManager::Instance();
    core->duration = duration;
    core->ease = manager.defaultEase;
    core->loopType = manager.defaultLoopType;
    core->unscaled = manager.defaultUnscaled;
    return core;
}

// A null owner leaves hasOwner false, which keeps a tween made without an owner distinct from one
// whose owner has since gone.
void SetOwner(TweenCore& core, const Object* owner) {
    if (owner == nullptr) return;
    core.owner = RefBase(owner);
    core.hasOwner = true;
}

}  // namespace detail

namespace {

using detail::CheckDuration;
using detail::CheckEnd;
using detail::NewCore;
using detail::SetOwner;

// Callers name T and let the two lambda types be deduced, so FieldBody stores the lambdas directly
// instead of wrapping them in std::function. Both checks run before a core exists, so a refused
// call registers nothing and returns an empty handle.
template <class T, class Get, class Set>
Tween OnTransform(Transform& transform, Get get, Set set, const T& end, float duration, const char* verb) {
    if (!CheckDuration(duration, verb) || !CheckEnd(end, verb)) return {};
    auto core = NewCore(duration);
    core->body = std::make_unique<detail::FieldBody<Transform, T, Get, Set>>(transform, get, set, end);
    Tween handle = TweenManager::Instance().Add(std::move(core));
    handle.SetTarget(transform);
    return handle;
}

// Takes the vector by value, so the caller's copy is untouched; axis is 0, 1 or 2 for x, y or z.
Vector3 WithAxis(Vector3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

// Each step reads the current position again and replaces one component, so tweens on different
// axes can run side by side. At (1, 5, 2), a MoveX step to 3 writes (3, 5, 2) and keeps whatever y
// another tween has just set.
Tween WorldAxis(Transform& t, int axis, float end, float duration, const char* verb) {
    return OnTransform<float>(
        t, [axis](Transform& tr) { return tr.position()[axis]; },
        [axis](Transform& tr, const float& v) { tr.SetPosition(WithAxis(tr.position(), axis, v)); }, end, duration, verb);
}

// The same read and replace in local space, so the other two local axes stay free for other
// tweens.
Tween LocalAxis(Transform& t, int axis, float end, float duration, const char* verb) {
    return OnTransform<float>(
        t, [axis](Transform& tr) { return tr.localPosition()[axis]; },
        [axis](Transform& tr, const float& v) { tr.SetLocalPosition(WithAxis(tr.localPosition(), axis, v)); }, end,
        duration, verb);
}

Tween ScaleAxis(Transform& t, int axis, float end, float duration, const char* verb) {
    return OnTransform<float>(
        t, [axis](Transform& tr) { return tr.localScale()[axis]; },
        [axis](Transform& tr, const float& v) { tr.SetLocalScale(WithAxis(tr.localScale(), axis, v)); }, end, duration,
        verb);
}

}  // namespace

// Writes all three axes at each step, so it overrides an older MoveX on the same transform, while
// a MoveX made later still wins on x.
Tween Tweens::Move(Transform& transform, const Vector3& end, float duration) {
    return OnTransform<Vector3>(
        transform, [](Transform& t) { return t.position(); }, [](Transform& t, const Vector3& v) { t.SetPosition(v); },
        end, duration, "Move");
}

Tween Tweens::MoveX(Transform& transform, float end, float duration) { return WorldAxis(transform, 0, end, duration, "MoveX"); }
Tween Tweens::MoveY(Transform& transform, float end, float duration) { return WorldAxis(transform, 1, end, duration, "MoveY"); }
Tween Tweens::MoveZ(Transform& transform, float end, float duration) { return WorldAxis(transform, 2, end, duration, "MoveZ"); }

Tween Tweens::LocalMove(Transform& transform, const Vector3& end, float duration) {
    return OnTransform<Vector3>(
        transform, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }, end, duration, "LocalMove");
}

Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return LocalAxis(transform, 0, end, duration, "LocalMoveX");
}
Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return LocalAxis(transform, 1, end, duration, "LocalMoveY");
}
Tween Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return LocalAxis(transform, 2, end, duration, "LocalMoveZ");
}

Tween Tweens::Scale(Transform& transform, const Vector3& end, float duration) {
    return OnTransform<Vector3>(
        transform, [](Transform& t) { return t.localScale(); }, [](Transform& t, const Vector3& v) { t.SetLocalScale(v); },
        end, duration, "Scale");
}

// One tween drives all three axes to the same end, even from uneven starts: (1, 3, 1) with
// uniformEnd 2 heads for (2, 2, 2).
Tween Tweens::Scale(Transform& transform, float uniformEnd, float duration) {
    return Scale(transform, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}

Tween Tweens::ScaleX(Transform& transform, float end, float duration) { return ScaleAxis(transform, 0, end, duration, "ScaleX"); }
Tween Tweens::ScaleY(Transform& transform, float end, float duration) { return ScaleAxis(transform, 1, end, duration, "ScaleY"); }
Tween Tweens::ScaleZ(Transform& transform, float end, float duration) { return ScaleAxis(transform, 2, end, duration, "ScaleZ"); }

// The getter and setter test for a parent in the same way, so the start value and the writes share
// one space. A root whose kept angle is 370 starts from 370, where a wrapped read would start from
// 10.
Tween Tweens::Rotate(Transform& transform, const Vector3& endEuler, float duration) {
    // A root object's world angles are its local ones; reading the kept local angles avoids the
    // wrap into [0, 360) that a world read would do.
    return OnTransform<Vector3>(
        transform,
        [](Transform& t) { return t.parent() ? t.eulerAngles() : t.localEulerAngles(); },
        [](Transform& t, const Vector3& v) {
            // Tested at each step rather than once, so an object that gains or loses its parent
            // during the tween changes branch from then on.
            if (t.parent()) {
                t.SetEulerAngles(v);
            } else {
                t.SetLocalEulerAngles(v);
            }
        },
        endEuler, duration, "Rotate");
}

// Each angle is interpolated as a plain number, not along the shortest arc: 350 to 10 turns back
// through 180.
Tween Tweens::LocalRotate(Transform& transform, const Vector3& endEuler, float duration) {
    return OnTransform<Vector3>(
        transform, [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); }, endEuler, duration, "LocalRotate");
}

// The type_identity_t wrappers keep the callables out of deduction, so T comes from end alone and
// lambdas convert to std::function.
template <TweenValue T>
Tween Tweens::To(const Object* owner, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration) {
    if (!CheckDuration(duration, "To") || !CheckEnd(end, "To")) return {};
    // Calling an empty std::function throws, so a missing accessor is refused here rather than
    // failing later during an update.
    if (!getter || !setter) {
        Log::Error("Tweens::To: a getter and a setter are needed; no tween made");
        return {};
    }
    auto core = NewCore(duration);
    core->body = std::make_unique<PropertyBody<T>>(std::move(getter), std::move(setter), end);
    SetOwner(*core, owner);
    return TweenManager::Instance().Add(std::move(core));
}

template <TweenValue T>
Tween Tweens::Value(const Object* owner, T from, T to, float duration,
                    std::type_identity_t<std::function<void(const T&)>> onStep) {
    // The start value is already known here, so it is checked too; To cannot do this, as its start
    // comes from the getter later.
    if (!CheckDuration(duration, "Value") || !CheckEnd(to, "Value") || !CheckEnd(from, "Value")) return {};
    auto core = NewCore(duration);
    core->body = std::make_unique<PropertyBody<T>>(
        [from] { return from; },
        [onStep = std::move(onStep)](const T& value) {
            // An empty onStep is allowed: the tween still runs its full time but reports no
            // values.
            if (onStep) onStep(value);
        },
        to);
    SetOwner(*core, owner);
    return TweenManager::Instance().Add(std::move(core));
}

// The template bodies live in this source file, so each value kind must be instantiated here for
// other files to link. A type added to TweenValue needs a line below as well.
#define STARPORT_TWEEN_VALUE_KIND(T)                                                                              \
    template Tween Tweens::To<T>(const Object*, std::type_identity_t<std::function<T()>>,                         \
                                 std::type_identity_t<std::function<void(const T&)>>, T, float);                  \
    template Tween Tweens::Value<T>(const Object*, T, T, float, std::type_identity_t<std::function<void(const T&)>>);
// Color is written with its namespace because parameter types after Tweens:: are looked up in the
// class first, where Color is a function.
STARPORT_TWEEN_VALUE_KIND(float)
STARPORT_TWEEN_VALUE_KIND(Vector2)
STARPORT_TWEEN_VALUE_KIND(Vector3)
STARPORT_TWEEN_VALUE_KIND(engine::Color)
#undef STARPORT_TWEEN_VALUE_KIND

Tween Tweens::DelayedCall(const Object* owner, float delay, std::function<void()> call, bool realTime) {
    // The wait is the duration of a core without a body, so nothing is animated and only the end
    // call matters.
    if (!CheckDuration(delay, "DelayedCall")) return {};
    auto core = NewCore(delay);
    core->ease = Ease::Linear;
    // Replaces the manager's default even when realTime is false, so a default of unscaled time
    // does not reach delayed calls.
    core->unscaled = realTime;
    core->endCall = std::move(call);
    SetOwner(*core, owner);
    return TweenManager::Instance().Add(std::move(core));
}

// Starts with zero duration and no body. Linear replaces the default ease, so that default is not
// laid over the eases of the tweens inside; the loop type and time scale defaults are kept.
Sequence Tweens::CreateSequence(const Object* owner) {
    auto core = NewCore(0.f);
    core->isSequence = true;
    core->ease = Ease::Linear;
    SetOwner(*core, owner);
    return Sequence(TweenManager::Instance().Add(std::move(core)));
}

// The controls from here on work over top-level tweens, so one moved into a sequence is reached
// through that sequence.
int Tweens::Kill(std::string_view id, bool complete) { return TweenManager::Instance().KillById(id, complete); }
int Tweens::KillTarget(const Object& target, bool complete) {
    return TweenManager::Instance().KillByTarget(target, complete);
}
int Tweens::KillAll(bool complete) { return TweenManager::Instance().KillAll(complete); }
int Tweens::Complete(std::string_view id) { return TweenManager::Instance().CompleteById(id); }
int Tweens::Pause(std::string_view id) { return TweenManager::Instance().PauseById(id); }
int Tweens::Play(std::string_view id) { return TweenManager::Instance().PlayById(id); }
std::vector<Tween> Tweens::PauseAll() { return TweenManager::Instance().PauseAll(); }
int Tweens::PlayAll() { return TweenManager::Instance().PlayAll(); }
bool Tweens::IsTweening(const Object& target) { return TweenManager::Instance().IsTweening(target); }
int Tweens::ActiveCount() { return TweenManager::Instance().ActiveCount(); }
int Tweens::PlayingCount() { return TweenManager::Instance().PlayingCount(); }

// Can be called while tweens are live: they keep the ease they were made with. The default
// settings reserve 200 + 10 = 210 tweens, and the default loop type and time scale are left alone.
void Tweens::Init(const TweenSettings& settings) {
    TweenManager& manager = TweenManager::Instance();
    manager.defaultEase = settings.defaultEase;
    manager.verboseLogs = settings.verboseLogs;
    manager.Reserve(settings.tweenCapacity + settings.sequenceCapacity);
}

// Delayed calls and sequences do not follow this default, as both set Linear themselves.
void Tweens::SetDefaultEase(Ease ease) { TweenManager::Instance().defaultEase = ease; }
Ease Tweens::defaultEase() { return TweenManager::Instance().defaultEase; }

}  // namespace engine
