/*
 * Advances the static clock state: a frame start clamps the real delta, scales it and adds both
 * forms to their running totals, while a fixed step temporarily swaps the visible delta for the
 * fixed one. The frame must begin before its fixed steps, because ending a step restores the delta
 * computed there.
 */
#include "engine/core/time.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {
bool ValidNonNegative(float v, const char* what) {
    if (std::isfinite(v) && v >= 0.f) return true;
    Log::Error(std::string("Time: refused ") + what + " " + std::to_string(v));
    return false;
}
}  // namespace

void Time::SetTimeScale(float scale) {
    if (ValidNonNegative(scale, "time scale")) timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (ValidNonNegative(seconds, "fixed delta time") && seconds > 0.f) fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (ValidNonNegative(seconds, "maximum delta time") && seconds > 0.f) maximumDeltaTime_ = seconds;
}

void Time::BeginFrame(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0.f) realDelta = 0.f;
    unscaledDeltaTime_ = std::min(realDelta, maximumDeltaTime_);
    // The clamp comes before scaling: with the default maximum, 0.5 s at scale 2 gives about 0.333
    // s unscaled and 0.667 s scaled.
    frameDeltaTime_ = unscaledDeltaTime_ * timeScale_;
    deltaTime_ = frameDeltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += frameDeltaTime_;
    ++frameCount_;
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
    deltaTime_ = fixedDeltaTime_;
}

void Time::EndFixedStep() {
    inFixedStep_ = false;
    deltaTime_ = frameDeltaTime_;
}

void Time::Reset() {
    deltaTime_ = frameDeltaTime_ = unscaledDeltaTime_ = 0.f;
    time_ = unscaledTime_ = fixedTime_ = levelLoadTime_ = 0.0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1.f;
    maximumDeltaTime_ = 1.f / 3.f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
