// Each ease against its closed formula at a few points (every piece of a piecewise curve), and the
// fixed ends every curve shares.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/tween/ease.hpp"

using engine::Ease;
using engine::EaseCurve;

namespace {

// Drives EaseCurve::Evaluate from a table of curve, time and expected value, with one generated
// test per row, then checks in a loop what the curves share at and beyond their ends. Each row
// reaches the same tolerance check through a parameterized fixture, and its curve and time also
// form the test's name. The last test passes the optional shape argument, which the table rows
// leave at its default.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Expected values worked out from Penner's formulas (overshoot 1.70158, elastic period 0.3 / 0.45).
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},       {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},   {Ease::InOutSine, 0.75f, 0.8535534f},
    {Ease::InQuad, 0.5f, 0.25f},            {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.2f, 0.36f},           {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},       {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},         {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},     {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},        {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},        {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},   {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},        {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},      {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InOutCirc, 0.75f, 0.9330127f},   {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},      {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},   {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InElastic, 0.7f, 0.125f},        {Ease::OutElastic, 0.3f, 0.875f},
    {Ease::InOutElastic, 0.3f, 0.0239389f}, {Ease::InOutElastic, 0.8f, 1.0039063f},
    {Ease::OutBounce, 0.2f, 0.3025f},       {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},     {Ease::OutBounce, 0.95f, 0.9845313f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::InOutBounce, 0.75f, 0.8828125f},
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// EaseCase; otherwise a failure would show the row as raw bytes.
void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << EaseCurve::Name(c.ease) << " at " << c.t << " is " << c.expected;
}

class EaseFormula : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseFormula, MatchesItsFormula) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseCurve::Evaluate(c.ease, c.t), c.expected, 2e-5f) << EaseCurve::Name(c.ease) << " at " << c.t;
}

// "OutBounce_at_0_95": the curve and the point, readable in the test list.
std::string CaseName(const ::testing::TestParamInfo<EaseCase>& info) {
    // Adding 0.5 before the cast rounds to the nearest hundredth, so a product just under 95 still
    // gives 95, and the padding keeps 0.05 as 05, not 5. Two rows with the same curve and
    // hundredth would clash, as test names must be unique.
    std::string point = std::to_string(static_cast<int>(info.param.t * 100.f + 0.5f));
    if (point.size() < 2) point = "0" + point;
    return std::string(EaseCurve::Name(info.param.ease)) + "_at_0_" + point;
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseFormula, ::testing::ValuesIn(kCases), CaseName);

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndClampsOutside) {
    // Counts on the enumerators having consecutive values with Linear first and InOutBounce last;
    // a curve placed after InOutBounce would be skipped.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        // Exact equality means the ends cannot come from the bare formulas: InExpo's 2^(10(t - 1))
        // gives about 0.00098 at 0, not 0.
        EXPECT_EQ(EaseCurve::Evaluate(ease, 0.f), 0.f) << EaseCurve::Name(ease);
        EXPECT_EQ(EaseCurve::Evaluate(ease, 1.f), 1.f) << EaseCurve::Name(ease);
        EXPECT_EQ(EaseCurve::Evaluate(ease, -0.5f), 0.f) << EaseCurve::Name(ease);
        EXPECT_EQ(EaseCurve::Evaluate(ease, 1.5f), 1.f) << EaseCurve::Name(ease);
        EXPECT_STRNE(EaseCurve::Name(ease), "Unknown");
    }
}

TEST(Ease, BackOvershootAndElasticAmplitudeChangeTheCurve) {
    // Overshoot 0 turns InBack into InCubic.
    EXPECT_NEAR(EaseCurve::Evaluate(Ease::InBack, 0.5f, 0.f), 0.125f, 1e-6f);
    // A larger amplitude swings further past the end.
    const float standard = EaseCurve::Evaluate(Ease::OutElastic, 0.1f);
    // Penner's formula with period 0.3 gives 1.25 at 0.1 for amplitude 1 and 2.0 for amplitude 2.
    const float wide = EaseCurve::Evaluate(Ease::OutElastic, 0.1f, 2.f);
    EXPECT_GT(wide, standard);
}

}  // namespace
