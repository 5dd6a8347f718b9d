#pragma once
// PointerHooks: the collider pointer hooks of Component (OnPressed, OnDragged, OnReleased,
// OnClicked), driven by mouse button 0, which is also touch 0. Nothing needs wiring: the hooks run in
// the frame's pointer-events slot, installed in a World the first time input is fed there.
//
//   press    pick the object under the pointer (PointerPicking); OnPressed on its components
//   held     OnDragged on the pressed object's components in each frame the pointer moved
//   release  OnReleased on the pressed object's components, then OnClicked on them when the
//            pointer is released over the same object it went down on
//
// Only components that are enabled, on an active object and not marked for destroy hear a hook; a
// pressed object destroyed before the release simply hears nothing more. Hooks are not filtered by
// UI (code that cares asks the event system whether the pointer is over UI). A failing hook is
// logged and the others still run. Units: screen pixels from the lower left.
#include "engine/core/game_object.hpp"

namespace engine {

class PointerHooks {
public:
    // Installs the per-frame pass in the current World (idempotent).
    static void EnsureInstalled();
    // One pass; the installed system calls it after input is read.
    static void ProcessFrame();
    // The object the pointer went down on, while the button is held; null otherwise.
    static GameObject* pressedObject();
};

}  // namespace engine
