#pragma once
// LoggingVibrator: the vibrator stand-in. Each accepted request is one information line
// ("Vibrate 40 ms", "Vibrate pattern 0,100,50,100 ms repeat -1", "Vibrate cancel") and is counted;
// muted requests are dropped without a line.
#include "engine/platform/services/vibrator.hpp"

namespace engine {

class LoggingVibrator : public Vibrator {
public:
    static constexpr std::int64_t kMaxMilliseconds = 60'000;

    void Vibrate(std::int64_t milliseconds) override;
    void VibratePattern(const std::vector<std::int64_t>& pattern, int repeatFrom = -1) override;
    void Cancel() override;
    void SetMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }

    // Requests that reached the motor (Vibrate and VibratePattern).
    int pulsesRequested() const { return pulsesRequested_; }

private:
    bool muted_ = false;
    int pulsesRequested_ = 0;
};

}  // namespace engine
