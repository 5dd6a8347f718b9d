#pragma once
// Zorv::SettingsPanel (obsolete: scenes use Zorv::DialoguePanel): the old settings dialog, a dialogue
// panel that closes when a higher view covers it and opens in 0.2 s. OnSettingsShown() is the
// panel's OnVisibleChanged event under its old name.
#include "framework/dialogs/dialogue_panel.hpp"

namespace Zorv {

class SettingsPanel : public DialoguePanel {
public:
    SettingsPanel() {
        disable_on_overlap_view = true;
        anim_duration = 0.2f;
    }

    SafeEvent<void(bool)>& OnSettingsShown() { return OnVisibleChanged; }
};

}  // namespace Zorv
