#pragma once
// Ease curves for tweens: the standard set (Linear, then In/Out/InOut of Sine, Quad, Cubic, Quart,
// Quint, Expo, Circ, Back, Elastic and Bounce). Evaluate maps the normalised time of one loop,
// t in [0, 1], to the eased progress; it is 0 at t = 0 and 1 at t = 1 for every curve, and Back and
// Elastic overshoot in between.
//
// Back takes an overshoot (default 1.70158). Elastic takes an amplitude (values below 1 read as 1)
// and a period in normalised time (0 picks the usual 0.3, or 0.45 for InOutElastic).
namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

struct EaseCurve {
    static constexpr float kDefaultOvershoot = 1.70158f;

    // Eased progress for t in [0, 1] (t outside is clamped). `overshootOrAmplitude` and `period`
    // matter only for Back and Elastic; a negative value picks the curve's default.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude = -1.f, float period = 0.f);
    // "OutQuad" and so on; "Unknown" for a value outside the enum.
    static const char* Name(Ease ease);
};

}  // namespace engine
