// Tweens on UI elements: graphic colours and alphas, canvas-group alpha, fill amounts, slider
// values, anchored positions and size deltas.
#include "engine/tween/tweens.hpp"

#include "engine/tween/tween_verbs.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"

namespace engine {

// Replaces the whole colour on each write, alpha included, so a fade of the same graphic should
// not overlap with it.
Tween Tweens::Color(Graphic& graphic, engine::Color end, float duration) {
    return detail::ComponentTween(
        graphic, [](Graphic& g) { return g.color; }, [](Graphic& g, const engine::Color& c) { g.color = c; }, end,
        duration, "Color");
}

// Changes only the alpha within the colour; the other channels keep whatever value they have at
// each write.
Tween Tweens::Fade(Graphic& graphic, float endAlpha, float duration) {
    return detail::ComponentTween(
        graphic, [](Graphic& g) { return g.color.a; }, [](Graphic& g, const float& a) { g.color.a = a; }, endAlpha,
        duration, "Fade");
}

// Works on the group's own alpha and leaves the colours of the graphics alone.
Tween Tweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    return detail::ComponentTween(
        group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, const float& a) { g.SetAlpha(a); }, endAlpha,
        duration, "Fade");
}

Tween Tweens::FillAmount(Image& image, float end, float duration) {
    return detail::ComponentTween(
        image, [](Image& i) { return i.fillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); }, end,
        duration, "FillAmount");
}

// Writes go through SetValue, the slider's own setter, rather than to a field.
Tween Tweens::Value(Slider& slider, float end, float duration) {
    return detail::ComponentTween(
        slider, [](Slider& s) { return s.value(); }, [](Slider& s, const float& v) { s.SetValue(v); }, end, duration,
        "Value");
}

// Sets both axes together, so it would overwrite an AnchorPosX or AnchorPosY running on the same
// element.
Tween Tweens::AnchorPos(RectTransform& rect, const Vector2& end, float duration) {
    return detail::ComponentTween(
        rect, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }, end, duration, "AnchorPos");
}

// Reads y afresh at each write and puts it back unchanged. That lets an AnchorPosY tween run on
// the same element at the same time, each with its own duration.
Tween Tweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    return detail::ComponentTween(
        rect, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, const float& x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }, end, duration,
        "AnchorPosX");
}

// The mirror of AnchorPosX: x is read at the moment of writing, not when the tween is made.
Tween Tweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    return detail::ComponentTween(
        rect, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, const float& y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }, end, duration,
        "AnchorPosY");
}

// On a root canvas in a screen-space mode, Canvas::UpdateRect sets this value too and puts back
// the screen's size when it runs.
Tween Tweens::SizeDelta(RectTransform& rect, const Vector2& end, float duration) {
    return detail::ComponentTween(
        rect, [](RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); },
        end, duration, "SizeDelta");
}

}  // namespace engine
