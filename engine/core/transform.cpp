/*
 * Stores placement as local values and derives world values on demand by walking the parent chain,
 * so no world value is cached. World setters convert through the parent and end in the local
 * setters, which validate the input and mark the whole subtree changed. A child's parent pointer
 * and its parent's child list change together, while parentless objects are ordered by the World's
 * root list. Re-parenting captures world values first, moves the object between those lists, then
 * recomputes the local values.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// Magnitudes below 1e-12 count as zero, so a flattened axis yields 0 instead of infinity or NaN.
float SafeInverse(float v) { return std::fabs(v) < 1e-12f ? 0.f : 1.f / v; }

Vector3 Mul(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

Vector3 InverseScale(const Vector3& v, const Vector3& scale) {
    return Vector3(v.x * SafeInverse(scale.x), v.y * SafeInverse(scale.y), v.z * SafeInverse(scale.z));
}

bool IsZero(const Quaternion& q) { return q.x == 0.f && q.y == 0.f && q.z == 0.f && q.w == 0.f; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Divides by the length unchecked, so the input must not be a zero quaternion.
Quaternion Normalised(const Quaternion& q) {
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}

}  // namespace

// The parent, the children and hasChanged keep their defaults, so a copy starts detached,
// childless and marked as changed.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      keptEuler_(other.keptEuler_),
      eulerKept_(other.eulerKept_) {}

// Recurses because a child's world values depend on this transform; the cost of one write grows
// with the size of the subtree.
void Transform::MarkChanged() {
    hasChanged = true;
    OnTransformWritten();
    for (Transform* child : children_) child->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (!Finite(p)) {
        Log::Error("Transform: refused a non-finite position on \"" + name() + "\"");
        return;
    }
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    if (IsZero(q) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        Log::Error("Transform: refused a zero or non-finite rotation on \"" + name() + "\"");
        return;
    }
    localRotation_ = Normalised(q);
    // The kept angles no longer describe this rotation, so later reads must derive them from the
    // quaternion.
    eulerKept_ = false;
    MarkChanged();
}

Vector3 Transform::localEulerAngles() const {
    return eulerKept_ ? keptEuler_ : localRotation_.eulerAngles();
}

void Transform::SetLocalEulerAngles(const Vector3& euler) {
    if (!Finite(euler)) {
        Log::Error("Transform: refused non-finite angles on \"" + name() + "\"");
        return;
    }
    localRotation_ = Normalised(Quaternion::Euler(euler));
    keptEuler_ = euler;
    eulerKept_ = true;
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (!Finite(s)) {
        Log::Error("Transform: refused a non-finite scale on \"" + name() + "\"");
        return;
    }
    localScale_ = s;
    MarkChanged();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    // The parent's rotation goes on the left: the local turn is applied first, then the parent's.
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // Checked here because normalising a zero quaternion below would divide by zero. Non-finite
    // values are caught later by SetLocalRotation.
    if (IsZero(q)) {
        Log::Error("Transform: refused a zero rotation on \"" + name() + "\"");
        return;
    }
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * Normalised(q) : q);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3& euler) {
    // Without a parent, local and world angles are the same, so the written values can be kept:
    // 370 reads back as 370. Under a parent the angles pass through a quaternion and full turns
    // are lost.
    if (!parent_) {
        SetLocalEulerAngles(euler);
        return;
    }
    SetRotation(Quaternion::Euler(euler));
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const { return parent_ ? Mul(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotate, then translate, before handing the result to the parent. With scale 2,
    // no rotation and position (5,0,0), local (1,2,0) becomes (2,4,0) and then (7,4,0).
    Vector3 p = localRotation_ * Mul(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint in the opposite order, so the outermost ancestor is removed first and
    // this transform's own scale last.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return InverseScale(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

// Applies rotation only, so the length is preserved; TransformVector also applies scale, and
// neither adds a position.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    Vector3 v = localRotation_ * Mul(localScale_, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    return InverseScale(Quaternion::Inverse(localRotation_) * v, localScale_);
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    // A self-relative delta is turned but not scaled, so a delta of length 1 moves one world unit
    // even under a scaled parent.
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(euler);
    if (relativeToSelf) {
        // For example, a kept z of 350 turned by 20 reads 370 afterwards. The general path below
        // would discard the kept angles.
        if (eulerKept_ && euler.x == 0.f && euler.y == 0.f) {
            // A pure z turn keeps the unwrapped angle, as 2D spinners expect.
            SetLocalEulerAngles(keptEuler_ + euler);
            return;
        }
        // Multiplying on the right turns around the object's own axes; the world-axis branch
        // multiplies on the left.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot and the orientation are turned by the same quaternion, so the
    // object keeps the same side towards the point.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A target within about a millionth of a unit gives no usable direction, so the current
    // rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform.GetChild: index " + std::to_string(index) + " out of range on \"" + name() + "\"");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? 0 : static_cast<int>(it - parent_->children_.begin());
    }
    World* world = World::Current();
    const RootList* roots = world ? world->RootsOf(gameObject().sceneHandle_) : nullptr;
    // Zero also stands for "not listed" or "no World", so a result of 0 does not prove that the
    // object is first.
    if (!roots || !roots->Contains(gameObject())) return 0;
    return static_cast<int>(roots->IndexOf(gameObject()));
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        // Removal comes first, so the index refers to the list without this child. Moving A to 2
        // in [A,B,C] leaves [B,C], and inserting at 2 gives [B,C,A].
        std::erase(list, this);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        MarkChanged();
        return;
    }
    if (World* world = World::Current()) {
        if (auto* roots = world->RootsOf(gameObject().sceneHandle_)) {
            roots->Remove(gameObject());
            // Only the lower bound is clamped here, so Insert has to accept positions past the
            // end, such as the one SetAsLastSibling passes.
            roots->Insert(gameObject(), static_cast<std::size_t>(std::max(index, 0)));
        }
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Takes one name per pass: "A/B" looks for a child "A", then for "B" below it. The first child
// with a matching name wins and there is no backtracking, so a second sibling "A" is never
// searched. Inactive children are found too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still being at the starting transform means the path was empty, which counts as not found.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop needs a copy to walk.
    for (Transform* child : std::vector<Transform*>(children_)) child->SetParent(nullptr, true);
}

std::vector<Transform*> Transform::Descendants(bool includeInactive) {
    std::vector<Transform*> out;
    if (!includeInactive && !gameObject().activeInHierarchy()) return out;
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t);
        // The stack pops the last push first, so children are pushed in reverse: for [B,C], C goes
        // in before B and B is visited first, with its whole subtree, before C.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) {
            // Checking the child's own flag is enough, because its ancestors were already found
            // active on the way down.
            if (includeInactive || (*it)->gameObject().activeSelf()) stack.push_back(*it);
        }
    }
    return out;
}

void Transform::AttachChild(Transform* child, int index) {
    // An out-of-range index, including the -1 that SetParent passes, appends. The child must
    // already be detached, since its old parent's list is not touched here.
    if (index < 0 || index > childCount()) index = childCount();
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is true for the object itself, so this also blocks self-parenting. A cycle would
    // make every walk up the parent chain endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: \"" + name() + "\" cannot become a child of its own descendant");
        return;
    }
    World& world = World::Get();
    GameObject& object = gameObject();
    // These values and the active state depend on the current parent chain, so they must be read
    // before the links change.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = object.activeInHierarchy();

    if (parent_) {
        DetachFromParent();
    } else {
        world.RemoveRoot(object);
    }
    if (newParent) {
        newParent->AttachChild(this, -1);
        int scene = newParent->gameObject().isTemplate() ? World::kTemplateScene
                                                         : newParent->gameObject().sceneHandle_;
        world.SetSceneRecursive(object, scene);
    } else {
        int scene = object.sceneHandle_;
        // An object detached from a template must not stay in the template scene as a root, so it
        // moves to the scene that receives new objects.
        if (scene == World::kTemplateScene) scene = world.TargetSceneForNewObject();
        world.AddRoot(object, scene);
    }
    if (worldPositionStays) {
        // The fields are written directly, so one change notification covers all three. Under a
        // parent at (10,0,0) with scale 2 and no rotation, world position (14,0,0) becomes local
        // (2,0,0), and world scale 1 becomes local 0.5.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? Normalised(Quaternion::Inverse(parent_->rotation()) * worldRot) : worldRot;
        localScale_ = parent_ ? InverseScale(worldScale, parent_->lossyScale()) : worldScale;
        eulerKept_ = false;
    }
    // Needed even when the local values were left alone, because a new parent alters the world
    // values of the whole subtree.
    MarkChanged();

    // Re-parenting can change what is active in the hierarchy.
    world.ApplyActiveChange(object, wasActive, !parent_ || parent_->gameObject().activeInHierarchy());
}

}  // namespace engine
