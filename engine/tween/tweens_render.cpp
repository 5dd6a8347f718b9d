// Tweens on renderers and cameras: sprite colours and alphas, material colours, orthographic size.
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween_verbs.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

// Writes all four channels, so a Fade on the same sprite at the same time would compete for the
// alpha. The type is spelled engine::Color because plain Color names this function inside Tweens.
Tween Tweens::Color(SpriteRenderer& renderer, engine::Color end, float duration) {
    return detail::ComponentTween(
        renderer, [](SpriteRenderer& r) { return r.color; }, [](SpriteRenderer& r, const engine::Color& c) { r.color = c; },
        end, duration, "Color");
}

// Touches the alpha alone, leaving red, green and blue free to change while the fade runs.
Tween Tweens::Fade(SpriteRenderer& renderer, float endAlpha, float duration) {
    return detail::ComponentTween(
        renderer, [](SpriteRenderer& r) { return r.color.a; }, [](SpriteRenderer& r, const float& a) { r.color.a = a; },
        endAlpha, duration, "Fade");
}

// The property is checked once, here. Each lambda holds its own copy of the name, since the
// parameter is gone by the time they run, and asks the renderer for its material on every call.
Tween Tweens::MaterialColor(Renderer& renderer, std::string propertyName, engine::Color end, float duration) {
    if (!renderer.material().HasProperty(propertyName)) {
        Log::Error("Tweens::MaterialColor: the material has no property \"" + propertyName + "\"; no tween made");
        return {};
    }
    return detail::ComponentTween(
        renderer, [name = propertyName](Renderer& r) { return r.material().GetColor(name); },
        [name = propertyName](Renderer& r, const engine::Color& c) { r.material().SetColor(name, c); }, end, duration,
        "MaterialColor");
}

Tween Tweens::OrthoSize(Camera& camera, float endSize, float duration) {
    return detail::ComponentTween(
        camera, [](Camera& c) { return c.orthographicSize(); }, [](Camera& c, const float& s) { c.SetOrthographicSize(s); },
        endSize, duration, "OrthoSize");
}

}  // namespace engine
