#pragma once
// Shared set-up of the tween verbs (tweens.cpp, tweens_motion.cpp, tweens_render.cpp,
// tweens_ui.cpp): argument checks that log and refuse, a fresh core with the library's defaults,
// and a property tween on a component that holds the component weakly and dies with it.
// Internal to the tween module.
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween_core.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine::detail {

// False (with a logged error naming the verb) for a NaN, infinite or negative duration.
bool CheckDuration(float duration, const char* verb);
std::unique_ptr<TweenCore> NewCore(float duration);
void SetOwner(TweenCore& core, const Object* owner);

template <class T>
bool CheckEnd(const T& end, const char* verb) {
    if (ValueIsFinite(end)) return true;
    Log::Error(std::string("Tweens::") + verb + ": the end value is not finite (NaN or infinity); no tween made");
    return false;
}

// A tween of one property of `component`, read through get(C&) and written through set(C&, T).
template <class C, class T, class Get, class Set>
Tween ComponentTween(C& component, Get get, Set set, const T& end, float duration, const char* verb) {
    if (!CheckDuration(duration, verb) || !CheckEnd(end, verb)) return {};
    auto core = NewCore(duration);
    core->body = std::make_unique<FieldBody<C, T, Get, Set>>(component, get, set, end);
    Tween handle = TweenManager::Instance().Add(std::move(core));
    handle.SetTarget(component);
    return handle;
}

}  // namespace engine::detail
