/*
 * Computes eased progress from normalised time with one formula per curve. Evaluate settles the
 * end points and the parameter defaults first, so the formulas below it only see t strictly
 * between 0 and 1. Most Out curves are their In curve turned by half a circle, and InOut curves
 * squeeze both into one half each, meeting at 0.5. Nothing is stored between calls.
 */
#include "engine/tween/ease.hpp"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

// Four parabolas of equal steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. The first ends at t = 1/2.75 with 7.5625 / 2.75² = 1; the second has its
// low point of 0.75 at 1.5/2.75 and is back at 0.25 + 0.75 = 1 when t = 2/2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude a >= 1 and period p.
float ElasticShift(float a, float p) { return p / kTwoPi * std::asin(1.f / a); }

// ElasticShift picks the phase at which the sine equals 1/a, so the wave arrives at exactly a *
// (1/a) = 1 when t = 1. Its asin needs a >= 1, which Evaluate ensures. At the start the formula
// would leave a small remainder, hence the early return.
float InElastic(float t, float a, float p) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = ElasticShift(a, p);
    t -= 1.f;
    return -(a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = ElasticShift(a, p);
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) + 1.f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float s = ElasticShift(a, p);
    // Time now runs from -1 to 1: the swing grows up to 0 and decays after it. At 0 both formulas
    // give 0.5, so the halves join without a step.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * (a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.f;
}

float Pow(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The polynomial families differ only by their power.
float InPow(float t, int n) { return Pow(t, n); }
// The In curve mirrored in time and value: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
float OutPow(float t, int n) { return 1.f - Pow(1.f - t, n); }
float InOutPow(float t, int n) {
    // Doubling t runs the whole In curve in the first half: t = 0.25 with n = 2 gives 0.5 * 0.25 =
    // 0.125, and its mirror t = 0.75 gives 0.875.
    if (t < 0.5f) return 0.5f * Pow(2.f * t, n);
    return 1.f - 0.5f * Pow(2.f * (1.f - t), n);
}

}  // namespace

float EaseCurve::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    // One argument serves two families. For Back, 0 is a real value (InBack then becomes t cubed)
    // and only a negative one means the default. For Elastic, everything below 1 becomes 1,
    // including the default of -1.
    const float s = overshootOrAmplitude < 0.f ? kDefaultOvershoot : overshootOrAmplitude;
    const float amplitude = overshootOrAmplitude < 1.f ? 1.f : overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.f);
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // Near t = 0 this approaches 2^-10, about 0.001, and not 0. The early returns above supply
        // the exact ends for the Expo curves.
        case Ease::InExpo: return std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.f, 20.f * t - 10.f);
            return 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
            return 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
        case Ease::InElastic: return InElastic(t, amplitude, period > 0.f ? period : 0.3f);
        case Ease::OutElastic: return OutElastic(t, amplitude, period > 0.f ? period : 0.3f);
        case Ease::InOutElastic: return InOutElastic(t, amplitude, period > 0.f ? period : 0.45f);
        // Goes below zero early on: with the default overshoot, t = 0.5 gives 0.25 * (1.35079 -
        // 1.70158), about -0.088.
        case Ease::InBack: return t * t * ((s + 1.f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return u * u * ((s + 1.f) * u + s) + 1.f;
        }
        case Ease::InOutBack: {
            // Whatever `k` is, both halves give 0.5 at u = 1, so the scaling changes the depth of
            // the swing and not the join.
            const float k = s * 1.525f;
            float u = t * 2.f;
            if (u < 1.f) return 0.5f * (u * u * ((k + 1.f) * u - k));
            u -= 2.f;
            return 0.5f * (u * u * ((k + 1.f) * u + k) + 2.f);
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // For t = 0.25 this is 0.5 * (1 - OutBounce(0.5)) = 0.5 * (1 - 0.765625), about 0.117.
            if (t < 0.5f) return 0.5f * (1.f - OutBounce(1.f - 2.f * t));
            return 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
    }
    // Reached only for a value outside the enum, which eases linearly.
    return t;
}

const char* EaseCurve::Name(Ease ease) {
    // Indexed by the enum's value, so the order must follow Ease exactly; a curve added there
    // needs its name at the same place here.
    static const char* const kNames[] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InElastic", "OutElastic", "InOutElastic",
        "InBack", "OutBack", "InOutBack",
        "InBounce", "OutBounce", "InOutBounce",
    };
    // A negative value turns into a very large unsigned one, so the single upper bound check
    // covers both sides.
    const auto index = static_cast<unsigned>(ease);
    return index < sizeof(kNames) / sizeof(kNames[0]) ? kNames[index] : "Unknown";
}

}  // namespace engine
