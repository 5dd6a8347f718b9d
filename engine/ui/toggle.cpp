/*
 * Keeps an on/off state, its check mark and its group in step. Changes go through Set, which asks
 * the group first; activation and SetGroup register with the group before announcing an on state.
 */
#include "engine/ui/toggle.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/toggle_group.hpp"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The last toggle on in a group that needs one stays on.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn |= (t != this);
        // Refused before anything changes, so there is no event either.
        if (!otherOn) return;
    }
    isOn_ = on;
    // isOn_ is already true here, and the others' off events come before this toggle's own on
    // event.
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.get()) check->CrossFadeAlpha(isOn_ ? 1.f : 0.f, 0.f, true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(*this);
    group_ = group;
    // An inactive toggle only stores the group; OnActivate registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnActivate() {
    Selectable::OnActivate();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(*this);
        if (isOn_) g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDeactivate() {
    Selectable::OnDeactivate();
    // group_ is kept, so the next activation rejoins, at the end of the group's order.
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

}  // namespace engine
