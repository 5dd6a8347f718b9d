/*
 * Moves the content's anchoredPosition in response to drags, wheel steps, scrollbars and code, and
 * keeps it within limits according to movementType. Sizes and limits are compared in the
 * viewport's local units while positions are written in the content parent's, so offsets pass
 * through ViewToContentSpace or ContentSpaceToView in between. UpdateBounds caches both
 * rectangles; OffsetToLimits and Normalized only read that cache, so it must be refreshed before
 * they run. Drag handlers place the content directly, and LateTick then derives velocity while
 * dragging, or glides and springs back after release, before it updates the scrollbars and raises
 * onValueChanged.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scrollbar.hpp"

namespace engine {
namespace {

// Below this (content units per second) gliding counts as stopped.
constexpr float kRestSpeed = 1.f;
// Limits are this close (viewport units) before the content counts as outside them.
constexpr float kLimitSlack = 0.001f;

// How far content pulled `overshoot` past its end is shown to go: nearly one-to-one at first, then
// ever stiffer, never beyond the view's own length.
float Stretch(float overshoot, float viewLength) {
    // A view without length would make the division below meaningless, so nothing is shown past
    // the end.
    if (viewLength <= 0.f) return 0.f;
    // The resisted part runs from 0 towards 1 as the pull grows, so the result approaches
    // viewLength without reaching it. Tiny pulls show about 0.55 of their length; a pull of 100 on
    // a view of 200 gives 1 - 1 / 1.275 = 0.216, shown as about 43 units.
    const float resisted = 1.f - 1.f / (std::fabs(overshoot) * 0.55f / viewLength + 1.f);
    return resisted * viewLength * (overshoot < 0.f ? -1.f : 1.f);
}

// Exact comparison without tolerance, so even the smallest movement counts as a change.
bool Differs(Vector2 a, Vector2 b) { return a.x != b.x || a.y != b.y; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    // Looked up on each call, so assigning or clearing viewport takes effect at once. The fallback
    // is null when this object's transform is not a RectTransform, which callers have to check.
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

Transform* ScrollRect::contentSpace() const {
    RectTransform* c = content.get();
    return c ? c->parent() : nullptr;
}

// Converts a displacement, not a point: the vector transforms apply rotation and scale but no
// translation. With either space missing, or both the same, the vector comes back unchanged.
Vector2 ScrollRect::ViewToContentSpace(Vector2 v) const {
    RectTransform* view = viewRect();
    Transform* space = contentSpace();
    if (!view || !space || view == space) return v;
    const Vector3 world = view->TransformVector(Vector3(v));
    const Vector3 local = space->InverseTransformVector(world);
    return {local.x, local.y};
}

// The inverse of ViewToContentSpace, for testing a planned anchoredPosition change against limits
// held in viewport units.
Vector2 ScrollRect::ContentSpaceToView(Vector2 v) const {
    RectTransform* view = viewRect();
    Transform* space = contentSpace();
    if (!view || !space || view == space) return v;
    const Vector3 world = space->TransformVector(Vector3(v));
    const Vector3 local = view->InverseTransformVector(world);
    return {local.x, local.y};
}

ScrollRect::Bounds2 ScrollRect::MeasureContent() const {
    RectTransform* c = content.get();
    RectTransform* view = viewRect();
    if (!c || !view) return {};
    // Starting from the opposite extremes lets the first corner set both ends. Using all the
    // corners gives an enclosing upright box even when the content is rotated relative to the
    // view.
    Vector2 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vector2 hi(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector3 p = view->InverseTransformPoint(corner);
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    return {lo, hi};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    viewBounds_ = view ? view->rect() : Rect{};
    contentBounds_ = MeasureContent();
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 viewSize = viewBounds_.size();
    for (int axis = 0; axis < 2; ++axis) {
        // Padding makes the bounds at least as long as the view, which OffsetToLimits relies on.
        // For a view of 100, content of 40 and pivot 1, the excess of 60 all goes below the
        // content, so its top edge lines up with the view's top when at rest.
        const float excess = viewSize[axis] - contentBounds_.size()[axis];
        if (excess <= 0.f) continue;
        // Short content rests where its pivot puts it: a top pivot keeps it at the top of the view.
        const float pivot = c->pivot()[axis];
        contentBounds_.min[axis] -= excess * pivot;
        contentBounds_.max[axis] += excess * (1.f - pivot);
    }
}

Rect ScrollRect::viewBounds() const { return viewBounds_; }

Rect ScrollRect::contentBounds() const {
    return Rect::MinMaxRect(contentBounds_.min.x, contentBounds_.min.y, contentBounds_.max.x, contentBounds_.max.y);
}

Vector2 ScrollRect::OffsetToLimits(Vector2 delta) const {
    Vector2 offset = Vector2::zero();
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        // delta is a move not yet made, added to the cached bounds. With a view of 0..100, content
        // of 0..400 and delta 20, the low end would sit at 20 and leave a gap, so the offset is
        // -20.
        const float lo = contentBounds_.min[axis] + delta[axis];
        const float hi = contentBounds_.max[axis] + delta[axis];
        const float viewLo = viewBounds_.min()[axis];
        const float viewHi = viewBounds_.max()[axis];
        // The (padded) content is at least as large as the view, so at most one end can be open.
        if (lo - viewLo > kLimitSlack) {
            offset[axis] = viewLo - lo;
        } else if (viewHi - hi > kLimitSlack) {
            offset[axis] = viewHi - hi;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    // Axes that are switched off keep their current coordinate, whatever the caller worked out for
    // them.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // A NaN or infinity written here would spread into the measured bounds and every position
    // derived from them, so the whole move is dropped.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (!Differs(position, current)) return;
    c->SetAnchoredPosition(position);
    // Moving the content makes the cached bounds stale; measuring again lets callers go on to use
    // OffsetToLimits or Normalized.
    UpdateBounds();
}

float ScrollRect::Normalized(int axis) const {
    // The hidden length is what can be scrolled through. With a view of 0..100 and content of
    // -150..250, 300 is hidden and 150 lies below the view, giving 0.5. The result is not clamped,
    // so stretched content can read below 0 or above 1.
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    if (hidden <= kLimitSlack) return 0.f;
    return (viewBounds_.min()[axis] - contentBounds_.min[axis]) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!std::isfinite(value)) {
        Log::Error("ScrollRect '" + gameObject().name + "': normalized position must be a number; ignored");
        return;
    }
    // The layout may have changed since the last frame, so the target is worked out from fresh
    // bounds.
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    if (hidden <= kLimitSlack) return;
    Vector2 delta = Vector2::zero();
    // Normalized solved for the content's low end. With a view of 0..100 and content of 0..400,
    // value 1 wants that end at -300, so the content moves by -300 and its top meets the view's
    // top. Values outside 0..1 are accepted and place the content past its ends.
    delta[axis] = (viewBounds_.min()[axis] - value * hidden) - contentBounds_.min[axis];
    if (std::fabs(delta[axis]) < 1e-5f) return;
    // Written directly (not through the axis switches): code may position an axis the player cannot drag.
    c->SetAnchoredPosition(c->anchoredPosition() + ViewToContentSpace(delta));
    UpdateBounds();
}

Vector2 ScrollRect::normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // Each axis measures and moves on its own, so a non-finite component is ignored without
    // blocking the other.
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

float ScrollRect::horizontalNormalizedPosition() const {
    // Refreshes the cache even though the getter is const, so a read right after a layout change
    // or move is not a frame old.
    const_cast<ScrollRect*>(this)->UpdateBounds();
    return Normalized(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }

float ScrollRect::verticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    return Normalized(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

Scrollbar* ScrollRect::horizontalScrollbar() const { return scrollbars_[0].get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return scrollbars_[1].get(); }
void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) { LinkScrollbar(0, scrollbar); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) { LinkScrollbar(1, scrollbar); }

void ScrollRect::LinkScrollbar(int axis, Scrollbar* scrollbar) {
    // The old listener has to come off before its delegate is overwritten below, as the delegate
    // is what identifies it to the event.
    if (Scrollbar* old = scrollbars_[axis].get()) old->onValueChanged.Remove(scrollbarListeners_[axis]);
    scrollbars_[axis] = scrollbar;
    scrollbarListeners_[axis] = nullptr;
    if (!scrollbar) return;
    scrollbarListeners_[axis] =
        Delegate<void(float)>::Bound(this, [this, axis](float value) { OnScrollbarMoved(axis, value); });
    scrollbar->onValueChanged.Add(scrollbarListeners_[axis]);
    // Brings the new bar in line at once, without waiting for LateTick to notice a change.
    UpdateBounds();
    UpdateScrollbars(OffsetToLimits(Vector2::zero()));
}

void ScrollRect::OnScrollbarMoved(int axis, float value) {
    // UpdateScrollbars sets this flag while it writes to the bars. Without it a stepped bar would
    // push its rounded value back: with 3 steps, a view at 0.4 would jump to the bar's 0.5.
    if (updatingScrollbars_) return;
    SetNormalized(axis, value);
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    updatingScrollbars_ = true;
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = scrollbars_[axis].get();
        if (!bar) continue;
        const float contentLength = contentBounds_.size()[axis];
        // Overstretched content shows less of itself, so the handle shrinks while it is pulled.
        const float visible = viewBounds_.size()[axis] - std::fabs(offset[axis]);
        // With 100 of 400 units in view the handle covers 0.25 of the track; pulled 20 past an end
        // it shrinks to 80 / 400 = 0.2. Content without length fills the track.
        bar->SetSize(contentLength > 0.f ? Mathf::Clamp01(visible / contentLength) : 1.f);
        bar->SetValue(Normalized(axis));
    }
    updatingScrollbars_ = false;
}

void ScrollRect::Scroll(Vector2 wheel) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // y is flipped because a positive wheel step moves the content down, which lowers its
    // anchoredPosition.
    Vector2 delta(wheel.x, -wheel.y);
    // A wheel has one axis; on a view that scrolls along the other one only it still scrolls.
    if (vertical && !horizontal) {
        // The stronger of the two components drives the scrolling axis: on a vertical view a wheel
        // of (3, 1) becomes (3, -1) and then moves y by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected here. In Elastic mode a step past the end stands for now, and
    // LateTick springs it back.
    if (movementType == MovementType::Clamped) {
        const Vector2 moved = ContentSpaceToView(position - content->anchoredPosition());
        position = position + ViewToContentSpace(OffsetToLimits(moved));
    }
    SetContentPosition(position);
}

bool ScrollRect::DragAllowed(const PointerEventData& eventData) const {
    // Only pointer 0 scrolls, so a second finger cannot take over or disturb a running drag.
    return eventData.pointerId == 0 && isActiveAndEnabled() && content && viewRect();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (!DragAllowed(eventData)) return;
    // A finger on gliding content catches it.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!DragAllowed(eventData)) return;
    Transform* space = contentSpace();
    if (!space) return;
    // From the press, not from where the threshold was crossed: the content keeps to the finger.
    if (!ScreenPointToLocal(*space, eventData.pressPosition, pointerStart_)) return;
    UpdateBounds();
    contentStart_ = content->anchoredPosition();
    // Keeps movement from before the drag out of the first velocity sample.
    prevContentPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !DragAllowed(eventData)) return;
    Transform* space = contentSpace();
    Vector2 pointer;
    if (!space || !ScreenPointToLocal(*space, eventData.position, pointer)) return;
    UpdateBounds();
    // Measured from the drag's start, not added to the last position, so limit corrections do not
    // build up and the content returns to the same spot when the pointer does.
    Vector2 position = contentStart_ + (pointer - pointerStart_);
    // The bounds describe the content where it is now, so the limit test needs the move from the
    // current position, not from the drag's start.
    const Vector2 moved = ContentSpaceToView(position - content->anchoredPosition());
    const Vector2 offset = OffsetToLimits(moved);
    if (movementType == MovementType::Elastic) {
        // Back to the limit, then out again by the resisted part of the overshoot.
        Vector2 correction = offset;
        for (int axis = 0; axis < 2; ++axis) {
            // With a view of 100 pulled 20 too far, offset is -20 and Stretch(20, 100) is about
            // 9.9. The correction of -10.1 leaves the content 9.9 past its limit.
            if (offset[axis] != 0.f) correction[axis] += Stretch(-offset[axis], viewBounds_.size()[axis]);
        }
        position = position + ViewToContentSpace(correction);
    } else if (movementType == MovementType::Clamped) {
        position = position + ViewToContentSpace(offset);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // Checks the pointer only, not DragAllowed, so a drag still ends if the view was disabled or
    // lost its content midway. velocity_ is kept for LateTick to glide on.
    if (eventData.pointerId != 0) return;
    dragging_ = false;
}

void ScrollRect::LateTick() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = ViewToContentSpace(OffsetToLimits(Vector2::zero()));

    if (!dragging_ && dt > 0.f && (Differs(offset, Vector2::zero()) || Differs(velocity_, Vector2::zero()))) {
        const Vector2 start = c->anchoredPosition();
        Vector2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            if (!Scrolls(axis)) {
                velocity_[axis] = 0.f;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                // The spring keeps its own speed until it is home; cutting a slow speed to 0 on
                // the way would make the last stretch crawl.
                float speed = velocity_[axis];
                const float home = position[axis] + offset[axis];
                position[axis] = Mathf::SmoothDamp(position[axis], home, speed, std::max(elasticity, 0.f),
                                                   Mathf::Infinity, dt);
                // Once home the speed is cleared; otherwise the next frame, finding no offset,
                // would treat what is left of it as a glide.
                velocity_[axis] = std::fabs(home - position[axis]) < kLimitSlack ? 0.f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135 a
                // speed of 1000 falls to about 367 after half a second, however many frames that
                // took.
                float speed = velocity_[axis] * std::pow(Mathf::Clamp01(decelerationRate), dt);
                if (std::fabs(speed) < kRestSpeed) speed = 0.f;
                velocity_[axis] = speed;
                position[axis] += speed * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The content has not been moved yet, so the cached bounds still belong to `start` and
            // the planned move is passed as the delta.
            const Vector2 back = ViewToContentSpace(OffsetToLimits(ContentSpaceToView(position - start)));
            for (int axis = 0; axis < 2; ++axis) {
                // Gliding into an end stops there.
                if (back[axis] != 0.f) velocity_[axis] = 0.f;
            }
            position = position + back;
        }
        SetContentPosition(position);
    }

    if (dragging_ && dt > 0.f) {
        if (inertia) {
            // Taken from where the content really went, limits and resistance included, not from
            // the pointer. The dt check above keeps this division valid.
            const Vector2 frameVelocity = (c->anchoredPosition() - prevContentPosition_) / dt;
            // Smoothed, so one jerky frame at release does not fling the content.
            velocity_ = Vector2::Lerp(velocity_, frameVelocity, dt * 10.f);
        } else {
            velocity_ = Vector2::zero();
        }
    }
    prevContentPosition_ = c->anchoredPosition();

    const Rect view = viewBounds_;
    const Bounds2 bounds = contentBounds_;
    const Vector2 position = c->anchoredPosition();
    // Compares against the last reported state, so movement from outside, such as code or a layout
    // change, is reported as well.
    const bool changed = !haveLast_ || view != lastView_ || Differs(bounds.min, lastContent_.min) ||
                         Differs(bounds.max, lastContent_.max) || Differs(position, lastPosition_);
    if (!changed) return;
    const bool first = !haveLast_;
    // Stored before the event is raised, so a listener that moves the content causes a new report
    // next frame instead of being missed.
    lastView_ = view;
    lastContent_ = bounds;
    lastPosition_ = position;
    haveLast_ = true;
    UpdateScrollbars(OffsetToLimits(Vector2::zero()));
    // The first frame only measures: nothing moved yet.
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnActivate() {
    // Makes the next LateTick count as a first measurement, so changes made while inactive update
    // the bars but raise no event.
    haveLast_ = false;
    if (RectTransform* c = content.get()) prevContentPosition_ = c->anchoredPosition();
}

void ScrollRect::OnDeactivate() {
    // No end-drag may arrive once inactive, and a leftover speed would set the content gliding on
    // reactivation.
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::OnTeardown() {
    for (int axis = 0; axis < 2; ++axis) {
        // Takes the listener off first, so a bar that outlives this view no longer holds it.
        if (Scrollbar* bar = scrollbars_[axis].get()) bar->onValueChanged.Remove(scrollbarListeners_[axis]);
        scrollbars_[axis] = nullptr;
    }
}

}  // namespace engine
