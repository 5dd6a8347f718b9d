/*
 * Fades sprites in or out one at a time from a routine, and tells the caller how long that takes.
 */
#include "toolkit/effects/show_up_animation.hpp"

#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"

float ShowUpAnimation::InvokeAnimation(bool isReversed) {
    StartRoutine(ShowUp(isReversed), "ShowUp");
    return baseTime * static_cast<float>(sprites.size());
}

engine::Routine ShowUpAnimation::ShowUp(bool isReversed) {
    const int count = static_cast<int>(sprites.size());
    for (int step = 0; step < count; ++step) {
        const int i = isReversed ? count - 1 - step : step;
        if (engine::SpriteRenderer* sprite = sprites[static_cast<std::size_t>(i)].get()) {
            engine::Tweens::Fade(*sprite, isReversed ? 0.f : 1.f, baseTime).SetEase(engine::Ease::Linear);
        }
        // The wait also runs for a missing sprite, which keeps the sequence as long as
        // InvokeAnimation reported.
        co_yield engine::WaitForSeconds{baseTime};
    }
}
