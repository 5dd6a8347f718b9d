#pragma once
// Spawners that keep launching decoration at random moments, for as long as their object lives.
//
//   EffectsController  two chains: traces (a random template of `trails` copied at spawnPosition,
//                      sent along a random one of the three trajectories over `time` seconds) and
//                      particle effects (a random template of `particles` copied at a random
//                      transform of particlePositions).
//   EffectsManager     the trace chain only, with trajectories path1..path3.
//
// Each chain starts at the begin hook: its first launch comes on the next frame, then one every
// 8 to 15 s of game time (a fresh random pause each time, drawn right after a launch). Setting
// NeedEffects false ends each chain after its next launch; setting it true again does not restart
// them. An empty template list, trajectory or position list ends its chain with a logged error.
// Traces stay at the last point of their trajectory; the spawners keep no handle on them.
//
//   auto& spawner = sky.AddComponent<EffectsController>();
//   spawner.trails = {comet};  spawner.trailOne = {a, b, c};  spawner.spawnPosition = &start;
//   spawner.time = 4.f;
//
// Units: world units; seconds of game time.
#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "toolkit/effects/trace_controller.hpp"

using TransformList = std::vector<engine::Ref<engine::Transform>>;

class EffectsController : public engine::Component {
public:
    static constexpr float kMinDelay = 8.f;   // seconds between launches, both included
    static constexpr float kMaxDelay = 15.f;

    std::vector<engine::Ref<TraceController>> trails;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    TransformList trailOne;
    TransformList trailTwo;
    TransformList trailThree;
    TransformList particlePositions;
    engine::Ref<engine::Transform> spawnPosition;
    float time = 3.f;
    bool needEffects = true;
    float delay = 0.f;
    std::array<TransformList, 3> trajectories;

    bool NeedEffects() const { return needEffects; }
    void SetNeedEffects(bool value) { needEffects = value; }

    void OnBegin() override;
    // One launch each; false (with a logged error) when there was nothing to launch.
    bool GenerateEffect();
    bool GenerateParitcle();

private:
    void StartEffectsCo();
    void StartParticlesCo();
};

class EffectsManager : public engine::Component {
public:
    std::vector<engine::Ref<TraceController>> trails;
    TransformList path1;
    TransformList path2;
    TransformList path3;
    engine::Ref<engine::Transform> spawnPosition;
    float time = 3.f;
    bool needEffects = true;
    float delay = 0.f;
    std::array<TransformList, 3> trajectories;

    bool NeedEffects() const { return needEffects; }
    void SetNeedEffects(bool value) { needEffects = value; }

    void OnBegin() override;
    bool GenerateEffect();

private:
    void StartEffectsCo();
};
