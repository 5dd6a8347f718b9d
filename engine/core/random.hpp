#pragma once
// The one random generator everything draws from (gameplay, effects, tests). Seed it with
// InitState to replay the same sequence; the test harness does. Until seeded it starts from an
// unpredictable seed, so each run of the game differs. The generator is our own xorshift128+ with
// our own range mapping, so a seed gives the same numbers on every platform and library version.
//
// Ranges: Range(int a, int b) draws from [a, b), or from (b, a] when a > b, and Range(a, a) is a.
// Range(float a, float b) draws from [a, b] in either order, and value() from [0, 1], both ends
// included. Angles are in degrees where they appear.
// Global state: the generator state below (main thread only).
#include <cstdint>

#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// The whole generator state, to save and restore a sequence.
struct RandomState {
    std::uint64_t s0 = 0;
    std::uint64_t s1 = 0;
    bool operator==(const RandomState&) const = default;
};

class Random {
public:
    using State = RandomState;

    static void InitState(int seed);
    static State state();
    // An all-zero state would repeat zero forever; it is replaced by the state of seed 0.
    static void SetState(State newState);

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();

    // Uniform over the disc of radius 1 (edge included).
    static Vector2 insideUnitCircle();
    // Uniform over the sphere surface, unit length.
    static Vector3 onUnitSphere();
    // Uniform over the ball of radius 1.
    static Vector3 insideUnitSphere();
    // Uniform over all rotations.
    static Quaternion rotation();
    // Hue, saturation, value and alpha each drawn uniformly between their bounds (0..1), in that
    // order; the defaults give any opaque colour.
    static Color ColorHSV(float hueMin = 0.f, float hueMax = 1.f, float saturationMin = 0.f,
                          float saturationMax = 1.f, float valueMin = 0.f, float valueMax = 1.f,
                          float alphaMin = 1.f, float alphaMax = 1.f);

private:
    static void EnsureSeeded();
    static std::uint64_t Next();
    // Uniform in [0, bound), bound > 0, without modulo bias.
    static std::uint64_t Below(std::uint64_t bound);
    // Uniform in [0, 1).
    static double Unit();

    static inline State state_;
    static inline bool seeded_ = false;
};

}  // namespace engine
