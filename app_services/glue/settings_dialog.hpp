#pragma once
// The game's dialogs, built from framework and app components (the menu and the placeholder scenes):
//   - the settings dialog (a DialoguePanel behind a dimmed blocker): the language button with its
//     sliding panel of flag toggles, the five sound toggles, the graphics quality menu, the privacy
//     policy and terms links under a no-internet plug, and a close button;
//   - the pause panel (a PausePanel) with one big play button that resumes the game;
//   - round picture buttons (the settings gear, the pause button) for the scenes' corners.
// Texts come from the language tables by key (LanguageTextKey): "settings_title", "paused_title",
// "privacy_btn", "terms_btn"; the English text stands until a table is loaded.
//
//   auto& settings = Zorv::GameDialogs::BuildSettingsDialog(canvas.rectTransform());
//   Zorv::GameDialogs::CornerButton(root, "SettingsButton", "UI/gear", "#FFFFFF", {-130.f, -130.f})
//       .onClick += {&settings, &Zorv::DialoguePanel::TogglePannel};
//
// Paths: "Canvas/Settings" (the dialog's root) with "Blocker" and "Panel" below it; the language
// button is "Canvas/Settings/Panel/Language/LanguageButton", the flags are under
// "Canvas/Settings/Panel/Language/Slot/Slide/Scroll/Viewport/Content". The pause panel is
// "Canvas/Pause". Units: canvas units of the 1920 x 1080 reference.
#include "engine/math/vector2.hpp"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Zorv {
class DialoguePanel;
class PausePanel;
}  // namespace Zorv

namespace Zorv::GameDialogs {

Zorv::DialoguePanel& BuildSettingsDialog(engine::RectTransform& canvasRoot);
// With showOnEsc false the back key is left to the scene.
Zorv::PausePanel& BuildPausePanel(engine::RectTransform& canvasRoot, bool showOnEsc = true);
// A round button of 170 x 170 anchored at the top-right corner, `offset` from it.
engine::Button& CornerButton(engine::RectTransform& canvasRoot, const char* name, const char* icon,
                             const char* colour, engine::Vector2 offset);

}  // namespace Zorv::GameDialogs
