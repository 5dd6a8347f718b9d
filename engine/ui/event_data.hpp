#pragma once
// What the event system tells UI components about the pointer, and the interfaces they implement
// to hear it. A component derives from the handler interfaces it wants:
//
//   class Knob : public engine::Component, public engine::IPointerClickHandler {
//       void OnPointerClick(engine::PointerEventData& e) override { ... }
//   };
//
// Delivery (engine/ui/event_system.hpp): an event goes to the first object, from the one hit up
// through its ancestors, that has a component handling it; enter and exit go to every object
// entered or left. Units: screen pixels from the lower-left corner.
#include "engine/math/vector2.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;             // 0: the mouse, which also carries touch 0
    Vector2 position;              // now
    Vector2 delta;                 // moved since the last frame
    Vector2 pressPosition;         // where it went down
    RaycastResult pointerCurrentRaycast;  // topmost hit now
    RaycastResult pointerPressRaycast;    // topmost hit when it went down
    GameObject* pointerEnter = nullptr;   // the object the pointer is over
    GameObject* pointerPress = nullptr;   // the object that took the down
    GameObject* pointerDrag = nullptr;    // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.f;  // unscaled seconds of the last click
    // A handler sets this to stop the event system's default handling of the event (not used for
    // routing; kept for components that check it).
    bool used = false;
    void Use() { used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent on the down to the object that will take the drag, before any movement.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
