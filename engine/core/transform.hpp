#pragma once
// Transform: position, rotation and scale of an object, relative to its parent, plus the ordered
// list of children (sibling order is also UI draw order). World units, degrees. Every object has
// exactly one; UI objects carry a RectTransform, which derives from it.
//
// The local Euler angles last written are kept and returned until the rotation is changed another
// way, so 360 -> 0 stays a full turn for rotation tweens. World/local conversions tolerate a zero
// scale axis (it inverts to 0). Rotation writes normalise; a zero quaternion is refused with an
// error. hasChanged is set by any write to this transform or an ancestor and cleared by code.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);  // copies local values only; hierarchy is rebuilt by the copier

    // --- local ---
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& euler);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // --- world ---
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    void Translate(const Vector3& delta, bool relativeToSelf = true);
    // Degrees; applied around the local axes (relativeToSelf) or the world axes.
    void Rotate(const Vector3& euler, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Child by name, or a path "A/B/C" of names below this one.
    Transform* Find(std::string_view path) const;
    void DetachChildren();
    // Self, then descendants depth-first in child order; inactive subtrees skipped unless asked.
    std::vector<Transform*> Descendants(bool includeInactive = false);

    bool hasChanged = true;

    // The matrix-free composition used for world values: parent chain applied to a local value.
    Vector3 ScaleFromRoot() const { return lossyScale(); }

protected:
    // Lets a RectTransform react to local writes (anchored layout) without hooking every setter.
    virtual void OnTransformWritten() {}

private:
    friend class GameObject;
    friend class World;
    void MarkChanged();
    void AttachChild(Transform* child, int index);
    void DetachFromParent();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
    Vector3 keptEuler_{0, 0, 0};
    bool eulerKept_ = true;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
