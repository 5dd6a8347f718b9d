/*
 * Gives components their link to the object they live on and to the running World. Names, tags and
 * the transform are read from the GameObject, while routines and timed calls are kept by the World
 * with this component as their owner. Enabling also goes through the World when there is one.
 * Routine starts are checked first, and a refused start logs an error and returns an empty handle.
 */
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

// Only the base part and the enabled flag are copied. The owner, serial and lifecycle flags keep
// their defaults, so a copy starts its life anew.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

const std::string& Component::tag() const { return gameObject_->tag; }

bool Component::CompareTag(std::string_view other) const { return gameObject_->tag == other; }

void Component::SetEnabled(bool enabled) {
    if (World* world = World::Current()) {
        // The World makes the change, so that the activation hooks can run; without one, only the
        // flag is set.
        world->SetComponentEnabled(*this, enabled);
    } else {
        enabled_ = enabled;
    }
}

// A component not yet attached to an object counts as inactive.
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

namespace {
// Routines need a live host on an active object; anything else is logged and starts nothing.
bool CanHostRoutine(const GameObject* object, bool tornDown, const std::string& name) {
    if (object && object->activeInHierarchy() && !tornDown) return true;
    Log::Error("StartRoutine \"" + name + "\" on \"" + (object ? object->name : std::string("?")) +
               "\": the object is inactive, so the routine was not started");
    return false;
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!CanHostRoutine(gameObject_, torn_, name)) return {};
    return World::Get().routines().Start(*this, std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(std::shared_ptr<IEnumerator> routine, std::string name) {
    if (!CanHostRoutine(gameObject_, torn_, name)) return {};
    // Checked after the host, so an inactive object is the error reported when both apply.
    if (!routine) {
        Log::Error("StartRoutine \"" + name + "\": no routine given");
        return {};
    }
    return World::Get().routines().Start(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (World* world = World::Current()) world->routines().Stop(handle, *this);
}

void Component::StopRoutine(std::string_view name) {
    if (World* world = World::Current()) world->routines().StopByName(*this, name);
}

void Component::StopAllRoutines() {
    if (World* world = World::Current()) world->routines().StopAll(*this);
}

void Component::Invoke(std::string name, float seconds, std::function<void()> call) {
    // A repeat rate of 0 means the call runs once, which is why InvokeRepeating demands more than
    // 0.
    World::Get().AddTimedCall(*this, std::move(name), seconds, 0.f, std::move(call));
}

void Component::InvokeRepeating(std::string name, float seconds, float repeatRate, std::function<void()> call) {
    // Written as a negation so that NaN is refused as well.
    if (!(repeatRate > 0.f)) {
        Log::Error("InvokeRepeating \"" + name + "\": the repeat rate must be above 0");
        return;
    }
    World::Get().AddTimedCall(*this, std::move(name), seconds, repeatRate, std::move(call));
}

// A null name selects all of this component's timed calls; the overload below passes one name.
void Component::CancelInvoke() { World::Get().CancelTimedCalls(*this, nullptr); }

void Component::CancelInvoke(std::string_view name) {
    std::string key(name);
    World::Get().CancelTimedCalls(*this, &key);
}

// As in CancelInvoke, null asks about calls of any name.
bool Component::IsInvoking() const { return World::Get().HasTimedCalls(*this, nullptr); }

bool Component::IsInvoking(std::string_view name) const {
    std::string key(name);
    return World::Get().HasTimedCalls(*this, &key);
}

}  // namespace engine
