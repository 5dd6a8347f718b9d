#pragma once
// Tween: a handle to one running animation (a tweener or a sequence). Handles are small values;
// copy them freely. A handle stays valid after its tween was killed or ended: IsActive() then reads
// false and every call on it does nothing, so keeping a handle of a finished tween is harmless.
//
// Settings chain on the handle right after creation, before the first tween update:
//   Tween t = Tweens::Move(transform(), {3, 0, 0}, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
// Times are seconds (scaled by Time::timeScale unless SetUpdate(true) asks for real time).
//
// Callback rules: OnStart runs when the delay ends, on every play from the start (first play,
// Restart, Play after Rewind); OnUpdate after each update that moved it; OnStepComplete after each
// loop; OnPause when a playing tween is paused; OnComplete only when a finite tween reaches its end
// or on Complete(). Kill() runs nothing. Callbacks may kill or create tweens.
//
// A tween inside a sequence is driven by the sequence: its settings still apply, but its controls
// (Kill, Pause, Complete...) do nothing; control the sequence instead.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/ease.hpp"

namespace engine {

class Object;

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // odd loops run backwards
    Incremental,  // each loop continues from where the last one ended
};

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;

    // False once killed or ended (and for a default handle).
    bool IsActive() const;
    // Active and neither paused nor waiting inside a sequence's control.
    bool IsPlaying() const;
    // True for a tween nested in a sequence.
    bool IsNested() const;
    // One loop, in seconds (speed-based tweens know it once they started).
    float Duration() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    int CompletedLoops() const;
    const std::string& id() const;

    // --- settings (no-ops on an inactive handle) ---
    Tween& SetDelay(float seconds);
    // loops: the number of plays; -1 plays without end. Values 0 and 1 both play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    // Back: overshoot; Elastic: amplitude and period (see ease.hpp).
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
    Tween& SetId(std::string id);
    // true: advance in real (unscaled) seconds, so the tween runs at time scale 0.
    Tween& SetUpdate(bool unscaledTime);
    // The end value becomes an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    // The duration reads as units per second; the time follows from the distance when it starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // The tween also dies silently with this object and is found by Tweens::KillTarget on it.
    Tween& SetTarget(const Object& target);
    // Turns a fresh tween into a "from" tween: the value given at creation becomes the start
    // value, applied now; the current value becomes the end. With SetRelative before it, the
    // start is the current value plus the given one.
    Tween& From();

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnPause(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    // Paths: the index of the waypoint just reached (0 is the start).
    Tween& OnWaypointChange(std::function<void(int)> callback);

    // --- control ---
    // Ends the tween without callbacks, leaving the value where it is. complete = true first
    // jumps to the end as Complete() does.
    void Kill(bool complete = false);
    // Jumps to the end (an endless tween to the end of its current loop), runs OnComplete once,
    // then ends.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start value before the delay, paused; the next Play starts it again with OnStart.
    void Rewind();
    void Restart();

    friend bool operator==(const Tween& a, const Tween& b) { return a.slot_ == b.slot_ && a.generation_ == b.generation_; }

protected:
    friend class TweenManager;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    detail::TweenCore* Core() const;

    std::uint32_t slot_ = 0;  // 0: none
    std::uint32_t generation_ = 0;
};

}  // namespace engine
