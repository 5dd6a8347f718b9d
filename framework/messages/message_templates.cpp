/*
 * Connects the message views to the engine's template and animation registries, so that a path
 * such as ServiceMessage::kTemplatePath leads to the builder of its view.
 */
#include "framework/messages/message_templates.hpp"

#include "engine/core/templates.hpp"
#include "engine/render/animation/animated_properties.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/messages/message_style.hpp"
#include "framework/messages/service_message_view.hpp"
#include "framework/messages/warning_panel_view.hpp"

namespace Zorv {

void RegisterMessageTemplates() {
    // The property name is registered under a guard, so a repeated call leaves the first setter in
    // place.
    if (!engine::AnimatedProperties::IsRegistered(MessageStyle::kGroupAlphaProperty)) {
        engine::AnimatedProperties::Register<engine::CanvasGroup>(
            MessageStyle::kGroupAlphaProperty, [](engine::CanvasGroup& group, float alpha) { group.SetAlpha(alpha); });
    }
    engine::Templates::Register(WarningPanel::kTemplatePath, BuildWarningPanelTemplate);
    engine::Templates::Register(ServiceMessage::kTemplatePath, BuildServiceMessageTemplate);
}

}  // namespace Zorv
