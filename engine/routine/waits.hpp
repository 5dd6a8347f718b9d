#pragma once
// The wait records a routine yields to say what it waits on before it goes on. All durations are
// seconds. A record is read when it is yielded: a seconds wait counts from that moment, so yielding
// the same record again waits its full length again.
//
//   co_yield nullptr;                          // the next frame's routine phase
//   co_yield WaitForSeconds{0.5f};             // scaled time: stands still at time scale 0
//   co_yield WaitForSecondsRealtime{0.5f};     // unscaled time: runs on while the game is paused
//   co_yield WaitUntil{[&] { return ready; }}; // checked at once, then in each routine phase
//   co_yield WaitForEndOfFrame{};              // after rendering, this frame
//   co_yield WaitForFixedUpdate{};             // after the next fixed step
//
// CustomYieldInstruction is the base of hand-written wait objects: yield one by shared_ptr and the
// routine goes on once keepWaiting() returns false (checked at once, then in each routine phase).
#include <functional>

namespace engine {

struct WaitForEndOfFrame {};

struct WaitForFixedUpdate {};

// Scaled seconds (engine::Time::time). Negative or zero waits resume in the next frame.
struct WaitForSeconds {
    float seconds = 0.f;
};

// Unscaled seconds (engine::Time::unscaledTime).
struct WaitForSecondsRealtime {
    float seconds = 0.f;
};

// Goes on once the condition returns true.
struct WaitUntil {
    std::function<bool()> condition;
};

// Goes on once the condition returns false.
struct WaitWhile {
    std::function<bool()> condition;
};

class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    // True while the routine that yielded this object should keep waiting.
    virtual bool keepWaiting() = 0;
};

}  // namespace engine
