#pragma once
// EventSystem: turns the pointer into UI events. UI events go out only while one is active and
// enabled; the first such (in creation order) is EventSystem::current(). Each frame, in the
// pointer-events slot, it raycasts the UI under the pointer (UiSystem::RaycastAll, topmost first)
// and sends, to the handler interfaces of event_data.hpp:
//   enter / exit   to each object the pointer comes over or leaves (the hit object and its
//                  ancestors, up to the one both share)
//   down           to the first object from the hit upwards that handles it; it also becomes the
//                  selected object when it is a Selectable (else the selection clears)
//   up             to the object that took the down
//   click          on release over the same click handler that was under the press, unless a
//                  drag took the pointer away from it
//   begin-drag / drag / end-drag   to the first drag handler above the press, once the pointer
//                  moved pixelDragThreshold pixels
// The mouse and touch 0 are one pointer (id 0). Raw input is not filtered: code that should ignore
// taps on UI asks IsPointerOverUI().
//
//   engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
//
// Units: screen pixels from the lower-left corner. State: the active list and the pointer's state
// (event_system.cpp); handles are weak, so destroyed targets are simply skipped.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {

class EventSystem : public Component {
public:
    static EventSystem* current();
    // True when the pointer is over a raycast target of the UI now (false without an EventSystem).
    static bool IsPointerOverUI();
    // Handles the pointer for this frame; the UI system calls it in the pointer-events slot.
    static void ProcessFrame();

    int pixelDragThreshold = 10;

    bool IsPointerOverGameObject() const { return IsPointerOverUI(); }
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old one and selects the new one (null clears), telling their handlers.
    void SetSelectedGameObject(GameObject* selected);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    Ref<GameObject> selected_;
};

}  // namespace engine
