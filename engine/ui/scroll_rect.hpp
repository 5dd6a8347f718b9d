#pragma once
// ScrollRect: a scroll view. The player drags `content` around inside `viewport` (the scroll
// view's own rect when no viewport is set); put a Mask on the viewport to hide what lies outside.
//
//   ScrollView (ScrollRect, Image)
//     Viewport (Image, Mask)          stretched over the scroll view
//       Content                       taller than the viewport, pivot at its top
//         Item, Item, ...             raycast targets: drags that start on them scroll the view
//
//   auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
//   scroll.content = &content;
//   scroll.viewport = &viewport;
//   scroll.horizontal = false;
//   scroll.SetVerticalScrollbar(&bar);
//   scroll.SetVerticalNormalizedPosition(1.f);   // start at the top
//
// Drags arrive through the EventSystem (begin-drag / drag / end-drag from any raycast target under
// the scroll view that has no drag handler of its own, so a button inside still clicks when tapped).
// The content follows the pointer one-to-one. At the ends the movement type decides:
//   Unrestricted  the content goes anywhere
//   Elastic       it stretches past the end with growing resistance and springs back in about
//                 `elasticity` seconds once released
//   Clamped       it stops at the ends
// Released with speed and with inertia on, it keeps gliding; the speed is multiplied by
// decelerationRate every second (0 stops at once, 1 never slows). Motion runs in LateTick on
// unscaled time, so it keeps going while the game is paused.
//
// Normalized position: 0 shows the left / bottom end of the content, 1 the right / top end. When
// the content is no larger than the viewport along an axis it does not scroll there and the
// position reads 0. Linked scrollbars take their size (visible fraction) and value from the view
// each frame, and moving a scrollbar scrolls the view. onValueChanged(normalizedPosition) is raised
// in the frame the content, viewport or content size changed.
//
// Units: content positions, velocity (per second) and bounds in the content's parent's local units
// (canvas units for ordinary set-ups); elasticity and times in unscaled seconds.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back (Elastic)
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of the speed kept after one second
    float scrollSensitivity = 1.f;   // content units per wheel notch (see Scroll)
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    // Stops gliding (an elastic overshoot still springs back).
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    Scrollbar* horizontalScrollbar() const;
    Scrollbar* verticalScrollbar() const;
    // Links a scrollbar (null unlinks); the old one stops driving this view.
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    // A mouse-wheel or trackpad scroll: `wheel` in notches (positive y scrolls towards the top
    // of the content, i.e. moves it down). Nothing feeds wheel input yet; platform code calls this.
    void Scroll(Vector2 wheel);

    // The viewport's rect, and the content's bounds, in the viewport's local units (as last measured).
    Rect viewBounds() const;
    Rect contentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;
    void LateTick() override;

private:
    struct Bounds2 {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };

    RectTransform* viewRect() const;
    Transform* contentSpace() const;
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    // Measures the view and the content in the viewport's units; content smaller than the view is
    // padded to the view's size around its pivot, so it rests where its pivot says.
    void UpdateBounds();
    Bounds2 MeasureContent() const;
    // How far (viewport units) the content must move to be back inside its limits after moving by
    // `delta` (viewport units); 0 on axes that do not scroll or for Unrestricted.
    Vector2 OffsetToLimits(Vector2 delta) const;
    Vector2 ViewToContentSpace(Vector2 v) const;
    Vector2 ContentSpaceToView(Vector2 v) const;
    // Moves the content to `position` (anchoredPosition) on the scrolling axes only.
    void SetContentPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    float Normalized(int axis) const;
    void LinkScrollbar(int axis, Scrollbar* scrollbar);
    void OnScrollbarMoved(int axis, float value);
    void UpdateScrollbars(Vector2 offset);
    bool DragAllowed(const PointerEventData& eventData) const;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;   // content-space point where the drag started
    Vector2 contentStart_;   // content's anchoredPosition then
    Rect viewBounds_;
    Bounds2 contentBounds_;
    // What the last onValueChanged was raised for.
    Rect lastView_;
    Bounds2 lastContent_;
    Vector2 lastPosition_;
    bool haveLast_ = false;
    Vector2 prevContentPosition_;
    Ref<Scrollbar> scrollbars_[2];
    Delegate<void(float)> scrollbarListeners_[2];
    bool updatingScrollbars_ = false;
};

}  // namespace engine
