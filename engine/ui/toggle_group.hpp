#pragma once
// ToggleGroup: at most one of its toggles is on. With allowSwitchOff false, one stays on: clicking
// the one that is on keeps it on, and when the group starts with none on the first one is turned on.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle off (with notification).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Registered toggles, in the order they joined.
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With allowSwitchOff false and none on, turns the first active toggle on.
    void EnsureValidState();

    void OnBegin() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
