/*
 * Runs routines for code without a component, on the persistent agent or on a host object made for
 * the scene. Start picks the host through Host and records enumerators in `started_`, so that Stop
 * can find their handles later. Wait builds delayed and repeating callbacks on top: it yields its
 * instruction first and calls back when it is resumed.
 */
#include "framework/services/routine_handler.hpp"

#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "framework/base/utils.hpp"

namespace Zorv {

// The deadline counts from construction: made at 10 with 2 seconds, it holds until unscaled time
// reaches 12.
RoutineHandler::WaitRealtime::WaitRealtime(float seconds)
    : waitTime(engine::Time::unscaledTime() + seconds), delay(seconds) {}

bool RoutineHandler::WaitRealtime::MoveNext() { return engine::Time::unscaledTime() < waitTime; }

void RoutineHandler::WaitRealtime::Reset() { waitTime = engine::Time::unscaledTime() + delay; }

RoutineHandler::Wait::Wait(engine::Yield instruction, std::function<void()> callback, bool repeating)
    : instruction(std::move(instruction)), callback(std::move(callback)), repeating(repeating) {}

RoutineHandler::Wait::Wait(float delay, std::function<void()> callback, bool repeating, bool realtime)
    : instruction(realtime ? engine::Yield(std::make_shared<WaitRealtime>(delay))
                           : engine::Yield(engine::WaitForSeconds{delay})),
      callback(std::move(callback)),
      repeating(repeating) {}

// The first step only yields, so the instruction is waited for; the next one runs the callback.
// `callAction` then stays true, so a repeating wait calls back on each later step.
bool RoutineHandler::Wait::MoveNext() {
    if (!callAction) {
        callAction = true;
        return true;
    }
    if (callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            Utils::LogException(e, "RoutineHandler");
        } catch (...) {
            engine::Log::Error("RoutineHandler: a callback failed with a non-standard failure");
        }
    }
    if (!repeating) return false;
    // Without this a WaitRealtime would keep its passed deadline and end at once. The new period
    // counts from now: a 2 second wait due at 12 but resumed at 12.1 is next due at 14.1.
    ResetInstruction();
    return true;
}

void RoutineHandler::Wait::ResetInstruction() {
    // A seconds record counts again from the moment it is yielded; only enumerators need rewinding.
    if (const auto* nested = instruction.As<std::shared_ptr<engine::IEnumerator>>(); nested && *nested) {
        try {
            (*nested)->Reset();
        } catch (...) {
        }
    }
}

void RoutineHandler::Wait::Reset() {
    ResetInstruction();
    // The next step yields again before any callback runs.
    callAction = false;
}

engine::Component& RoutineHandler::Host(bool bindOnScene) {
    if (bindOnScene) {
        if (!routinesOnScene) {
            engine::GameObject& object = engine::GameObject::Create("RoutineOnScene");
            routinesOnScene = &object.AddComponent<ForThisScene>();
        }
        return *routinesOnScene;
    }
    CheckAgent();
    return *agent;
}

engine::RoutineHandle RoutineHandler::Start(std::shared_ptr<engine::IEnumerator> routine, bool bindOnScene) {
    if (!routine) return {};
    // Drops finished entries at each start, so the list does not grow with every routine ever run.
    std::erase_if(started_, [](const Started& s) { return !s.handle.IsRunning() || s.routine.expired(); });
    // Taken before the move below empties `routine`, and weak so that the list does not keep the
    // enumerator alive.
    std::weak_ptr<engine::IEnumerator> weak = routine;
    engine::RoutineHandle handle = Host(bindOnScene).StartRoutine(std::move(routine));
    if (handle.IsRunning()) started_.push_back({std::move(weak), handle});
    return handle;
}

// A coroutine has no enumerator to look up, so it gets no entry in `started_` and is stopped
// singly through its handle.
engine::RoutineHandle RoutineHandler::Start(engine::Routine routine, bool bindOnScene) {
    return Host(bindOnScene).StartRoutine(std::move(routine));
}

engine::RoutineHandle RoutineHandler::Start(engine::Yield instruction, std::function<void()> callback,
                                            bool bindOnScene, bool repeating) {
    return Start(std::make_shared<Wait>(std::move(instruction), std::move(callback), repeating), bindOnScene);
}

void RoutineHandler::Stop(const engine::RoutineHandle& handle) {
    if (!handle) return;
    // The handle is offered to both hosts, since nothing here records which one runs it.
    if (agent) agent->StopRoutine(handle);
    if (routinesOnScene) routinesOnScene->StopRoutine(handle);
}

void RoutineHandler::Stop(const std::shared_ptr<engine::IEnumerator>& routine) {
    if (!routine) return;
    // Collected first, so that no routine is stopped while `started_` is being walked. An
    // enumerator started more than once has all its running entries stopped.
    std::vector<engine::RoutineHandle> matching;
    for (const Started& s : started_)
        if (s.routine.lock() == routine) matching.push_back(s.handle);
    for (const engine::RoutineHandle& handle : matching) Stop(handle);
    std::erase_if(started_, [](const Started& s) { return !s.handle.IsRunning(); });
}

void RoutineHandler::StopAllOnScene() {
    // Routines on the persistent agent keep running.
    if (routinesOnScene) routinesOnScene->StopAllRoutines();
}

}  // namespace Zorv
