/*
 * Each MoveNext moves `current` towards `target` by the rate times the frame's time, reports the
 * value, then tests for the end of the pass. At the end it either sets up the next pass or runs
 * the completion actions and stays finished. The setters change only fields, so the routine is
 * configured before its first step.
 */
#include "framework/ui/do_smooth_instruction.hpp"

#include <cmath>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"

namespace Zorv {

namespace {
// The engine's approximate equality of vectors.
constexpr float kReachedSqrDistance = 1e-10f;
}  // namespace

DoSmoothInstruction::DoSmoothInstruction(float currentValue, float targetValue, float duration,
                                         std::function<void(float)> onChange)
    : startValue(currentValue, 0.f, 0.f), target(targetValue, 0.f, 0.f), changeFloat(std::move(onChange)) {
    if (duration > 0.f) {
        current = engine::Vector3(currentValue, 0.f, 0.f);
        // From 0 to 1 in 0.25 s gives 4 units per second, so a frame of 0.02 s moves 0.08. Equal
        // start and target give 0, which MoveNext treats as instant.
        multiplier = std::fabs(targetValue - currentValue) / duration;
    } else {
        current = target;
    }
}

DoSmoothInstruction::DoSmoothInstruction(engine::Vector3 currentValue, engine::Vector3 targetValue, float duration,
                                         std::function<void(engine::Vector3)> onChange)
    : startValue(currentValue), target(targetValue), changeVector(std::move(onChange)) {
    if (duration > 0.f) {
        current = currentValue;
        multiplier = (targetValue - currentValue).magnitude() / duration;
        likeVector = true;
    } else {
        current = target;
    }
}

DoSmoothInstruction& DoSmoothInstruction::SetUnscaleTime(bool unscale) {
    unscaledTime = unscale;
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::OnComplete(std::function<void()> action) {
    if (action) complete.push_back(std::move(action));
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::From() {
    // Meant for before the first step, while `current` still holds the start value.
    std::swap(current, target);
    return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetLoop(int loops, bool yoyo) {
    likeYoyo = yoyo;
    // Stores the passes left after the first: 3 becomes 2 and 1 becomes 0. A negative count is
    // kept, and since it never counts down to 0 the loop is endless.
    if (loops > 0) loopCount = loops - 1;
    else loopCount = loops;
    return *this;
}

bool DoSmoothInstruction::MoveNext() {
    if (finished_) return false;
    if (multiplier != 0.f) {
        float step = multiplier * (unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
        if (likeVector) {
            current = engine::Vector3::MoveTowards(current, target, step);
        } else {
            current.x = engine::Mathf::MoveTowards(current.x, target.x, step);
        }
    } else {
        // Without a rate every pass is instant; otherwise a looping zero-length instruction whose
        // start differs from its target would never reach it and never complete.
        current = target;
    }
    if (changeFloat) changeFloat(current.x);
    if (changeVector) changeVector(current);

    // The limit is a squared distance, so anything closer than 0.00001 units counts as reached.
    if ((current - target).sqrMagnitude() >= kReachedSqrDistance) return true;
    if (loopCount == 0) {
        // Set before the actions run, so a step made from inside one of them returns at once.
        finished_ = true;
        const auto actions = complete;  // an action may add further ones
        for (const auto& action : actions) action();
        return false;
    }
    if (likeYoyo) {
        // The ends change places and `current` stays put, so the value has no jump: after 0 to 1
        // comes 1 to 0.
        target = startValue;
        startValue = current;
    } else {
        // The jump back is not reported by itself; the next report already includes a step from
        // the start.
        current = startValue;
    }
    if (loopCount > 0) --loopCount;
    return true;
}

}  // namespace Zorv
