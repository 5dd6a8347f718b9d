#pragma once
// Zorv::ToggleButton: the base of components that act when their object's Toggle changes state.
// On creation it hooks OnValueChanged to the toggle, switches the object's Animator (if any) to
// unscaled time, and, with center_pivot, centres the rectangle's pivot without moving it.
//
//   class MusicSwitch : public Zorv::ToggleButton {
//   protected:
//       void OnValueChanged(bool on) override { audio.SetMusicMuted(!on); }
//   };
//   musicSwitch.SetToggle(false);            // raises OnValueChanged when the state changes
//
// A subclass that overrides OnCreate calls ToggleButton::OnCreate() first. A missing Toggle is
// logged as a warning and the component stays inert.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Toggle;
class RectTransform;
}  // namespace engine

namespace Zorv {

class ToggleButton : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::RectTransform> rectTransform;
    // Obsolete: still honoured on creation, but new panels place their toggles with a centred pivot.
    bool center_pivot = true;

    void OnCreate() override;
    // Switches the toggle; OnValueChanged follows only when the state changes.
    void SetToggle(bool on);

protected:
    virtual void OnValueChanged(bool on) = 0;
};

}  // namespace Zorv
