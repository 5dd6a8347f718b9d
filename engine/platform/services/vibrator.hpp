#pragma once
// Vibrator: the phone's haptic motor. On the desktop the current vibrator is a LoggingVibrator
// (logging_vibrator.hpp) that writes each request to the log instead of shaking anything.
//
//   engine::Vibrator::Current().Vibrate(40);                       // one 40 ms pulse
//   engine::Vibrator::Current().VibratePattern({0, 100, 50, 100});  // off, on, off, on (ms)
//
// A pattern alternates pauses and pulses starting with a pause, as the phone's does; `repeatFrom`
// is the index to loop from, or -1 to play it once. While muted every request is ignored (the
// player's "no vibration" setting). Units: milliseconds.
// State: the current vibrator (logging_vibrator.cpp), main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    // Lengths of 0 or less, or longer than a minute, are refused with a logged error.
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    virtual void VibratePattern(const std::vector<std::int64_t>& pattern, int repeatFrom = -1) = 0;
    virtual void Cancel() = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool muted() const = 0;

    static Vibrator& Current();
    // Null puts a fresh LoggingVibrator back.
    static void SetCurrent(std::unique_ptr<Vibrator> vibrator);
};

}  // namespace engine
