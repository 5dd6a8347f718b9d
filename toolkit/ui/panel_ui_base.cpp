/*
 * Switches a content object on and off, and turns pointer clicks into an event. The close button
 * goes through the virtual ShowHide, so a derived panel's override also sees that close.
 */
#include "toolkit/ui/panel_ui_base.hpp"

#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"

void PanelUIBase::OnCreate() {
    if (!goObj) {
        engine::Log::Warning("PanelUIBase: \"" + name() + "\" has no content object; it cannot show or hide");
        return;
    }
    // Set directly, so an override of ShowHide does not run at creation.
    goObj->SetActive(false);
}

void PanelUIBase::OnBegin() {
    if (buttonClose) buttonClose->onClick += engine::Delegate<void()>(this, &PanelUIBase::Close);
}

void PanelUIBase::ShowHide(bool enable) {
    if (goObj) goObj->SetActive(enable);
}

void MyCanvasBlocker::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    Action();
}

void MyCanvasBlocker::Action() {
    if (OnClick) OnClick.Invoke();
}
