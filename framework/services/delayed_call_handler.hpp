#pragma once
// Zorv::DelayedCallHandler: a callback after a delay, or repeatedly, in scaled game time or real
// time, for code without a component of its own. Built on Zorv::RoutineHandler (the returned handle
// stops it through RoutineHandler::Stop) and Zorv::NextFrameCall.
//
//   auto h = Zorv::DelayedCallHandler::Invoke([] { ShowHint(); }, 3.f);            // scene-bound
//   Zorv::DelayedCallHandler::InvokeRepeating([] { Blink(); }, 0.5f, true, true);   // real time, kept
//   Zorv::RoutineHandler::Stop(h);
//
// `undestroyable` calls live on the persistent host and survive scene loads; the others die with
// the active scene. Invoke with a delay below this frame's scaled delta time posts the callback to
// the next-frame queue and returns an empty handle (while paused the delta is 0, so a wait starts).
// Seconds throughout. Main thread only.
#include <functional>

#include "engine/routine/routine_handle.hpp"

namespace Zorv {

class DelayedCallHandler {
public:
    // A scaled-time call after `t` seconds; no argument checks and no next-frame shortcut.
    static engine::RoutineHandle DelayedCallScaled(std::function<void()> callback, float t, bool undestroyable = true);
    // Throws std::invalid_argument naming "callback" when the callback is empty.
    static engine::RoutineHandle Invoke(std::function<void()> callback, float time, bool realtime = false,
                                        bool undestroyable = false);
    // Throws std::invalid_argument naming "callback" when it is empty, and "cannot be zero"
    // (parameter "repeat_rate") when repeat_rate <= 0. The first call comes one period after start.
    static engine::RoutineHandle InvokeRepeating(std::function<void()> callback, float repeat_rate,
                                                 bool realtime = false, bool undestroyable = false);
};

}  // namespace Zorv
