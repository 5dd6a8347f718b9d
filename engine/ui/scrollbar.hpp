#pragma once
// Scrollbar: a handle that slides along a track, for scroll views. `value` (0..1) says where the
// handle is along the track and `size` (0..1) how much of the track the handle covers; both clamp on
// write. With numberOfSteps of 2 or more the value snaps to that many evenly spaced stops.
// onValueChanged is raised only when the stored value changes.
//
//   auto& bar = barObject.AddComponent<engine::Scrollbar>();
//   bar.handleRect = &handle;                      // a child of the track ("sliding area")
//   bar.direction = engine::ScrollbarDirection::BottomToTop;
//   scrollRect.SetVerticalScrollbar(&bar);         // the scroll view sets size and value from now on
//
// The track is handleRect's parent; the handle's anchors are driven (its sizeDelta is kept, so a
// negative sizeDelta pads it). Dragging the handle moves it with the pointer, keeping the spot where
// it was grabbed; pressing the track outside the handle puts the handle's centre under the pointer.
// Units: value and size are fractions; pointer positions are screen pixels from the lower left.
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class RectTransform;
class Transform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float size() const { return size_; }
    void SetSize(float size);
    int numberOfSteps() const { return numberOfSteps_; }
    // 0 or 1: a continuous value; negative counts as 0.
    void SetNumberOfSteps(int steps);
    // 0 for LeftToRight / RightToLeft, 1 for the vertical directions.
    int axis() const;

    // Places the handle for the current value and size (after direction or handleRect changed).
    void UpdateHandle();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnActivate() override;

private:
    bool reversed() const;
    float Snap(float value) const;
    void Set(float value, bool notify);
    // Moves the handle so that the grabbed spot is under the pointer.
    void DragTo(Vector2 screenPoint);

    float value_ = 0.f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    // Where the pointer grabbed the handle, from the handle's centre, in the track's local units.
    Vector2 grabOffset_;
};

// Converts a screen point to `target`'s local units (the space its rect is in), through the canvas
// above it (an overlay maps pixels directly; other canvases go through their camera). False when
// the target is edge-on to the screen or has no canvas transform to map through.
bool ScreenPointToLocal(const Transform& target, Vector2 screenPoint, Vector2& local);

}  // namespace engine
