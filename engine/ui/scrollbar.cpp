/*
 * Turns pointer positions into a value from 0 to 1 and shows that value by driving the handle's
 * anchors within its parent, the track. Presses and drags go through ScreenPointToLocal into track
 * units, then DragTo works out a value and passes it to SetValue. Set snaps it, places the handle
 * and raises onValueChanged, in that order. A press inside the handle only records grabOffset_,
 * which later drags subtract so that the handle does not jump.
 */
#include "engine/ui/scrollbar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_draw_context.hpp"

namespace engine {

bool ScreenPointToLocal(const Transform& target, Vector2 screenPoint, Vector2& local) {
    const Canvas* canvas = target.gameObject().GetComponentInParent<Canvas>();
    const UiProjection projection{canvas ? canvas->renderCamera() : nullptr};
    // Three points of the target's plane fix the (affine) map from local units to the screen; the
    // rect's own corners keep the numbers well conditioned for large rects.
    Rect frame(0.f, 0.f, 1.f, 1.f);
    if (const auto* rt = dynamic_cast<const RectTransform*>(&target)) {
        const Rect r = rt->rect();
        // At least 1 unit each way, because both sides are divided by below and a flat rect would
        // give zero.
        frame = Rect(r.x, r.y, std::max(r.width, 1.f), std::max(r.height, 1.f));
    }
    const Vector2 origin(frame.x, frame.y);
    const Vector2 s0 = projection.ToScreen(target.TransformPoint(Vector3(origin)));
    const Vector2 sx = projection.ToScreen(target.TransformPoint(Vector3(origin + Vector2(frame.width, 0.f))));
    const Vector2 sy = projection.ToScreen(target.TransformPoint(Vector3(origin + Vector2(0.f, frame.height))));
    const Vector2 a = (sx - s0) / frame.width;   // screen pixels per local unit along local x
    const Vector2 b = (sy - s0) / frame.height;  // ... along local y
    const float det = a.x * b.y - a.y * b.x;
    // With no area on screen the two directions coincide and the map cannot be inverted. `local`
    // is left untouched, so callers must check the result.
    if (!std::isfinite(det) || std::fabs(det) < 1e-9f) return false;
    const Vector2 d = screenPoint - s0;
    // Solves d = x * a + y * b by Cramer's rule. With a = (2, 0), b = (0, 2) and d = (10, 6), det
    // is 4 and the point lies (5, 3) from the origin corner.
    local = origin + Vector2((d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det);
    return true;
}

namespace {

// The handle's rect in the track's local units.
Rect HandleRectInTrack(const RectTransform& handle, const Transform& track) {
    const auto corners = handle.GetWorldCorners();
    // Infinite starting values let the first corner set both ends.
    Vector2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
    for (const Vector3& corner : corners) {
        const Vector3 p = track.InverseTransformPoint(corner);
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace

int Scrollbar::axis() const {
    return direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom ? 1 : 0;
}

bool Scrollbar::reversed() const {
    // In these directions value 0 sits at the right or top end, so positions along the track are
    // mirrored.
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

float Scrollbar::Snap(float value) const {
    // clamp would let a NaN through, and NaN never equals the stored value, so Set would raise its
    // event every time.
    if (std::isnan(value)) value = 0.f;
    value = std::clamp(value, 0.f, 1.f);
    if (numberOfSteps_ > 1) {
        // Stops include both ends, so 5 steps have 4 gaps: 0.6 * 4 = 2.4 rounds to 2, giving 0.5.
        const float stops = static_cast<float>(numberOfSteps_ - 1);
        value = std::round(value * stops) / stops;
    }
    return value;
}

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::Set(float value, bool notify) {
    const float snapped = Snap(value);
    // Compared after snapping, so dragging within one stop raises nothing.
    if (snapped == value_) return;
    value_ = snapped;
    UpdateHandle();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
    size_ = std::isnan(size) ? 0.f : std::clamp(size, 0.f, 1.f);
    UpdateHandle();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = std::max(0, steps);
    // Snaps the stored value to the new stops, which raises onValueChanged if it moves.
    Set(value_, true);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int a = axis();
    const float room = 1.f - size_;
    // The handle travels only through what it does not cover. With size 0.2 and value 0.5 it
    // starts at 0.5 * 0.8 = 0.4, so its anchors run from 0.4 to 0.6; across the track they span 0
    // to 1.
    const float start = (reversed() ? 1.f - value_ : value_) * room;
    Vector2 mn(0.f, 0.f), mx(1.f, 1.f);
    mn[a] = start;
    mx[a] = start + size_;
    if (handle->anchorMin() != mn || handle->anchorMax() != mx) handle->SetAnchors(mn, mx);
}

void Scrollbar::DragTo(Vector2 screenPoint) {
    RectTransform* handle = handleRect.get();
    Transform* track = handle ? handle->parent() : nullptr;
    auto* trackRect = dynamic_cast<RectTransform*>(track);
    if (!trackRect) return;
    Vector2 local;
    if (!ScreenPointToLocal(*trackRect, screenPoint, local)) return;
    const int a = axis();
    const Rect r = trackRect->rect();
    const float trackLength = r.size()[a];
    const float handleLength = trackLength * size_;
    const float room = trackLength - handleLength;
    // A handle that fills the track has nowhere to go.
    if (room < 1e-4f) return;
    // Finds where the handle's low end should go. On a track of 0..100 with size 0.2, a pointer at
    // 50 without grab offset gives 50 - 10 = 40, and 40 / 80 sets the value to 0.5.
    const float handleStart = (local - grabOffset_)[a] - handleLength * 0.5f - r.min()[a];
    float t = std::clamp(handleStart / room, 0.f, 1.f);
    if (reversed()) t = 1.f - t;
    SetValue(t);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // Cleared before the hit test, so a press on the bare track centres the handle and does not
    // reuse an earlier grab.
    grabOffset_ = Vector2::zero();
    RectTransform* handle = handleRect.get();
    Transform* track = handle ? handle->parent() : nullptr;
    if (!track) return;
    Vector2 local;
    if (!ScreenPointToLocal(*track, eventData.position, local)) return;
    const Rect handleArea = HandleRectInTrack(*handle, *track);
    if (handleArea.Contains(local)) {
        grabOffset_ = local - handleArea.center();
    } else {
        DragTo(eventData.position);
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    // Tested on each move, so disabling the bar in mid-drag stops it.
    if (!IsInteractable()) return;
    DragTo(eventData.position);
}

void Scrollbar::OnActivate() {
    Selectable::OnActivate();
    // Assigned directly, so snapping on activation raises no event.
    value_ = Snap(value_);
    UpdateHandle();
}

}  // namespace engine
