/*
 * Turns the state of mouse button 0 into press, drag, release and click calls on the components of
 * one game object. The pass picks that object when the button goes down and addresses it until the
 * release, wherever the pointer moves. The press is kept in one process-wide state that belongs to
 * a single World and starts afresh with a new one.
 */
#include "engine/input/pointer_hooks.hpp"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/pointer_picking.hpp"

namespace engine {
namespace {

struct HookState {
    World* world = nullptr;
    std::weak_ptr<int> token;  // expires with the World's systems
    bool pressed = false;
    Ref<GameObject> object;
    Vector2 lastPosition;
};

HookState& State() {
    static HookState state;
    return state;
}

Vector2 PointerPosition() {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}

void Send(GameObject* object, void (Component::*hook)(), const char* hookName) {
    if (!object || object->isMarkedForDestroy() || !object->activeInHierarchy()) return;
    // A hook may add, remove or destroy components: walk a snapshot of handles.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) targets.emplace_back(c.get());
    // Each handle is checked again at its turn, because an earlier hook may have destroyed or
    // disabled that component.
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c || c->isMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            Log::Exception(e, std::string(hookName) + " of " + c->name() + ": ");
        }
    }
}

// The press is cleared before any hook runs, so pressedObject() is already null inside OnReleased
// and OnClicked.
void Release(HookState& s, Vector2 position) {
    GameObject* pressed = s.object.get();
    s.pressed = false;
    s.object = nullptr;
    if (!pressed) return;
    Send(pressed, &Component::OnReleased, "OnReleased");
    // OnReleased may have destroyed or deactivated the object; Send checks again.
    PickResult over = PointerPicking::Pick(position);
    if (over.object.get() == pressed) Send(pressed, &Component::OnClicked, "OnClicked");
}

}  // namespace

void PointerHooks::EnsureInstalled() {
    World* world = World::Current();
    HookState& s = State();
    // The address alone does not identify a World, since a new one may reuse it. The installed
    // system holds the token, so an expired token shows that the old system is gone.
    if (!world || (world == s.world && !s.token.expired())) return;
    auto token = std::make_shared<int>(0);
    s = HookState{};
    s.world = world;
    s.token = token;
    world->AddSystem(FramePhase::PointerEvents, [token] { PointerHooks::ProcessFrame(); }, 10);
}

void PointerHooks::ProcessFrame() {
    HookState& s = State();
    Vector2 position = PointerPosition();
    if (Input::GetMouseButtonDown(0)) {
        // A release this pass never saw (input reset) ends the old press first.
        if (s.pressed) Release(s, position);
        PickResult hit = PointerPicking::Pick(position);
        s.pressed = true;
        s.object = hit.object;
        s.lastPosition = position;
        Send(s.object.get(), &Component::OnPressed, "OnPressed");
    } else if (s.pressed && Input::GetMouseButton(0) && position != s.lastPosition) {
        s.lastPosition = position;
        Send(s.object.get(), &Component::OnDragged, "OnDragged");
    }
    // The second test ends a press whose up flag was never seen. Dragging needs the button still
    // held, so movement arriving with the lift sends no OnDragged.
    if (s.pressed && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) Release(s, position);
}

GameObject* PointerHooks::pressedObject() {
    const HookState& s = State();
    return s.pressed ? s.object.get() : nullptr;
}

}  // namespace engine
