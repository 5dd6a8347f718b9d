/*
 * Colours the sky and shows stars and ground pictures by the camera's height, and animates the
 * short-lived bursts. The sky is checked each frame after the other updates, but work is done only
 * when roll or height has changed.
 */
#include "games/building/launch/minigame6_scenery.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/math/mathf.hpp"
#include "engine/tween/tweens.hpp"

namespace Minigame6 {

namespace {

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

// Clamped, so heights outside the range give 0 or 1; `from` and `to` must differ.
float Share(float value, float from, float to) { return std::clamp((value - from) / (to - from), 0.f, 1.f); }

}  // namespace

engine::Color SkyByHeight::SkyAt(float height) {
    static const engine::Color sky = engine::Color::FromHex("#8FD3FF");
    static const engine::Color night = engine::Color::FromHex("#1B2A5B");
    static const engine::Color space = engine::Color::FromHex("#101838");
    // Height 27.5 mixes sky and night equally. Both branches give pure night at 55, so there is no
    // jump.
    if (height < kNightHeight) return Mix(sky, night, Share(height, kGroundHeight, kNightHeight));
    return Mix(night, space, Share(height, kNightHeight, kSpaceHeight));
}

float SkyByHeight::StarAlphaAt(float height) { return Share(height, kStarsFrom, kStarsFull); }

void SkyByHeight::Apply() {
    // Roll comes before the height test, whose early return would otherwise skip a turn without a
    // climb.
    const float roll = transform().eulerAngles().z;
    if (roll != shownRoll_) {
        shownRoll_ = roll;
        for (const auto& star : farStars) {
            if (star) star->transform().SetEulerAngles({0.f, 0.f, roll});
        }
    }
    const float height = transform().position().y;
    // `shownHeight_` stays put on a skipped step, so slow movement adds up until it counts. Its
    // huge negative start lets the first call through.
    if (std::fabs(height - shownHeight_) < 0.05f) return;
    shownHeight_ = height;
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) camera->backgroundColor = SkyAt(height);
    const float alpha = StarAlphaAt(height);
    for (const auto& star : farStars) {
        if (!star) continue;
        star->color.a = alpha;
        star->SetEnabled(alpha > 0.f);
    }
    const bool groundInView = height < kSceneryUpTo;
    for (const auto& picture : groundScenery) {
        if (picture && picture->enabled() != groundInView) picture->SetEnabled(groundInView);
    }
}

void Puff::OnBegin() {
    transform().SetLocalScale({startScale, startScale, 1.f});
    engine::Tweens::Scale(transform(), endScale, growTime).SetEase(engine::Ease::OutBack);
    for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
        engine::Tweens::Fade(*sprite, 0.f, fadeTime).SetDelay(growTime).SetEase(engine::Ease::InQuad);
    }
    // Outlasts both tweens by 0.1 s, so neither loses its target midway.
    engine::Destroy(gameObject(), growTime + fadeTime + 0.1f);
}

}  // namespace Minigame6
