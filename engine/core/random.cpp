/*
 * Produces random integers, floats, points, rotations and colours from one 128-bit generator
 * state. Every draw goes through Next, reached by way of Unit for fractions or Below for bounded
 * integers. The state is seeded on first use unless InitState or SetState has set it. From then
 * on, the same state and the same calls give the same results, so changing how many draws a method
 * makes, or their order, shifts everything after it.
 */
#include "engine/core/random.hpp"

#include <chrono>
#include <cmath>
#include <random>

#include "engine/math/mathf.hpp"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;

// Advances x through the reference, so consecutive calls on one seed return different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Random::State StateFromSeed(std::uint64_t seed) {
    // Spreading the seed keeps nearby seeds (1, 2, 3...) from starting on related sequences.
    Random::State state;
    state.s0 = SplitMix(seed);
    state.s1 = SplitMix(seed);
    // An all-zero state would make Next return 0 forever, since shifts and XORs of zero stay zero.
    if (state.s0 == 0 && state.s1 == 0) state.s1 = 1;
    return state;
}

}  // namespace

void Random::InitState(int seed) {
    // Going through 32 bits avoids sign extension: seed -1 becomes 4294967295.
    state_ = StateFromSeed(static_cast<std::uint32_t>(seed));
    seeded_ = true;
}

Random::State Random::state() {
    EnsureSeeded();
    return state_;
}

void Random::SetState(State newState) {
    state_ = (newState.s0 == 0 && newState.s1 == 0) ? StateFromSeed(0) : newState;
    seeded_ = true;
}

void Random::EnsureSeeded() {
    if (seeded_) return;
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The two draws fill the high and low halves. The clock still varies the seed where
    // random_device is deterministic.
    state_ = StateFromSeed((high << 32) ^ low ^ ticks);
    seeded_ = true;
}

std::uint64_t Random::Next() {
    EnsureSeeded();
    // The locals are named for their role after the swap: s1 holds the old state_.s0. The result
    // is the sum of the two new state words, wrapping at 64 bits.
    std::uint64_t s1 = state_.s0;
    const std::uint64_t s0 = state_.s1;
    state_.s0 = s0;
    s1 ^= s1 << 23;
    state_.s1 = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_.s1 + s0;
}

// Returns an integer in [0, bound). A bound of 0 returns 0 without reaching the modulo, but still
// uses a draw.
std::uint64_t Random::Below(std::uint64_t bound) {
    // Multiply-shift keeps the strong high bits; redrawing the few low products removes the bias.
    unsigned __int128 product = static_cast<unsigned __int128>(Next()) * bound;
    std::uint64_t low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // This is 2^64 mod bound, computed in 64 bits by unsigned wraparound. For bound 10 it is
        // 6, so low products 0 to 5 are redrawn. It is always less than bound, so the outer test
        // skips the costly division for most small bounds.
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(Next()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

double Random::Unit() {
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53. The result is in
    // [0, 1) and never reaches 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Equal bounds return without drawing, so the sequence does not advance.
    if (minInclusive == maxExclusive) return minInclusive;
    // Widened because the distance between two ints can exceed the int range. Range(2, 5) adds 0
    // to 2 and gives 2 to 4; the reversed Range(5, 2) subtracts 0 to 2 and gives 5 to 3.
    const std::int64_t low = minInclusive;
    const std::int64_t high = maxExclusive;
    if (low < high) return static_cast<int>(low + static_cast<std::int64_t>(Below(high - low)));
    // Reversed bounds count down from the first: (max, min].
    return static_cast<int>(low - static_cast<std::int64_t>(Below(low - high)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double t = value();
    const double result = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    // The bounds may come in reversed, so they are sorted for the clamp.
    const float lowest = Mathf::Min(minInclusive, maxInclusive);
    const float highest = Mathf::Max(minInclusive, maxInclusive);
    // Rounding to float must not step outside the bounds.
    return Mathf::Clamp(static_cast<float>(result), lowest, highest);
}

float Random::value() {
    // 2^24 + 1 evenly spaced floats from 0 to 1, both ends exactly reachable.
    constexpr std::uint64_t kSteps = 1u << 24;
    // Integers up to 2^24 are exact in a float, so a draw of 0 gives exactly 0 and a draw of
    // 16777216 gives exactly 1.
    return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

Vector2 Random::insideUnitCircle() {
    const double angle = Unit() * kTwoPi;
    // Area grows with the square of the radius, so the square root keeps points from crowding the
    // centre: a draw of 0.25 gives radius 0.5, which encloses a quarter of the area.
    const double radius = std::sqrt(static_cast<double>(value()));
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

Vector3 Random::onUnitSphere() {
    // Slices of equal height cover equal areas of a sphere, so a uniform z and a uniform angle
    // spread points evenly.
    const double z = 2.0 * value() - 1.0;
    const double angle = Unit() * kTwoPi;
    const double ring = std::sqrt(std::fmax(0.0, 1.0 - z * z));
    return Vector3(static_cast<float>(ring * std::cos(angle)), static_cast<float>(ring * std::sin(angle)),
                   static_cast<float>(z))
        .normalized();
}

Vector3 Random::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    // The cube root does the same for volume: a draw of 0.125 gives radius 0.5, which encloses an
    // eighth of the ball.
    return direction * static_cast<float>(std::cbrt(static_cast<double>(value())));
}

Quaternion Random::rotation() {
    // Uniform unit quaternion from three uniform numbers.
    const double u1 = Unit(), u2 = Unit(), u3 = Unit();
    // The squares of the four components sum to (1 - u1) + u1 = 1, so Normalize only has float
    // rounding to correct.
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    return Quaternion::Normalize(
        {static_cast<float>(a * std::sin(kTwoPi * u2)), static_cast<float>(a * std::cos(kTwoPi * u2)),
         static_cast<float>(b * std::sin(kTwoPi * u3)), static_cast<float>(b * std::cos(kTwoPi * u3))});
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    // Separate statements fix the draw order as hue, saturation, value, alpha. Alpha is drawn even
    // when its bounds are equal.
    const float hue = Mathf::Lerp(hueMin, hueMax, value());
    const float saturation = Mathf::Lerp(saturationMin, saturationMax, value());
    const float brightness = Mathf::Lerp(valueMin, valueMax, value());
    Color color = Color::HSVToRGB(hue, saturation, brightness);
    color.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return color;
}

}  // namespace engine
