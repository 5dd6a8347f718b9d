/*
 * Runs the countdown and the image fill from one tween: each update takes the frame's time off
 * countdown_ and may start the ticking, and completion raises the event. The end comes from the
 * tween's length, not from countdown_ reaching zero.
 */
#include "toolkit/ui/feeding_timer.hpp"

#include <string>

#include "app_services/audio/audio_controller_base.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"

using Zorv::Audio::AudioControllerBase;

void FeedingTimer::OnBegin() {
    if (time < 0.f) {
        engine::Log::Warning("FeedingTimer: \"" + name() + "\" has the negative time " + std::to_string(time) +
                             "; it ends at once");
        time = 0.f;
    }
    if (!filler) engine::Log::Warning("FeedingTimer: \"" + name() + "\" has no image to fill; it only counts down");
    countdown_ = time;
    // The lambdas hold their own Ref and test it at each call, so filler can be reassigned without
    // redirecting a running fill.
    engine::Ref<engine::Image> image = filler;
    fill_ = engine::Tweens::To<float>(
                this, [image] { return image ? image->fillAmount() : 0.f; },
                [image](const float& amount) {
                    if (image) image->SetFillAmount(amount);
                },
                1.f, time)
                .SetEase(engine::Ease::Linear)
                .OnUpdate([this] { Step(); })
                .OnComplete([this] { Finish(); });
}

void FeedingTimer::Step() {
    countdown_ -= engine::Time::deltaTime();
    // A time of 120 starts ticking after about 110 seconds, one below 10 at the first update; the
    // playing check prevents stacked loops.
    if (countdown_ < kTickingFrom && !AudioControllerBase::IsSoundPlaying(kTickClip, false)) {
        AudioControllerBase::Play(kTickClip).Loop(true).Start();
    }
}

void FeedingTimer::Finish() {
    OnComplete.Invoke();
    AudioControllerBase::StopSound(kTickClip);
}
