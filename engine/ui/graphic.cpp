/*
 * Supplies the default rectangle drawing and hit test for UI graphics, and the fades that tint
 * them. A fade needs no per-frame update: starting one stores its end colours and start time, and
 * the value is computed from the clock whenever it is read. Colour and alpha fade separately and
 * are multiplied together on reading.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

double Now(bool unscaled) { return unscaled ? Time::unscaledTimeAsDouble() : static_cast<double>(Time::time()); }

}  // namespace

Color Graphic::Fade::Value() const {
    // Makes a zero-length fade jump to its target and keeps the division below from dividing by
    // zero.
    if (duration <= 0.f) return to;
    const float t = static_cast<float>((Now(unscaled) - start) / duration);
    return Color::Lerp(from, to, std::clamp(t, 0.f, 1.f));
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::OnCreate() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Starting from the value shown now avoids a jump when a fade is interrupted: half-way from 1
    // to 0.5, the next one starts at 0.75.
    const Color current = colorFade_.Value();
    if (!useAlpha) target.a = current.a;
    colorFade_ = Fade{current, target, Now(ignoreTimeScale), std::max(0.f, duration), ignoreTimeScale};
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    const Color current = alphaFade_.Value();
    alphaFade_ = Fade{current, Color(1.f, 1.f, 1.f, std::clamp(alpha, 0.f, 1.f)), Now(ignoreTimeScale),
                      std::max(0.f, duration), ignoreTimeScale};
}

Color Graphic::crossFadeColor() const {
    Color c = colorFade_.Value();
    c.a *= alphaFade_.Value().a;
    return c;
}

Color Graphic::drawColor() const { return color * crossFadeColor(); }

void Graphic::Draw(const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    context.DrawPolygon(nullptr, RectPolygon(rt->rect(), Rect(0.f, 0.f, 1.f, 1.f)), drawColor());
}

bool Graphic::Raycast(Vector2 screenPoint, const UiProjection& projection) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    std::vector<Vector2> corners;
    // Projecting the corners makes a rotated rect hit by its visible shape, not by its bounding
    // box.
    for (const Vector3& c : rt->GetWorldCorners()) corners.push_back(projection.ToScreen(c));
    return ConvexContains(corners, screenPoint);
}

}  // namespace engine
