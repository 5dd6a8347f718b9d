/*
 * On creation the component subscribes OnValueChanged to the object's Toggle and prepares its
 * animator and pivot; SetToggle then switches that toggle from code.
 */
#include "framework/ui/toggle_button.hpp"

#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/layout/rect_transform_utils.hpp"

namespace Zorv {

void ToggleButton::OnCreate() {
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    toggle = GetComponent<engine::Toggle>();
    if (toggle) {
        toggle->onValueChanged += engine::Delegate<void(bool)>(this, &ToggleButton::OnValueChanged);
    } else {
        engine::Log::Warning("ToggleButton: \"" + name() + "\" has no Toggle; its changes are not heard");
    }
    // Unscaled time keeps the toggle's animation running while game time is stopped.
    if (auto* animator = GetComponent<engine::Animator>()) animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // Skipped when the object's transform is not a RectTransform, as the cast above then gave
    // null.
    if (center_pivot && rectTransform) RectTransformUtils::CenterPivot(*rectTransform);
}

// Needs OnCreate to have run, since that finds the toggle; without one the call logs a warning and
// changes nothing.
void ToggleButton::SetToggle(bool on) {
    if (!toggle) {
        engine::Log::Warning("ToggleButton: \"" + name() + "\" has no Toggle to switch");
        return;
    }
    toggle->SetIsOn(on);
}

}  // namespace Zorv
