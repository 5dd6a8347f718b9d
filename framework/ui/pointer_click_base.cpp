/*
 * Clicks pass through a check of the Selectable found on creation before they reach the subclass's
 * Click; one added later is not noticed.
 */
#include "framework/ui/pointer_click_base.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/selectable.hpp"

namespace Zorv {

void PointerClickBase::OnCreate() { selectable = GetComponent<engine::Selectable>(); }

void PointerClickBase::OnPointerClick(engine::PointerEventData& eventData) {
    if (selectable && !selectable->IsInteractable()) return;
    Click(eventData);
}

}  // namespace Zorv
