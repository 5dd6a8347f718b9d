/*
 * Fades the panel in, plays the voice line and fills in the text as the dialog comes on.
 */
#include "app_services/rate_me/rate_me_panel.hpp"

#include "app_services/rate_me/rate_me_module.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace RateMeDialogue {

void PanelScript::OnCreate() { img = gameObject().GetComponent<engine::Image>(); }

void PanelScript::OnActivate() {
    // The negative step moves away from the target by the current alpha, so a start at 0.2 goes to
    // 0 and the fade begins from clear.
    if (img) img->color.a = engine::Mathf::Clamp01(engine::Mathf::MoveTowards(img->color.a, target_alpha, -img->color.a));
    animate = true;
    AddView(order);
    RateMeModule::PlaySound(true);
}

void PanelScript::Tick() {
    if (!animate || !img) return;
    img->color.a = engine::Mathf::MoveTowards(img->color.a, target_alpha, engine::Time::unscaledDeltaTime());
    // MoveTowards lands exactly on the target, so the equality is reached.
    if (img->color.a == target_alpha) animate = false;
}

void PanelScript::OnDeactivate() { RemoveView(); }

void PanelScript::OnVisibilityChanged(bool visible) {
    const float scale = visible ? 1.f : 0.f;
    // Scaling leaves the object active, so hiding it this way neither stops Tick nor calls
    // OnDeactivate.
    transform().SetLocalScale({scale, scale, scale});
}

void TextScript::OnCreate() { rateMeText = gameObject().GetComponent<engine::Text>(); }

void TextScript::OnActivate() {
    if (rateMeText) rateMeText->text = RateMeModule::GetLocalisedText();
}

}  // namespace RateMeDialogue
