#pragma once
// Zorv::PointerClickBase: a UI component that turns a pointer click on its object into Click().
// When the object has a Selectable (a Button, a Toggle...) the click counts only while that control
// is interactable, so a disabled button stays silent; without one every click counts.
// Zorv::PointerClickHandler (pointer_click_handler.hpp) is the ready-made form that raises an event.
//
//   class StarIcon : public Zorv::PointerClickBase {
//       void Click(engine::PointerEventData& e) override { Sparkle(e.position); }
//   };
//
// Clicks come from engine::EventSystem, so one must exist in the scene. Units: screen pixels from
// the lower-left corner (the event's positions).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {
class Selectable;
}

namespace Zorv {

class PointerClickBase : public engine::Component, public engine::IPointerClickHandler {
public:
    // The object's selectable, taken on creation; may be absent.
    engine::Ref<engine::Selectable> selectable;

    void OnCreate() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    virtual void Click(engine::PointerEventData& eventData) = 0;
};

}  // namespace Zorv
