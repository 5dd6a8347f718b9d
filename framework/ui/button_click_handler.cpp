/*
 * One-time setup on creation connects the object's Button to the subclass's OnButtonClick and
 * prepares its animator and pivot for press effects.
 */
#include "framework/ui/button_click_handler.hpp"

#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/layout/rect_transform_utils.hpp"

namespace Zorv {

void ButtonClickHandler::OnCreate() {
    // Null when the object has a plain transform; the pivot step below is then skipped.
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    button = GetComponent<engine::Button>();
    if (button) {
        button->onClick += engine::Delegate<void()>(this, &ButtonClickHandler::OnButtonClick);
    } else {
        // Only the click hook is missing in this case: the animator and pivot steps below still
        // run.
        engine::Log::Warning("ButtonClickHandler: \"" + name() + "\" has no Button; its clicks are not heard");
    }
    if (auto* animator = GetComponent<engine::Animator>()) animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    if (center_pivot && rectTransform) RectTransformUtils::CenterPivot(*rectTransform);
}

}  // namespace Zorv
