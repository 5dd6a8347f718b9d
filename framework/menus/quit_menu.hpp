#pragma once
// Zorv::QuitMenu: the question "Do you want to quit ?" on the back key (Escape). The question is a
// warning panel (beneath the fade, in the ordered views stack) with the localized text of
// localizationKey: accept quits the app (the panel stays up until it does), cancel or a tap on the
// dimmed background closes it. Escape while the question is up closes it; once the closed panel
// has removed itself (half a second later), Escape asks again.
//
//   menu.AddComponent<Zorv::QuitMenu>();            // on the main menu
//   quitButton.onClick += {&quit, &Zorv::QuitMenu::ShowQuitDialogue};
//
// Main thread only.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/input/key_code.hpp"

namespace Zorv {

class WarningPanel;

class QuitMenu : public engine::Component {
public:
    std::string localizationKey = "quit_dialogue";
    std::string defaultMessage = "Do you want to quit ?";
    // The open question, empty once it has removed itself.
    engine::Ref<WarningPanel> panel;

    void ShowQuitDialogue();
    void HideDialogue();

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnKey(engine::KeyCode key);
};

}  // namespace Zorv
