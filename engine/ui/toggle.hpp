#pragma once
// Toggle: an on/off Selectable. A click flips isOn; `graphic` (the check mark) shows while on.
// In a ToggleGroup, turning one on turns the others off, and a click on the one that is on does
// nothing unless the group allows switching off.
//
//   toggle.onValueChanged += engine::Delegate<void(bool)>::Bound(this, [this](bool on) { ... });
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes (a group may refuse switching off).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    // Joins (or with null leaves) a group; joining while on turns the group's other toggles off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
