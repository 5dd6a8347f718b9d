#pragma once
// Pieces the demo scenes share: the main camera every 2D demo starts from (orthographic, size 5,
// at z = -10, tagged "MainCamera") and a sprite on an object, by sprite name, sorting layer and order.
#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace demos {

engine::Camera& MainCamera(engine::Color background);
engine::SpriteRenderer& AddSprite(engine::GameObject& go, const char* sprite, const char* layer, int order);

}  // namespace demos
