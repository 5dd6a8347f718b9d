#pragma once
// Scenery of the rocket launch scene that has a little behaviour of its own.
//
// SkyByHeight (on the main camera): the sky is the camera's background, graded by the camera's
// height: sky blue at the ground, space night half way and deep space from kSpaceHeight up; the
// far stars fade in as the blue goes. No sky sprite is drawn, so the climb costs no pixels. Above
// kSceneryUpTo the ground's pictures (`groundScenery`) are not drawn: they are far out of view, and
// a tilted camera would still pay for turning them. The far stars are round: each is turned with
// the camera's roll, so it is drawn as an upright copy rather than turned, and its place stays.
//
// Puff (on the explosion and the drop puff): grows from `startScale` to `endScale`, then fades out
// and removes its object. Eased and slow, so nothing flashes.
// Units: world units, seconds.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Minigame6 {

class SkyByHeight : public engine::Component {
public:
    static constexpr float kGroundHeight = 0.f;
    static constexpr float kNightHeight = 55.f;
    static constexpr float kSpaceHeight = 110.f;
    static constexpr float kStarsFrom = 20.f;  // heights over which the far stars fade in
    static constexpr float kStarsFull = 70.f;
    static constexpr float kSceneryUpTo = 40.f;

    std::vector<engine::Ref<engine::SpriteRenderer>> farStars;
    std::vector<engine::Ref<engine::SpriteRenderer>> groundScenery;

    static engine::Color SkyAt(float height);
    static float StarAlphaAt(float height);

    void OnBegin() override { Apply(); }
    void LateTick() override { Apply(); }

private:
    void Apply();
    float shownHeight_ = -1e9f;
    float shownRoll_ = 0.f;
};

class Puff : public engine::Component {
public:
    float startScale = 0.3f;
    float endScale = 1.f;
    float growTime = 0.5f;
    float fadeTime = 0.8f;

    void OnBegin() override;
};

}  // namespace Minigame6
