#pragma once
// Zorv::RoutineHandler: hosts routines for code that has no component of its own. A routine runs
// either on the persistent host (the agent on the service container; it survives scene loads) or
// on the scene-bound host ("RoutineOnScene" in the active scene; it dies with that scene and stops
// its routines, so a scene-bound callback whose scene unloads is never called).
//
//   Zorv::RoutineHandler::Start(FlyAway(rocket));                          // persistent
//   Zorv::RoutineHandler::StartOnScene(Blink(lamp));                        // dies with the scene
//   Zorv::RoutineHandler::Start(engine::WaitForSeconds{2.f}, [] { Hint(); });  // scene-bound
//
// Note the defaults: a routine starts persistent unless asked; a wait with a callback starts
// scene-bound unless asked. Wait and WaitRealtime are hand-written enumerators: Wait waits on its
// instruction, calls back, and with `repeating` waits again (the period counts from the step in
// which the call ran); WaitRealtime waits unscaled seconds, so it runs on while the game is paused.
// A failing callback is logged (prefix "RoutineHandler") and a repeating one goes on.
// Seconds throughout. Main thread only. State: the agent and the scene-bound host handle.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/routine/enumerator.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/routine_handle.hpp"
#include "engine/routine/yield.hpp"
#include "framework/services/agent_object.hpp"

namespace Zorv {

class RoutineHandler : public AgentObject<RoutineHandler> {
public:
    // The scene-bound host; lives in the active scene, not marked to survive loads.
    class ForThisScene : public engine::Component {};

    class WaitRealtime : public engine::IEnumerator {
    public:
        explicit WaitRealtime(float seconds);
        bool MoveNext() override;
        engine::Yield Current() const override { return nullptr; }
        // Counts the full delay again from now.
        void Reset() override;

        float waitTime = 0.f;  // unscaled time at which the wait ends
        float delay = 0.f;     // seconds
    };

    class Wait : public engine::IEnumerator {
    public:
        Wait(engine::Yield instruction, std::function<void()> callback, bool repeating = false);
        // A scaled-time wait, or a WaitRealtime when `realtime`, of `delay` seconds.
        Wait(float delay, std::function<void()> callback, bool repeating = false, bool realtime = false);

        bool MoveNext() override;
        engine::Yield Current() const override { return instruction; }
        void Reset() override;

        engine::Yield instruction;
        std::function<void()> callback;  // may be empty
        bool repeating = false;
        bool callAction = false;  // false before the first wait

    private:
        void ResetInstruction();
    };

    static engine::RoutineHandle Start(std::shared_ptr<engine::IEnumerator> routine, bool bindOnScene = false);
    static engine::RoutineHandle Start(engine::Routine routine, bool bindOnScene = false);
    static engine::RoutineHandle Start(engine::Yield instruction, std::function<void()> callback,
                                       bool bindOnScene = true, bool repeating = false);
    static engine::RoutineHandle StartOnScene(std::shared_ptr<engine::IEnumerator> routine) {
        return Start(std::move(routine), true);
    }
    static engine::RoutineHandle StartOnScene(engine::Routine routine) { return Start(std::move(routine), true); }

    // Stops the routine on whichever host runs it; an empty handle does nothing.
    static void Stop(const engine::RoutineHandle& handle);
    // Stops every run of this routine object started here (Start with an enumerator); null does
    // nothing, and so does a routine that is not running.
    static void Stop(const std::shared_ptr<engine::IEnumerator>& routine);
    static void StopAllOnScene();

    // An unstarted Wait; kept for old callers, Start(instruction, callback) is the usual way.
    [[deprecated("start a Wait with Start(instruction, callback)")]] static std::shared_ptr<Wait> InstructionCallback(
        engine::Yield instruction, std::function<void()> callback, bool repeating) {
        return std::make_shared<Wait>(std::move(instruction), std::move(callback), repeating);
    }

    static inline engine::Ref<ForThisScene> routinesOnScene;

private:
    static engine::Component& Host(bool bindOnScene);
    struct Started {
        std::weak_ptr<engine::IEnumerator> routine;
        engine::RoutineHandle handle;
    };
    // Runs started from an enumerator, for Stop(routine); finished ones are dropped as new ones come.
    static inline std::vector<Started> started_;
};

}  // namespace Zorv
