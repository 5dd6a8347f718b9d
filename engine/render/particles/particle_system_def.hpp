#pragma once
// ParticleSystemDef: every setting of a particle system in one record, with its defaults, taken by
// ParticleSystem when it is added (and not kept as a reference).
//
//   engine::ParticleSystemDef def;
//   def.startLifetime = {0.5f, 1.f};
//   def.rateOverTime = 20.f;
//   def.bursts = {{.time = 0.f, .count = 10}};
//   def.shape = {.type = engine::ParticleShapeType::Circle, .radius = 0.2f};
//   auto& sparks = go.AddComponent<engine::ParticleSystem>(def);
//
// Units: times in seconds of scaled time; distances and sizes in world units (a particle's size is
// its full width); speeds in world units per second; angles in degrees, counter-clockwise; rotation
// speeds in degrees per second. Gravity is 9.81 world units per second squared, downwards (-y), times
// gravityModifier. Over-lifetime curves and gradients take the particle's age as a fraction of its
// lifetime (0 at birth, 1 at death).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Sprite;

// A value drawn uniformly between min and max (both ends included) for each particle.
struct ParticleRange {
    float min = 0.f;
    float max = 0.f;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
    constexpr ParticleRange(float low, float high) : min(low), max(high) {}
    float Draw() const;
};

// A colour between two colours (a random point on the line between them) for each particle.
struct ParticleColorRange {
    Color min = Color::white();
    Color max = Color::white();
    ParticleColorRange() = default;
    ParticleColorRange(Color value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
    ParticleColorRange(Color low, Color high) : min(low), max(high) {}
    Color Draw() const;
};

// A curve over the particle's life, linear between keys and flat past the first and last key.
// No keys means a constant 1.
struct ParticleCurve {
    struct Key {
        float time = 0.f;   // fraction of the lifetime, 0..1
        float value = 1.f;
    };
    std::vector<Key> keys;
    float Evaluate(float time) const;
};

// A colour over the particle's life, linear between keys; no keys means white.
struct ParticleGradient {
    struct Key {
        float time = 0.f;  // fraction of the lifetime, 0..1
        Color color = Color::white();
    };
    std::vector<Key> keys;
    Color Evaluate(float time) const;
};

struct ParticleBurst {
    float time = 0.f;  // seconds from the start of each cycle
    int count = 0;     // particles emitted at once
};

enum class ParticleShapeType {
    Point,   // from the centre, along local +y
    Circle,  // from the rim (or the whole disc), outwards, within `arc`
    Cone,    // from a segment `radius` to each side of the centre, along local +y, spread by `angle`
    Box,     // from inside a `boxSize` rectangle, along local +y
    Sphere,  // from inside the disc, outwards in any direction
};

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.f;        // world units (Circle, Cone, Sphere)
    float angle = 25.f;        // degrees from +y to each side (Cone)
    float arc = 360.f;         // degrees of the circle used, counter-clockwise from +x (Circle)
    bool emitFromEdge = true;  // Circle: from the rim rather than anywhere inside
    Vector2 boxSize{1.f, 1.f}; // world units (Box)
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the system's transform
    World,  // particles stay where they were emitted when the system moves
};

struct ParticleSystemDef {
    float duration = 5.f;          // seconds per cycle (at least 0.05)
    bool looping = true;           // start a new cycle when one ends
    bool prewarm = false;          // a looping system starts as if it had already run one cycle
    float startDelay = 0.f;        // seconds before the first cycle (ignored with prewarm)
    bool playOnAwake = true;       // plays each time it becomes active

    ParticleRange startLifetime{5.f};      // seconds
    ParticleRange startSpeed{5.f};         // world units per second
    ParticleRange startSize{1.f};          // world units
    ParticleRange startRotation{0.f};      // degrees
    ParticleColorRange startColor;
    float gravityModifier = 0.f;           // multiples of 9.81 units/s^2 downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;               // emission beyond this many live particles is dropped

    float rateOverTime = 10.f;             // particles per second while a cycle runs
    std::vector<ParticleBurst> bursts;

    ParticleShape shape;

    ParticleCurve sizeOverLifetime;        // multiplies the start size
    ParticleGradient colorOverLifetime;    // multiplies the start colour
    ParticleRange rotationOverLifetime{0.f};  // degrees per second, drawn per particle

    std::shared_ptr<Sprite> sprite;        // null draws a soft round dot
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

}  // namespace engine
