/*
 * Keeps objects pulsing in scale, either by chaining single tweens or with one endlessly looping
 * tween.
 */
#include "toolkit/effects/pulses.hpp"

#include "engine/tween/tweens.hpp"

void Pulsation::OnCreate() { thisTransform = &transform(); }

void Pulsation::OnBegin() { StartPulsationTween(); }

void Pulsation::StartPulsationTween() {
    engine::Transform* target = thisTransform.get();
    if (!target) return;
    // The completion holds a checked reference, so it starts nothing once the component is gone.
    engine::Ref<Pulsation> self(this);
    engine::Tweens::Scale(*target, engine::Vector3(targetScale, targetScale, 1.f), 0.5f)
        .SetEase(engine::Ease::InOutBack)
        .OnComplete([self] {
            if (self) self->StartPulsationTween();
        });
    // Flipped only after the tween has taken its target; any value other than 1 is followed by 1.
    targetScale = targetScale == 1.f ? 1.1f : 1.f;
}

void Pulse::OnBegin() {
    engine::Tweens::Scale(transform(), engine::Vector3(1.1f, 1.1f, 1.1f), 0.5f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}
