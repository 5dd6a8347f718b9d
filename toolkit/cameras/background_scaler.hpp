#pragma once
// BackgroundScaler: scales a background sprite up, once when it is created, so that it covers the
// screen. With the screen's size in world units (through the first camera) and the sprite's size b:
// when b is shorter than the screen, the whole scale is multiplied by screen height / b.y + 0.01;
// otherwise, when it is narrower, by screen width / b.x + 0.01; only one of the two ever applies.
//
//   background.AddComponent<BackgroundScaler>();   // after its SpriteRenderer
//
// Without a sprite renderer or a camera, or with a sprite of no size, it logs and leaves the scale.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class SpriteRenderer;
}

class BackgroundScaler : public engine::Component {
public:
    static constexpr float Offset = 0.01f;

    engine::Ref<engine::SpriteRenderer> background;
    engine::Vector2 sizeInWorld;  // the screen in world units

    void OnCreate() override;
};
