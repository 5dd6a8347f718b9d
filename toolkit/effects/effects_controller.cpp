/*
 * Runs the launch chains of two spawner components. OnBegin turns launching on, clears the stored
 * pause and starts each chain as a routine. A link waits, calls the launch method it was handed,
 * stores the next pause in the spawner and starts its successor, so a chain is a series of short
 * routines and not one loop. A launch method picks a random template, copies it and sets the copy
 * going; its false return ends the chain. Both trace chains go through LaunchTrace.
 */
#include "toolkit/effects/effects_controller.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/waits.hpp"
#include "toolkit/effects/effect_picks.hpp"

namespace {

float NextDelay() { return engine::Random::Range(EffectsController::kMinDelay, EffectsController::kMaxDelay); }

// Declared ahead of its definition because ChainLink and StartChain call each other.
template <class Spawner>
void StartChain(Spawner* spawner, bool (Spawner::*launch)(), const char* name);

// One link of a launch chain: waits `delay` (read at the start), launches, and while the spawner
// still wants effects draws the next pause and starts the next link.
template <class Spawner>
engine::Routine ChainLink(Spawner* spawner, bool (Spawner::*launch)(), const char* name) {
    co_yield engine::WaitForSeconds{spawner->delay};
    // A failed launch ends the chain for good: no successor is started, and only OnBegin starts a
    // chain afresh.
    if (!(spawner->*launch)()) co_return;
    if (!spawner->needEffects) co_return;
    // Must be stored before the successor starts, since the new link takes its wait from this
    // field: a draw of 9.5 makes it wait 9.5 s.
    spawner->delay = NextDelay();
    StartChain(spawner, launch, name);
}

template <class Spawner>
void StartChain(Spawner* spawner, bool (Spawner::*launch)(), const char* name) {
    spawner->StartRoutine(ChainLink(spawner, launch, name), name);
}

// Copies a random trace template at the spawn point and sends it along a random trajectory.
bool LaunchTrace(const std::vector<engine::Ref<TraceController>>& trails, const std::array<TransformList, 3>& paths,
                 const engine::Ref<engine::Transform>& spawn, float time, const char* caller) {
    TraceController* original = EffectPicks::RandomLive(trails, caller);
    if (!original) return false;
    // The integer draw leaves out the upper bound, so the index is 0, 1 or 2 and fits the array.
    const TransformList& path = paths[static_cast<std::size_t>(engine::Random::Range(0, 3))];
    // One empty trajectory is enough to stop the chain, as soon as the draw hits it, even if the
    // other two have points. This check and the next come before the copy is made, so a refused
    // launch leaves no stray object.
    if (path.empty()) {
        engine::Log::Error(std::string(caller) + ": a trajectory has no point; the chain stops");
        return false;
    }
    if (!spawn) {
        engine::Log::Error(std::string(caller) + ": no spawn position; the chain stops");
        return false;
    }
    TraceController& copy = engine::Instantiate(*original);
    // The path starts from the object's current position, so the copy has to stand at the spawn
    // point before TakeTrace.
    copy.transform().SetPosition(spawn->position());
    copy.transform().SetRotation(engine::Quaternion::identity());
    if (!copy.gameObject().activeSelf()) copy.gameObject().SetActive(true);
    copy.TakeTrace(path, time);
    return true;
}

}  // namespace

void EffectsController::OnBegin() {
    needEffects = true;
    // The lists are copied here, so a later change to trailOne, trailTwo or trailThree does not
    // reach the running chain.
    trajectories = {trailOne, trailTwo, trailThree};
    delay = 0.f;
    StartEffectsCo();
    StartParticlesCo();
}

void EffectsController::StartEffectsCo() { StartChain(this, &EffectsController::GenerateEffect, "StartEffectsCo"); }

void EffectsController::StartParticlesCo() { StartChain(this, &EffectsController::GenerateParitcle, "StartParticlesCo"); }

bool EffectsController::GenerateEffect() {
    return LaunchTrace(trails, trajectories, spawnPosition, time, "EffectsController.GenerateEffect");
}

bool EffectsController::GenerateParitcle() {
    engine::ParticleSystem* original = EffectPicks::RandomLive(particles, "EffectsController.GenerateParitcle");
    if (!original) return false;
    // Template and position are drawn independently; when either pick fails, only the particle
    // chain ends and the traces go on.
    engine::Transform* at = EffectPicks::RandomLive(particlePositions, "EffectsController.GenerateParitcle");
    if (!at) return false;
    engine::GameObject& copy =
        engine::Instantiate(original->gameObject(), at->position(), engine::Quaternion::identity());
    if (!copy.activeSelf()) copy.SetActive(true);
    return true;
}

void EffectsManager::OnBegin() {
    needEffects = true;
    trajectories = {path1, path2, path3};
    delay = 0.f;
    StartEffectsCo();
}

void EffectsManager::StartEffectsCo() { StartChain(this, &EffectsManager::GenerateEffect, "StartEffectsCo"); }

bool EffectsManager::GenerateEffect() {
    return LaunchTrace(trails, trajectories, spawnPosition, time, "EffectsManager.GenerateEffect");
}
