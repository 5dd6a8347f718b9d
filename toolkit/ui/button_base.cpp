/*
 * Routes a click on the sibling Button to OnButtonClick through the virtual OnButton, so an
 * override receives the click although the base does the binding.
 */
#include "toolkit/ui/button_base.hpp"

#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"

void ButtonBase::OnCreate() {
    button = GetComponent<engine::Button>();
    if (button) button->onClick += engine::Delegate<void()>(this, &ButtonBase::OnButton);
}

void ButtonBase::OnButton() {
    if (OnButtonClick) OnButtonClick.Invoke(*this);
}

void ButtonBase::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
}
