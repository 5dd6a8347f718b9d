/*
 * Implements the scalar helpers that need branches or library calls: wrapping, stepping, damping,
 * rounding and conversion to int. MoveTowardsAngle and SmoothDampAngle replace the target with
 * current plus the shortest difference and then reuse their linear counterparts. Nothing is stored
 * here; SmoothDamp keeps its velocity in the caller's variable, which must be handed back on the
 * next call.
 */
#include "engine/math/mathf.hpp"

#include <climits>

namespace engine {
namespace {

// Float-to-int without undefined behaviour: NaN reads as 0, out-of-range values saturate.
int SaturatingToInt(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are exact in double; as a float, INT_MAX would round up to a value that no
    // longer fits an int.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    // From 350 to 10 the delta is Repeat(-340, 360) = 20, so t 0.5 gives 360 rather than 180.
    float delta = Repeat(b - a, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return a + delta * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, target is returned exactly as passed, not unwrapped: 350 towards 10 with
    // maxDelta 30 gives 10. With maxDelta 5 the result continues from current and gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.f) return 0.f;
    // Floor, unlike truncation, wraps negatives upwards: -30 with length 360 gives 330. The clamp
    // catches rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float Mathf::PingPong(float t, float length) {
    // With length 3, t 4 lies one past the peak and gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Without elapsed time nothing moves; the overshoot guard below would otherwise divide 0 by 0.
    if (!(deltaTime > 0.f)) return current;
    // A lower bound on smoothTime keeps omega finite when the caller passes 0 or less.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of exp(-x); for positive x it stays between 0 and 1.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Capping the gap limits the speed by pulling the working target closer, so the real one is
    // kept in originalTarget for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has passed the real target from below, or has reached or passed it from
    // above. Snapping and clearing the velocity prevents oscillation around it.
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    // Doubles hold every float exactly, so the distance to the floor is exact and ties are real ties.
    const double value = f;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded;
    if (fraction < 0.5) {
        rounded = lower;
    } else if (fraction > 0.5) {
        rounded = lower + 1.0;
    } else {
        // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3,
        // which is odd, so the result is -2.
        rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    return static_cast<float>(rounded);
}

int Mathf::RoundToInt(float f) {
    return SaturatingToInt(Round(f));
}
int Mathf::FloorToInt(float f) {
    return SaturatingToInt(std::floor(static_cast<double>(f)));
}
int Mathf::CeilToInt(float f) {
    return SaturatingToInt(std::ceil(static_cast<double>(f)));
}

}  // namespace engine
