#pragma once
// Graphic: the base of everything a canvas draws (Image here; Text and others derive the same way).
// A graphic draws its RectTransform's rect through the canvas above it, tinted by `color`, by the
// colour its Selectable fades it to, and by the alpha of the canvas groups above it. With
// raycastTarget on, the event system's rays stop at it.
//
// A subclass overrides Draw (convex polygons in local rect units through the UiDrawContext), and
// may override Raycast (default: the rect) and preferredSize (for layout groups).
//
// Units: local rect units; fade durations in seconds (real seconds with ignoreTimeScale).
#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/ui_draw_context.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The object's RectTransform (added when the graphic is created on an object without one).
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object; null outside any canvas.
    Canvas* canvas() const;

    // The colour multiplier transitions fade (white when none). useAlpha false keeps the alpha.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color crossFadeColor() const;
    // color x crossFadeColor (alpha also x the faded alpha); canvas groups come on top at draw time.
    Color drawColor() const;

    virtual void Draw(const UiDrawContext& context);
    // True when the screen point hits this graphic; the default is the rect's screen quad.
    virtual bool Raycast(Vector2 screenPoint, const UiProjection& projection) const;
    // Size a layout group gives it when it controls sizes (local units); 0 when it has no own size.
    virtual Vector2 preferredSize() const { return {0.f, 0.f}; }

    void OnCreate() override;

private:
    struct Fade {
        Color from = Color::white();
        Color to = Color::white();
        double start = 0.0;
        float duration = 0.f;
        bool unscaled = true;
        Color Value() const;
    };
    Fade colorFade_;
    Fade alphaFade_;
};

}  // namespace engine
