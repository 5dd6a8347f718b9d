/*
 * Passes activation, deactivation and taps on to the static events, raising each only while it has
 * listeners.
 */
#include "framework/dialogs/canvas_blocker.hpp"

namespace Zorv {

void CanvasBlocker::OnActivate() {
    if (OnCanvasLocked) OnCanvasLocked.Invoke(true);
}

void CanvasBlocker::OnDeactivate() {
    if (OnCanvasLocked) OnCanvasLocked.Invoke(false);
}

void CanvasBlocker::OnPointerClick(engine::PointerEventData&) {
    if (OnClick) OnClick.Invoke();
}

}  // namespace Zorv
