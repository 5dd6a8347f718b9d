/*
 * Asks before quitting, on Escape while the component is active or on a direct call. The panel
 * reference decides whether ShowQuitDialogue opens a question or closes the current one.
 */
#include "framework/menus/quit_menu.hpp"

#include "engine/platform/platform.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/messages/warning_panel.hpp"

namespace Zorv {

void QuitMenu::OnActivate() { KeyListener::AddKey(engine::KeyCode::Escape, KeyListener::Handler(this, &QuitMenu::OnKey)); }

// Built from the same object and method as in OnActivate, so that it matches the handler added
// there.
void QuitMenu::OnDeactivate() { KeyListener::RemoveOnKeyPressed(KeyListener::Handler(this, &QuitMenu::OnKey)); }

void QuitMenu::OnKey(engine::KeyCode key) {
    if (key == engine::KeyCode::Escape) ShowQuitDialogue();
}

void QuitMenu::ShowQuitDialogue() {
    if (panel) {
        panel->HideMessage();
        return;
    }
    const std::string text = LocalizationManager::GetString(localizationKey, defaultMessage);
    WarningPanel& question = WarningPanel::Show(text, false, true);
    question.OnAccept([] { engine::Application::Quit(); }, false)
        .OnCancel(nullptr, true)
        .OnFadeClick(nullptr, true);
    panel = &question;
}

void QuitMenu::HideDialogue() {
    if (panel) panel->HideMessage();
    // Dropping the reference at once lets the next ShowQuitDialogue open a new question without
    // waiting for the old panel to remove itself.
    panel = nullptr;
}

}  // namespace Zorv
