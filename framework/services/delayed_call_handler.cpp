/*
 * Turns delayed and repeating callbacks into waits run by RoutineHandler; only a very short Invoke
 * goes to the NextFrameCall queue instead. `undestroyable` is negated on the way because
 * RoutineHandler::Start takes the opposite flag, bindOnScene.
 */
#include "framework/services/delayed_call_handler.hpp"

#include <memory>
#include <stdexcept>

#include "engine/core/time.hpp"
#include "engine/routine/waits.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv {

engine::RoutineHandle DelayedCallHandler::DelayedCallScaled(std::function<void()> callback, float t,
                                                            bool undestroyable) {
    return RoutineHandler::Start(engine::WaitForSeconds{t}, std::move(callback), !undestroyable, false);
}

engine::RoutineHandle DelayedCallHandler::Invoke(std::function<void()> callback, float time, bool realtime,
                                                 bool undestroyable) {
    if (!callback) throw std::invalid_argument("Value cannot be null. (Parameter 'callback')");
    // With a delta of 0.016, a delay of 0.01 takes this path and one of 0.02 starts a wait.
    // `realtime` and `undestroyable` have no effect here, and the empty handle cannot stop the
    // call.
    if (time < engine::Time::deltaTime()) {
        NextFrameCall::AddPlain(std::move(callback));
        return {};
    }
    return RoutineHandler::Start(
        std::make_shared<RoutineHandler::Wait>(time, std::move(callback), false, realtime), !undestroyable);
}

engine::RoutineHandle DelayedCallHandler::InvokeRepeating(std::function<void()> callback, float repeat_rate,
                                                          bool realtime, bool undestroyable) {
    if (!callback) throw std::invalid_argument("Value cannot be null. (Parameter 'callback')");
    if (repeat_rate <= 0.f) throw std::invalid_argument("cannot be zero (Parameter 'repeat_rate')");
    // A callback that throws does not end the repetition: Wait logs the failure and begins the
    // next period.
    return RoutineHandler::Start(
        std::make_shared<RoutineHandler::Wait>(repeat_rate, std::move(callback), true, realtime), !undestroyable);
}

}  // namespace Zorv
