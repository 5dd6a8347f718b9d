/*
 * Picks the random start values of a particle and evaluates its over-lifetime curves and
 * gradients, which rely on keys already sorted by time.
 */
#include "engine/render/particles/particle_system_def.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/math/mathf.hpp"

namespace engine {

// Equal ends use up no random number, so a constant setting leaves the seeded sequence untouched.
float ParticleRange::Draw() const { return min == max ? min : Random::Range(min, max); }

Color ParticleColorRange::Draw() const {
    if (min == max) return min;
    return Color::LerpUnclamped(min, max, Random::value());
}

namespace {

// Index of the first key later than `time`, for keys sorted by time.
template <class Keys>
std::size_t UpperKey(const Keys& keys, float time) {
    // A key exactly at `time` counts as passed: keys at 0, 0.5 and 1 with time 0.5 give 2.
    std::size_t i = 0;
    while (i < keys.size() && keys[i].time <= time) ++i;
    return i;
}

}  // namespace

float ParticleCurve::Evaluate(float time) const {
    if (keys.empty()) return 1.f;
    const std::size_t i = UpperKey(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    // Keys (0, 1) and (1, 0) at time 0.25 give 0.75.
    return span <= 0.f ? b.value : Mathf::LerpUnclamped(a.value, b.value, (time - a.time) / span);
}

Color ParticleGradient::Evaluate(float time) const {
    if (keys.empty()) return Color::white();
    const std::size_t i = UpperKey(keys, time);
    if (i == 0) return keys.front().color;
    if (i == keys.size()) return keys.back().color;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    return span <= 0.f ? b.color : Color::LerpUnclamped(a.color, b.color, (time - a.time) / span);
}

}  // namespace engine
