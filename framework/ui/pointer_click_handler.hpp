#pragma once
// Zorv::PointerClickHandler: a PointerClickBase that raises `click` with the pointer event, for
// code that wants a click on any UI object without writing a component.
//
//   icon.AddComponent<Zorv::PointerClickHandler>().OnClick(
//       engine::Delegate<void(engine::PointerEventData&)>::Bound(this, [this](auto&) { Open(); }));
//
// Handlers are a Zorv::SafeEvent: each is held once, and one that fails is logged and dropped.
#include "framework/events/safe_event.hpp"
#include "framework/ui/pointer_click_base.hpp"

namespace Zorv {

class PointerClickHandler : public PointerClickBase {
public:
    SafeEvent<void(engine::PointerEventData&)> click;

    PointerClickHandler& OnClick(const SafeEvent<void(engine::PointerEventData&)>::Handler& handler);

protected:
    void Click(engine::PointerEventData& eventData) override;
};

}  // namespace Zorv
