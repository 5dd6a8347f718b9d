#pragma once
// Zorv::ButtonClickSound ("Audio/Click Sound"): the click of a button. A UI click on its object (while
// the object's control is interactable), or Play(), plays the settings' click_btn_sound ("Button -
// Click") in FX, also while the listener is paused, then gives a 20 ms vibration pulse. A click
// name that is not found plays nothing; the pulse still follows. At most one per object.
#include "framework/ui/pointer_click_base.hpp"

namespace Zorv {

class ButtonClickSound : public PointerClickBase {
public:
    static constexpr int kVibrationMilliseconds = 20;

    // A second click sound on the same object removes itself (with a warning).
    void OnCreate() override;
    void Play();

protected:
    void Click(engine::PointerEventData& eventData) override;
};

}  // namespace Zorv
