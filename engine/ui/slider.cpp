/*
 * Turns presses and drags into a number and shows it by moving anchors. Pointer input is measured
 * as a 0..1 share of the track in screen pixels, then goes through SetNormalizedValue to Set,
 * which clamps, stores, redraws and notifies in that order. UpdateVisuals runs the other way, from
 * value to anchors. Since min_ may exceed max_, nothing here may assume an ordered range.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_draw_context.hpp"

namespace engine {

float Slider::ClampValue(float value) const {
    // std::clamp would let NaN through, and it needs its low bound first, hence the sorted bounds
    // below.
    if (std::isnan(value)) value = min_;
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) value = std::round(value);
    return value;
}

void Slider::SetMinValue(float value) {
    min_ = value;
    Set(value_, true);
    // Set returns early if the value still fits, yet its place has moved: 5 in 0..10 sits at 0.5,
    // but at about 0.17 once min_ is 4.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    // Raised last, so listeners read the new value and find the anchors already moved.
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (std::fabs(max_ - min_) < 1e-12f) return 0.f;
    // Holds for a backward range: min_ 10, max_ 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float value) {
    const float t = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
    SetValue(min_ + (max_ - min_) * t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn(0.f, 0.f), mx(1.f, 1.f);
        if (reverse) {
            mn[axis] = 1.f - t;
        } else {
            mx[axis] = t;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn(0.f, 0.f), mx(1.f, 1.f);
        // Equal anchors on the axis pin the handle to one point: 0.25 forwards, 0.75 reversed.
        mn[axis] = mx[axis] = reverse ? 1.f - t : t;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    // The track is the handle's parent (else the fill's, else the slider itself).
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = dynamic_cast<RectTransform*>(h->parent());
    if (!track)
        if (RectTransform* f = fillRect.get()) track = dynamic_cast<RectTransform*>(f->parent());
    if (!track) track = dynamic_cast<RectTransform*>(&transform());
    if (!track) return;
    const Canvas* c = GetComponentInParent<Canvas>();
    const UiProjection projection{c ? c->renderCamera() : nullptr};
    const auto corners = track->GetWorldCorners();
    const Vector2 ll = projection.ToScreen(corners[0]);
    const Vector2 ur = projection.ToScreen(corners[2]);
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float from = vertical ? ll.y : ll.x;
    const float to = vertical ? ur.y : ur.x;
    const float at = vertical ? eventData.position.y : eventData.position.x;
    // A track with no length on screen leaves the value alone. From 100 to 300, a pointer at 150
    // gives 0.25.
    if (std::fabs(to - from) < 1e-4f) return;
    float t = std::clamp((at - from) / (to - from), 0.f, 1.f);
    if (reverse) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    UpdateFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnActivate() {
    Selectable::OnActivate();
    // Stored directly, so fitting the initial value into the range raises no event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

}  // namespace engine
