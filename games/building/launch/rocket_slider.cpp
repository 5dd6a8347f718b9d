/*
 * Animates the score bar and awards stars when the moving bar, not the target, passes a threshold;
 * each star effect plays once.
 */
#include "games/building/launch/rocket_slider.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

int RocketSlider::StarsFor(float value) {
    if (value >= kThreeStars) return 3;
    if (value >= kTwoStars) return 2;
    return 1;
}

void RocketSlider::OnBegin() {
    if (!slider) slider = gameObject().GetComponent<engine::Slider>();
    if (slider) target_ = slider->value();
}

void RocketSlider::AddValue(float amount) {
    if (!slider) return;
    // Builds on the pending target, so quick additions are not lost: a bar at 0.2 heading for 0.3
    // gets 0.4 after another 0.1.
    target_ = std::clamp(std::max(target_, slider->value()) + amount, slider->minValue(), slider->maxValue());
    engine::Tweens::Value(*slider, target_, kAddTime);
}

void RocketSlider::Tick() {
    if (!slider) return;
    const float value = slider->value();
    if (!isTwoStars && value >= kTwoStars) {
        isTwoStars = true;
        stars = 2;
        for (const auto& effect : twoStars)
            if (effect) effect->Play();
    }
    if (!isThreeStars && value >= kThreeStars) {
        isThreeStars = true;
        stars = 3;
        for (const auto& effect : threeStars)
            if (effect) effect->Play();
    }
}
