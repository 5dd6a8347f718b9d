/*
 * Implements the handle through which callers set up and control a tween. It holds a slot and a
 * generation, which each call resolves to a TweenCore through the TweenManager; when that gives
 * null, setters and controls do nothing and getters return false, zero or an empty id. Setters
 * write into the core and return the handle for chaining, while playback changes go through the
 * manager. Settings that shape the start pass Settable first; ease, id, clock, target and
 * callbacks can change while the tween runs.
 */
#include "engine/tween/tween.hpp"

#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween_core.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

using detail::TweenCore;

namespace {

// Settings change how a tween starts; once it runs they would jump, so they are refused.
TweenCore* Settable(TweenCore* core, const char* what) {
    if (core == nullptr) return nullptr;
    // Sequences are let through even after they started, so SetLoops on a running one still takes
    // effect.
    if (core->startFired && !core->isSequence) {
        Log::Warning(std::string("Tween.") + what + ": the tween already started; the setting is ignored");
        return nullptr;
    }
    return core;
}

// Gives id() something lasting to return by reference when there is no core.
const std::string kEmpty;

}  // namespace

TweenCore* Tween::Core() const { return TweenManager::Instance().Resolve(slot_, generation_); }

bool Tween::IsActive() const { return Core() != nullptr; }

bool Tween::IsPlaying() const {
    TweenCore* core = Core();
    // A nested tween's own flag is not enough: pausing the outermost sequence stops it too, so
    // both must be playing.
    return core != nullptr && core->playing && core->root->playing;
}

bool Tween::IsNested() const {
    TweenCore* core = Core();
    return core != nullptr && core->nested;
}

float Tween::Duration() const {
    TweenCore* core = Core();
    return core ? static_cast<float>(core->duration) : 0.f;
}

float Tween::Elapsed() const {
    TweenCore* core = Core();
    if (core == nullptr) return 0.f;
    // The core's clock includes the delay. With a 1 s delay, 0.4 reads as 0 and 1.5 as 0.5.
    return static_cast<float>(std::max(0.0, core->elapsed - core->delay));
}

int Tween::CompletedLoops() const {
    TweenCore* core = Core();
    return core ? core->completedLoops : 0;
}

const std::string& Tween::id() const {
    TweenCore* core = Core();
    return core ? core->id : kEmpty;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* core = Settable(Core(), "SetDelay")) {
        // A bad value leaves the earlier delay in place.
        if (!std::isfinite(seconds) || seconds < 0.f) {
            Log::Error("Tween.SetDelay: the delay must be a finite number of seconds >= 0");
        } else {
            core->delay = seconds;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* core = Settable(Core(), "SetLoops")) {
        // An endless child would have no end on the sequence's timeline, so it is cut to one loop.
        if (core->nested && loops < 0) {
            Log::Warning("Tween.SetLoops: an endless tween inside a sequence plays once");
            loops = 1;
        }
        // Negative counts collapse to -1, which means endless, and 0 becomes 1: -5 gives -1, 0
        // gives 1, 3 stays 3.
        core->loops = loops < 0 ? -1 : std::max(1, loops);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, -1.f, 0.f); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenCore* core = Core()) {
        core->ease = ease;
        // Values that are not finite fall back to -1 and 0, which EaseCurve::Evaluate reads as the
        // curve's defaults.
        core->overshoot = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : -1.f;
        core->period = std::isfinite(period) ? period : 0.f;
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (TweenCore* core = Core()) core->id = std::move(id);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* core = Core()) core->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* core = Settable(Core(), "SetRelative")) core->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (TweenCore* core = Settable(Core(), "SetSpeedBased")) {
        // A sequence works out its end from its children's durations in seconds when they are
        // placed, so a speed in that field would not fit its timeline.
        if (core->nested || core->isSequence) {
            Log::Warning("Tween.SetSpeedBased: sequences and tweens inside them use durations in seconds");
        } else {
            core->speedBased = speedBased;
        }
    }
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenCore* core = Core()) {
        core->targetKey = &target;
        core->target = RefBase(&target);
        core->hasTarget = true;
        const auto* component = dynamic_cast<const Component*>(&target);
        // Only a component has an owning game object to record. For other targets this is cleared,
        // so a second SetTarget leaves no old object behind.
        core->targetObject = component ? &component->gameObject() : nullptr;
    }
    return *this;
}

Tween& Tween::From() {
    TweenCore* core = Settable(Core(), "From");
    if (core == nullptr) return *this;
    if (!core->body) {
        Log::Warning("Tween.From: only value tweens can start from a given value");
        return *this;
    }
    if (core->startupDone) {
        Log::Warning("Tween.From: the tween already read its start value");
        return *this;
    }
    // `relative` is read now, so SetRelative has to come before From in a chain to count here.
    core->body->ApplyFrom(core->relative);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* core = Core()) {
        // Called from within the running update callback, an assignment would destroy the function
        // while it executes. The new one is parked instead, with a separate flag because an empty
        // function is a valid replacement too.
        if (core->firingUpdate) {
            core->nextOnUpdate = std::move(callback);
            core->hasNextOnUpdate = true;
        } else {
            core->onUpdate = std::move(callback);
        }
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnPause(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->onPause = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* core = Core()) core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
    if (TweenCore* core = Core()) core->onWaypointChange = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenCore* core = Core();
    // A nested tween belongs to its sequence's item, so it cannot be killed alone.
    if (core == nullptr || core->nested) return;
    if (complete) TweenManager::Instance().Complete(*core);
    // Completing may already have killed the core, in which case a second Kill is skipped.
    if (!core->killed) TweenManager::Instance().Kill(*core);
}

void Tween::Complete() {
    if (TweenCore* core = Core()) TweenManager::Instance().Complete(*core);
}

void Tween::Pause() {
    if (TweenCore* core = Core()) TweenManager::Instance().Pause(*core);
}

void Tween::Play() {
    if (TweenCore* core = Core()) TweenManager::Instance().Play(*core);
}

void Tween::TogglePause() {
    TweenCore* core = Core();
    if (core == nullptr) return;
    // Looks at the tween's own flag, not at IsPlaying, so a nested tween toggles its own state
    // even while its root is paused.
    if (core->playing) {
        TweenManager::Instance().Pause(*core);
    } else {
        TweenManager::Instance().Play(*core);
    }
}

void Tween::Rewind() {
    if (TweenCore* core = Core()) TweenManager::Instance().Rewind(*core);
}

void Tween::Restart() {
    TweenCore* core = Core();
    // The sequence sets a nested tween's position, so it cannot restart alone. For others, Play
    // follows Rewind so that a paused tween runs again.
    if (core == nullptr || core->nested) return;
    TweenManager::Instance().Rewind(*core);
    TweenManager::Instance().Play(*core);
}

}  // namespace engine
