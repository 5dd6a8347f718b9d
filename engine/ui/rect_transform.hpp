#pragma once
// RectTransform: the Transform of UI objects. Besides position, rotation and scale it places a
// rectangle relative to its parent's rectangle:
//   anchorMin / anchorMax   fractions of the parent's rect (equal: a point; apart: stretched)
//   pivot                   fraction of this rect that the position refers to (and scales around)
//   anchoredPosition        the pivot's offset from the anchor reference point
//   sizeDelta               this rect's size minus the anchors' span
//   offsetMin / offsetMax   the lower-left / upper-right corner's offset from its anchor
//
//   auto& button = engine::RectTransform::Create("Play", &canvas.rectTransform());
//   button.SetAnchors({1, 1}, {1, 1});      // top-right corner of the parent
//   button.SetSizeDelta({240, 120});
//   button.SetAnchoredPosition({-160, -100});
//
// Units: the parent's local units (canvas units on a canvas; on a screen-space overlay canvas a
// canvas unit is one reference pixel). rect is in local units around the pivot. It is a Transform:
// writing position or localPosition (tweens do) moves it in world units and the anchored position
// follows. When a rect changes size, every RectTransform below it is laid out again at once.
#include <array>
#include <string>

#include "engine/core/transform.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    // A new UI object under `parent` (may be null) with anchors and pivot at the centre, anchored
    // position 0 and size 100 x 100.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);

    Vector2 anchorMin() const;
    Vector2 anchorMax() const;
    Vector2 pivot() const;
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the anchored position, so the rect moves around the new pivot.
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Fills the parent: anchors 0..1, offsets 0.
    void StretchToParent();
    // Size along one axis (0 x, 1 y) keeping the anchors; with stretched anchors this changes sizeDelta.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // This rect in its own local units, relative to the pivot.
    Rect rect() const;
    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // Lays this rect and everything below it out again from the parent's rect (after the parent's
    // size changed in a way this object was not told about).
    void RefreshLayout();

protected:
    void OnTransformWritten() override;

private:
    // The parent's rect in its local units; a parent without a rect counts as a point at its origin.
    Rect ParentRect() const;
    Vector2 ReferencePoint(const Rect& parentRect) const;
    void EnsureSynced() const;
    void ApplyPosition();
    void LayoutChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    mutable Vector2 anchoredPosition_{0.f, 0.f};
    // The local position this object last placed itself at; a different one means code moved it.
    mutable Vector3 appliedLocal_{0.f, 0.f, 0.f};
    mutable const Transform* syncedParent_ = nullptr;
    mutable bool synced_ = false;
    bool applying_ = false;
};

}  // namespace engine
