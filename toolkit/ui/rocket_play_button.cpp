/*
 * Drives one endless scale tween from activation and deactivation; its multiplier and time are
 * read at creation, so later changes leave the pulse as built.
 */
#include "toolkit/ui/rocket_play_button.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

void RocketPlayButton::OnCreate() {
    pulseTween = engine::Tweens::Scale(transform(), transform().localScale() * pulseMultiplier, pulseTime)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}

void RocketPlayButton::OnActivate() { pulseTween.Play(); }

void RocketPlayButton::OnDeactivate() { pulseTween.Rewind(); }
