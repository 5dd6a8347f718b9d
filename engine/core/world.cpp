// The World's lifetime (the one current World, its main thread, teardown of everything at the end),
// the hook helpers its parts share, and the application signals.
#include "engine/core/world.hpp"

#include <cassert>
#include <exception>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/core/world_hooks.hpp"
#include "engine/math/math_diagnostics.hpp"

namespace engine {

namespace detail {

// The creation serial breaks ties, so components with equal execution order run oldest first.
bool ByOrderThenSerial(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->creationSerial() < b->creationSerial();
}

void LogHookFailure(const char* hookName, const Component& component, const std::exception& e) {
    Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in " + hookName + " of " +
                                      Demangle(typeid(component).name()) + " on \"" + component.name() + "\")");
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// construction

World::World() {
    assert(current_ == nullptr && "only one World at a time");
    current_ = this;
    // Whichever thread constructs the World becomes the main thread for the checks below.
    mainThread_ = std::this_thread::get_id();
    // The math library links nothing; its misuse reports reach the log from here.
    MathDiagnostics::SetSink([](std::string_view message) { Log::Error(message); });
    RoutineScheduler::SetCurrent(&routines_);
}

// Without a World every thread passes, whereas AssertMainThread compares with the stored id and
// makes no such allowance.
bool World::IsMainThread() { return current_ == nullptr || std::this_thread::get_id() == mainThread_; }

void World::AssertMainThread() {
    assert(std::this_thread::get_id() == mainThread_ && "runtime objects are main-thread only");
}

World::~World() {
    // Raised before anything else, so code reached from the teardown below already sees it.
    tearingDownWorld_ = true;
    // Tear everything down in order so OnTeardown hooks see a consistent world.
    for (int handle : std::vector<int>(loadedOrder_)) {
        // The handles are a copy and each scene is looked up again, because a teardown hook may
        // have removed a scene. The roots are copied for the same reason.
        if (SceneData* s = FindScene(handle)) {
            for (GameObject* root : s->roots.Snapshot()) TeardownObject(*root);
        }
    }
    for (GameObject* object : limbo_.Snapshot()) TeardownObject(*object);
    for (auto& object : templateObjects_) {
        // An object may already have been torn down by the time the loop reaches it; the flag
        // prevents a second pass.
        if (object && !object->torn_) TeardownObject(*object);
    }
    // Storage is released only after all teardown passes, so hooks can still reach other objects.
    // The current World and scheduler are cleared last, keeping Get() usable while the objects are
    // destroyed.
    objects_.clear();
    templateObjects_.clear();
    graveyard_.clear();
    RoutineScheduler::SetCurrent(nullptr);
    current_ = nullptr;
}

// Requires an existing World. Code that can do without one, such as Transform's sibling index
// methods, uses Current() and tests for null.
World& World::Get() {
    assert(current_ && "no World exists");
    return *current_;
}

// ---------------------------------------------------------------------------------------------
// signals

namespace {
template <class Fn>
void ForActiveInOrder(std::vector<Component*> components, Fn fn) {
    // Sorts a by-value copy, so the World's own list keeps its order, and components created by a
    // callback do not receive the signal in progress.
    std::stable_sort(components.begin(), components.end(), detail::ByOrderThenSerial);
    for (Component* c : components) {
        // Tested just before each call rather than up front, because an earlier callback may have
        // disabled or destroyed this component.
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            // The failure is logged and the loop continues, so one throwing component does not
            // keep the signal from the rest.
            detail::LogHookFailure("an application signal", *c, e);
        }
    }
}
}  // namespace

void World::SendAppPause(bool paused) {
    ForActiveInOrder(allComponents_, [paused](Component& c) { c.OnAppPause(paused); });
}

void World::SendAppFocus(bool focused) {
    ForActiveInOrder(allComponents_, [focused](Component& c) { c.OnAppFocus(focused); });
}

void World::SendAppQuit() {
    // Quit passes through the same filter as the other signals, so disabled or inactive components
    // are not told.
    ForActiveInOrder(allComponents_, [](Component& c) { c.OnAppQuit(); });
}

}  // namespace engine
