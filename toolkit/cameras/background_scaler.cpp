/*
 * Measures the first camera's view in world units, compares it with the sprite's bounds and
 * enlarges the object when the sprite falls short. It all happens in OnCreate, so the sprite
 * renderer and a camera must exist by then, and later changes of the view are not followed. A
 * sprite that already covers the view keeps its scale.
 */
#include "toolkit/cameras/background_scaler.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

void BackgroundScaler::OnCreate() {
    background = GetComponent<engine::SpriteRenderer>();
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    if (!background || cameras.empty()) {
        engine::Log::Error("BackgroundScaler: \"" + name() + "\" has " + (background ? "no camera" : "no sprite") +
                           " to fit; its scale stays");
        return;
    }
    const engine::Camera& camera = *cameras.front();
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    const engine::Vector3 origin = camera.ScreenToWorldPoint({0.f, 0.f, 0.f});
    // Subtracting the world position of the screen's origin cancels the camera's own position and
    // leaves only the extent of the view.
    sizeInWorld = {camera.ScreenToWorldPoint({w, 0.f, 0.f}).x - origin.x, camera.ScreenToWorldPoint({0.f, h, 0.f}).y - origin.y};
    const engine::Vector3 b = background->bounds().size();
    // Both sizes are divisors below, so an empty sprite has to stop here.
    if (b.x <= 0.f || b.y <= 0.f) {
        engine::Log::Error("BackgroundScaler: the sprite of \"" + name() + "\" has no size; its scale stays");
        return;
    }
    engine::Transform& self = transform();
    // A sprite 8 units high in a view 10 units high gets the factor 10 / 8 + 0.01 = 1.26 on all
    // axes, which keeps its proportions.
    if (b.y < sizeInWorld.y) {
        self.SetLocalScale(self.localScale() * (sizeInWorld.y / b.y + Offset));
    } else if (b.x < sizeInWorld.x) {
        self.SetLocalScale(self.localScale() * (sizeInWorld.x / b.x + Offset));
    }
}
