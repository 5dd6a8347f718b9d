#pragma once
// Component: the base of all behaviour. A component lives on one GameObject and is driven by the
// runtime through the hooks below, in the order DESIGN.md fixes:
//   OnCreate      once, when the component first exists on an object active in the hierarchy
//                 (inside AddComponent / Instantiate / SetActive(true) / the scene build)
//   OnActivate    each time it becomes active and enabled (right after OnCreate the first time)
//   OnBegin       once, before its first Tick and FixedTick
//   Tick, LateTick, FixedTick   every frame / fixed step while active and enabled
//   OnDeactivate  each time it stops being active and enabled (and before teardown)
//   OnTeardown    once, when destroyed, if it had OnCreate (children before parents)
// Within a phase, components run in (ExecutionOrder(), creation order); lower order runs first.
// A hook the subclass does not override costs nothing after its first frame.
//
// Timed calls by name: Invoke("Name", seconds, fn) runs fn in scaled time in the timed-calls phase
// of the first later frame whose clock has reached it (a 0 s call runs next frame). They survive
// disabling and deactivation and die at teardown or CancelInvoke.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;
class Collider3D;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Runs OnActivate / OnDeactivate when the effective state changes; does not touch routines.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lower runs first within each phase. Read once, when the component is added.
    virtual int ExecutionOrder() const { return 0; }

    // --- routines (hosted by this component; stopped when its object deactivates) ---
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    RoutineHandle StartRoutine(std::shared_ptr<IEnumerator> routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // --- timed calls by name, scaled time ---
    void Invoke(std::string name, float seconds, std::function<void()> call);
    void InvokeRepeating(std::string name, float seconds, float repeatRate, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // Convenience lookups on the same object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Which hooks a component really has; cleared by the default implementations below.
    enum HookBits : std::uint32_t {
        kTick = 1u << 0,
        kLateTick = 1u << 1,
        kFixedTick = 1u << 2,
        kDrawGui = 1u << 3,
        kAllHooks = 0xffu,
    };

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnBegin() {}
    virtual void Tick() { hooks_ &= ~kTick; }
    virtual void LateTick() { hooks_ &= ~kLateTick; }
    virtual void FixedTick() { hooks_ &= ~kFixedTick; }
    virtual void OnDeactivate() {}
    virtual void OnTeardown() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnSceneEntered() {}
    virtual void OnDrawGui() { hooks_ &= ~kDrawGui; }

    // Physics hooks (2D and 3D triggers and contacts), raised by engine/physics.
    virtual void OnOverlapBegin(Collider2D&) {}
    virtual void OnOverlapStay(Collider2D&) {}
    virtual void OnOverlapEnd(Collider2D&) {}
    virtual void OnOverlapBegin3D(Collider3D&) {}
    virtual void OnOverlapStay3D(Collider3D&) {}
    virtual void OnOverlapEnd3D(Collider3D&) {}
    virtual void OnContactBegin(Collision2D&) {}
    virtual void OnContactStay(Collision2D&) {}
    virtual void OnContactEnd(Collision2D&) {}
    // Pointer hooks over this object's collider, raised by engine/input.
    virtual void OnPressed() {}
    virtual void OnDragged() {}
    virtual void OnReleased() {}
    virtual void OnClicked() {}

    // --- runtime state (read by engine modules) ---
    bool hadCreate() const { return created_; }
    bool hadBegin() const { return begun_; }
    bool isMarkedForDestroy() const { return marked_; }
    std::uint64_t creationSerial() const { return serial_; }
    std::uint32_t hooks() const { return hooks_; }

protected:
    // Engine modules override these to act before the user hooks (a collider ends its overlaps
    // before OnDeactivate runs). Called on every component of a deactivating object, enabled or not.
    virtual void OnEngineDeactivating() {}
    virtual void OnEngineActivated() {}

private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    std::uint64_t serial_ = 0;
    int order_ = 0;
    std::uint32_t hooks_ = kAllHooks;
    bool enabled_ = true;
    bool created_ = false;   // had OnCreate
    bool on_ = false;        // between OnActivate and OnDeactivate
    bool begun_ = false;     // had OnBegin
    bool beginQueued_ = false;
    bool marked_ = false;    // marked for destroy
    bool torn_ = false;      // teardown started
};

}  // namespace engine
