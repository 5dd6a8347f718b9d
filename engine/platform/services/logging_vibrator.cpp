/*
 * Checks vibration requests and turns the accepted ones into log lines. One function-local slot
 * holds the current vibrator for the whole process and is filled on first use, so callers need no
 * setup step.
 */
#include "engine/platform/services/logging_vibrator.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::unique_ptr<Vibrator>& CurrentSlot() {
    static std::unique_ptr<Vibrator> vibrator;
    return vibrator;
}

}  // namespace

Vibrator& Vibrator::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<LoggingVibrator>();
    return *slot;
}

void Vibrator::SetCurrent(std::unique_ptr<Vibrator> vibrator) {
    // The assignment destroys the previous vibrator, so a reference obtained from Current()
    // earlier dangles after this.
    CurrentSlot() = vibrator ? std::move(vibrator) : std::make_unique<LoggingVibrator>();
}

void LoggingVibrator::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0 || milliseconds > kMaxMilliseconds) {
        Log::Error("Vibrator: a pulse of " + std::to_string(milliseconds) + " ms was refused");
        return;
    }
    // Muting comes after the range check, so a bad duration is reported even while muted.
    if (muted_) return;
    ++pulsesRequested_;
    Log::Info("Vibrate " + std::to_string(milliseconds) + " ms");
}

void LoggingVibrator::VibratePattern(const std::vector<std::int64_t>& pattern, int repeatFrom) {
    // The cast keeps the comparison signed; against an unsigned size, the legal -1 would turn into
    // a huge number and be refused.
    bool valid = !pattern.empty() && repeatFrom >= -1 && repeatFrom < static_cast<int>(pattern.size());
    std::string text;
    for (std::int64_t step : pattern) {
        if (step < 0 || step > kMaxMilliseconds) valid = false;
        if (!text.empty()) text += ',';
        text += std::to_string(step);
    }
    if (!valid) {
        Log::Error("Vibrator: pattern [" + text + "] with repeat " + std::to_string(repeatFrom) + " was refused");
        return;
    }
    if (muted_) return;
    ++pulsesRequested_;
    Log::Info("Vibrate pattern " + text + " ms repeat " + std::to_string(repeatFrom));
}

void LoggingVibrator::Cancel() {
    if (muted_) return;
    Log::Info("Vibrate cancel");
}

}  // namespace engine
