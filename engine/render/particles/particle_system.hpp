#pragma once
// ParticleSystem: emits, moves and draws many small sprites from a ParticleSystemDef (which lists
// every setting, its unit and its default).
//
//   auto& smoke = go.AddComponent<engine::ParticleSystem>(def);  // plays on activation by default
//   smoke.Stop();                  // no new particles; the live ones finish their lives
//   if (!smoke.IsAlive()) ...      // nothing emitting and no particle left, children included
//
// States: a system is playing (its cycle runs and emits), paused (nothing moves until Play) or
// stopped (no emission; particles already out keep moving until their lifetime ends). A cycle lasts
// `duration` seconds; a looping system starts the next one at once, a non-looping one stops after it.
// Play, Stop, Pause and Clear reach the active child systems too unless told otherwise; Emit(n)
// puts out n particles at once whatever the state. A copy (Instantiate) starts stopped and empty.
//
// The simulation advances in Tick by the scaled frame time (Time::deltaTime), drawing every random
// value from engine::Random, so a seeded run repeats exactly. Particles draw as camera-facing quads
// of the def's sprite (a soft dot without one) tinted by their colour, in the renderer's sorting.
// Units as in particle_system_def.hpp: seconds, world units, degrees counter-clockwise.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/particles/particle_system_def.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class RenderDevice;
class Sprite;

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position;       // simulation space: the system's local space or the world
        Vector3 velocity;       // simulation space, units per second
        float age = 0.f;        // seconds since birth
        float lifetime = 1.f;   // seconds
        float startSize = 1.f;  // world units
        float rotation = 0.f;   // degrees
        float angularVelocity = 0.f;  // degrees per second
        Color startColor = Color::white();

        float normalizedAge() const { return lifetime > 0.f ? age / lifetime : 1.f; }
    };

    ParticleSystem();
    explicit ParticleSystem(const ParticleSystemDef& def);
    ParticleSystem(const ParticleSystem& other);

    // The settings in force. SetDef replaces them (keys of curves are sorted, bad values repaired
    // with a logged error); particles already out keep their start values.
    const ParticleSystemDef& def() const { return def_; }
    void SetDef(const ParticleSystemDef& def);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (capped by maxParticles).
    void Emit(int count);
    // Advances this system alone by `seconds` as if that much scaled time passed (not while paused).
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Playing and still inside a cycle that emits.
    bool isEmitting() const { return state_ == State::Playing && !cycleDone_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    // True while emitting or while any particle lives, here or (withChildren) in an active child.
    bool IsAlive(bool withChildren = true) const;

    // Draws the particles through `worldToPixels`, which maps a world point to output pixels (lower
    // left origin). The camera pass uses its camera; a UI canvas passes its own projection.
    void DrawParticles(RenderDevice& device, const std::function<Vector2(const Vector3&)>& worldToPixels) const;

    Bounds bounds() const override;
    void Render(const RenderContext& context) override;

    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;

private:
    enum class State { Stopped, Playing, Paused };

    // This system and its active descendant systems, self first.
    std::vector<ParticleSystem*> Family(bool withChildren);
    std::vector<const ParticleSystem*> Family(bool withChildren) const;
    void PlaySelf();
    void Advance(float seconds);
    void MoveParticles(float seconds);
    void RunCycle(float seconds);
    void EmitNow(int count);
    Particle NewParticle() const;
    Vector3 ToWorld(const Vector3& simulationPoint) const;

    ParticleSystemDef def_;
    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    State stateBeforePause_ = State::Stopped;
    float cycleTime_ = 0.f;
    float delayLeft_ = 0.f;
    double emissionDebt_ = 0.0;       // particles owed by the rate, carried between frames
    std::vector<bool> burstDone_;     // per burst, in this cycle
    bool cycleDone_ = false;          // a non-looping cycle ended; only the live particles remain
};

}  // namespace engine
