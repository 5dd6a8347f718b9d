#pragma once
// Zorv::Localization::LangToggle: a toggle that switches the game to `lang` when the player turns it
// on. Before its first frame it turns itself on when `lang` is the current language, ahead of its
// toggle group's own start (ExecutionOrder), so a group that needs one toggle on finds the current
// language's and never picks the first one; opening the settings therefore never switches the
// language. A toggle whose language is not available hides itself and stays inert.
//
//   auto& toggle = row.AddComponent<engine::Toggle>();
//   row.AddComponent<Zorv::Localization::LangToggle>().lang = Languages::Language::Russian;
//
// Turning a toggle off does nothing; turning on the current language's asks for it again, which
// the localization manager ignores. Main thread only.
#include "framework/localization/languages.hpp"
#include "framework/ui/toggle_button.hpp"

namespace Zorv::Localization {

class LangToggle : public ToggleButton {
public:
    Languages::Language lang = Languages::Language::English;
    bool initialized = false;

    // Ahead of the engine's toggle groups, which turn their first toggle on at their start.
    int ExecutionOrder() const override { return -100; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnBegin() override;
    void OnValueChanged(bool isOn) override;
};

}  // namespace Zorv::Localization
