/*
 * Tracks pointer, press and selection flags and turns them into a single state that tints the
 * target graphic. Event handlers change a flag and call UpdateVisuals, which starts a fade only
 * when the resulting state differs from the one shown. LateTick repeats that check for changes no
 * handler sees.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // While inactive only the flag changes; OnActivate shows the result.
    if (isActiveAndEnabled()) UpdateVisuals(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(transform()); }

SelectionState Selectable::currentSelectionState() const {
    // Order is priority: disabled hides the rest, and a pressed control stays pressed even while
    // hovered or selected.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::UpdateVisuals(bool instant) {
    const SelectionState state = currentSelectionState();
    // Without this test LateTick would restart the fade every frame.
    if (shownValid_ && state == shown_ && !instant) return;
    shown_ = state;
    shownValid_ = true;
    Graphic* graphic = targetGraphic.get();
    if (!graphic || transition != Transition::ColorTint) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: tint = colors.normalColor; break;
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Selected: tint = colors.selectedColor; break;
        case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.f : colors.fadeDuration, true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    UpdateVisuals(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    UpdateVisuals(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateVisuals(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when not interactable, so a control disabled in mid-press does not come back
    // pressed.
    pressed_ = false;
    UpdateVisuals(false);
}

void Selectable::OnSelect() {
    selected_ = true;
    UpdateVisuals(false);
}

void Selectable::OnDeselect() {
    selected_ = false;
    UpdateVisuals(false);
}

void Selectable::OnActivate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // Instant, so a reactivated control does not fade in from an outdated tint.
    UpdateVisuals(true);
}

void Selectable::OnDeactivate() {
    // Exit and release events may not arrive while inactive. selected_ is kept.
    hovered_ = pressed_ = false;
    shownValid_ = false;
}

// A canvas group above may change interaction at any time; the tint follows within the frame.
void Selectable::LateTick() { UpdateVisuals(false); }

}  // namespace engine
