/*
 * Forwards clicks that passed the base class's check to the `click` event; OnClick returns the
 * handler itself so that calls can be chained.
 */
#include "framework/ui/pointer_click_handler.hpp"

namespace Zorv {

PointerClickHandler& PointerClickHandler::OnClick(const SafeEvent<void(engine::PointerEventData&)>::Handler& handler) {
    click += handler;
    return *this;
}

void PointerClickHandler::Click(engine::PointerEventData& eventData) {
    if (click) click.Invoke(eventData);
}

}  // namespace Zorv
