/*
 * Keeps two descriptions of a position in step: the anchored position and the Transform's local
 * position. Setters first call EnsureSynced to take in any outside move, then change their fields
 * and call ApplyPosition, which writes the local position and repeats this down through the child
 * rects. Writes from elsewhere arrive in OnTransformWritten, which derives the anchored position
 * again. Sizes are not cached: rect works them out through the chain of parents at each call.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/game_object.hpp"

namespace engine {
namespace {

// No tolerance, so even a tiny outside move counts as a change.
bool SameExactly(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    GameObject& go = GameObject::Create(std::move(name), parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchoredPosition({0.f, 0.f});
    return rt;
}

Rect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect(0.f, 0.f, 0.f, 0.f);
}

// The pivot picks a point between the anchors: x anchors 0.2 and 0.6 with pivot 0.5 give 0.4,
// which in a parent spanning -100 to 100 is -20.
Vector2 RectTransform::ReferencePoint(const Rect& parentRect) const {
    const Vector2 anchor = Vector2::LerpUnclamped(anchorMin_, anchorMax_, 0.f) +
                           Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentRect.min() + Vector2::Scale(parentRect.size(), anchor);
}

// Reads the anchored position back from the local position on first use or after a change of
// parent. syncedParent_ is only compared, never dereferenced.
void RectTransform::EnsureSynced() const {
    if (synced_ && syncedParent_ == parent()) return;
    const Vector3 local = localPosition();
    anchoredPosition_ = Vector2(local.x, local.y) - ReferencePoint(ParentRect());
    appliedLocal_ = local;
    syncedParent_ = parent();
    synced_ = true;
}

void RectTransform::OnTransformWritten() {
    if (applying_) return;
    // A write that leaves parent and local position as they were keeps the stored anchored
    // position. Clearing synced_ is what gets EnsureSynced past its early return.
    if (!synced_ || syncedParent_ != parent() || !SameExactly(localPosition(), appliedLocal_)) {
        synced_ = false;
        EnsureSynced();
    }
}

void RectTransform::ApplyPosition() {
    EnsureSynced();
    const Vector2 at = ReferencePoint(ParentRect()) + anchoredPosition_;
    const Vector3 local = localPosition();
    const Vector3 target(at.x, at.y, local.z);
    appliedLocal_ = target;
    if (!SameExactly(local, target)) {
        // Marks the write as the layout's own, so OnTransformWritten ignores it.
        applying_ = true;
        SetLocalPosition(target);
        applying_ = false;
    }
    // Runs even when this object did not move, because its size or pivot may have changed and the
    // children's reference points depend on both.
    LayoutChildren();
}

// The walk stops at a child that is not a RectTransform; rects below it see a zero parent rect, so
// this size does not affect them.
void RectTransform::LayoutChildren() {
    for (Transform* child : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->ApplyPosition();
    }
}

void RectTransform::RefreshLayout() { ApplyPosition(); }

Vector2 RectTransform::anchorMin() const { return anchorMin_; }
Vector2 RectTransform::anchorMax() const { return anchorMax_; }
Vector2 RectTransform::pivot() const { return pivot_; }
Vector2 RectTransform::sizeDelta() const { return sizeDelta_; }

Vector2 RectTransform::anchoredPosition() const {
    EnsureSynced();
    return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 value) { SetAnchors(anchorMin_, value); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    EnsureSynced();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyPosition();
}

void RectTransform::SetPivot(Vector2 value) {
    EnsureSynced();
    pivot_ = value;
    ApplyPosition();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // Must come before the assignment: on an unsynced object, the EnsureSynced inside
    // ApplyPosition would overwrite the new value.
    EnsureSynced();
    anchoredPosition_ = value;
    ApplyPosition();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    EnsureSynced();
    // An unchanged size skips laying out the whole subtree again, which matters for callers that
    // set it repeatedly, such as LayoutGroup.
    if (value == sizeDelta_ && value.x == sizeDelta_.x && value.y == sizeDelta_.y) return;
    sizeDelta_ = value;
    ApplyPosition();
}

// Moves one corner and keeps the other: with offsets -50 and 50 and pivot 0.5, setting -30 shrinks
// the size to 80 and shifts the position to 10, so the upper offset stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    EnsureSynced();
    const Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    ApplyPosition();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    EnsureSynced();
    const Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    ApplyPosition();
}

void RectTransform::StretchToParent() {
    EnsureSynced();
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    sizeDelta_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    ApplyPosition();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    EnsureSynced();
    const Rect parentRect = ParentRect();
    // The part of the size that comes from the anchors: a parent 400 wide with anchors 0.25 and
    // 0.75 spans 200, so a size of 260 needs a sizeDelta of 60.
    const float span = (axis == 0 ? parentRect.width : parentRect.height) * (anchorMax_[axis] - anchorMin_[axis]);
    Vector2 delta = sizeDelta_;
    delta[axis] = size - span;
    sizeDelta_ = delta;
    ApplyPosition();
}

Rect RectTransform::rect() const {
    const Rect parentRect = ParentRect();
    const Vector2 size = Vector2::Scale(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot is the local origin: width 200 with pivot 0.25 runs from -50 to 150.
    return Rect(-Vector2::Scale(pivot_, size), size);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.f), Vector3(r.xMin(), r.yMax(), 0.f), Vector3(r.xMax(), r.yMax(), 0.f),
            Vector3(r.xMax(), r.yMin(), 0.f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

}  // namespace engine
