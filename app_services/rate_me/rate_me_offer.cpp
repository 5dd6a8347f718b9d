/*
 * Puts the rate dialog into a scene change and completes the offer once the dialog reports its
 * close.
 */
#include "app_services/rate_me/rate_me_offer.hpp"

#include "app_services/rate_me/rate_me_module.hpp"
#include "engine/platform/platform.hpp"

namespace RateMeDialogue {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool RataMeBaseOffer::IsEmpty() {
    if (engine::Application::isMobilePlatform() || engine::Application::isEditor()) return SceneOfferBase::IsEmpty();
    return true;
}

bool RataMeBaseOffer::CanBeShown(const std::string& current_scene) {
    return SceneOfferBase::CanBeShown(current_scene) && ExtraConditions(current_scene, target_scene()) &&
           IsCanBeShown(current_scene) && RateMeModule::IsValidEvaluation();
}

Zorv::OfferReply RataMeBaseOffer::OnShow(const std::string& current_scene) {
    // Subscribed before the show so that the close is not missed. The show is forced because
    // CanBeShown has already decided, and scene mode leaves the template out.
    RateMeModule::OnCloseDialogue() += engine::Delegate<void(bool)>(this, &RataMeBaseOffer::OnCloseDialog);
    RateMeModule::ShowDialogue(true, true, true);
    OnShowDialog(current_scene, target_scene());
    return SceneOfferBase::OnShow(current_scene);
}

#pragma GCC diagnostic pop

void RataMeBaseOffer::OnCloseDialog(bool positive) {
    (void)positive;
    // Removed on the first close, as OnShow adds it each time; a leftover would complete the offer
    // twice.
    RateMeModule::OnCloseDialogue() -= engine::Delegate<void(bool)>(this, &RataMeBaseOffer::OnCloseDialog);
    OnComplete();
}

}  // namespace RateMeDialogue
