#pragma once
// RateMeDialogue::RataMeBaseOffer and RateMeOffer: the rate dialog as a scene offer. Leaving one of
// the listed scenes (RateMeOffer: "Minigame6" and "Minigame4") while the internet is reachable, at
// least 65 s of game time after the offer last completed, and while the module still may ask
// (RateMeModule::IsValidEvaluation), the transition goes to "RateMeScene" first; when the dialog
// closes, the offer completes and the app goes on to the scene that was asked for. Off the phone
// (and outside the editor) the offer is empty and never kept. Made once by the transition service
// (RegisterRateMe in rate_me_scene.hpp registers it).
#include <set>
#include <string>

#include "framework/scenes/scene_offer_base.hpp"

namespace RateMeDialogue {

class RataMeBaseOffer : public Zorv::SceneManagement::SceneOfferBase {
public:
    int priority() const override { return 50; }
    bool IsEmpty() override;
    bool CanBeShown(const std::string& current_scene) override;
    Zorv::OfferReply OnShow(const std::string& current_scene) override;

    [[deprecated("Deprecated! Use override CanBeShown() instead.")]] virtual bool ExtraConditions(
        const std::string& current_scene, const std::string& target_scene) {
        (void)current_scene;
        (void)target_scene;
        return true;
    }
    [[deprecated("Deprecated! Use override OnShow() instead.")]] virtual void OnShowDialog(
        const std::string& current_scene, const std::string& target_scene) {
        (void)current_scene;
        (void)target_scene;
    }
    [[deprecated("Deprecated! Use override CanBeShown() instead. Will be deleted in the future.")]] virtual bool
    IsCanBeShown(const std::string& current_scene) {
        (void)current_scene;
        return true;
    }

    void OnCloseDialog(bool positive);
};

class RateMeOffer : public RataMeBaseOffer {
public:
    std::set<std::string> rate_me_after_end = {"Minigame6", "Minigame4"};

    Zorv::SceneList ScenesList() override {
        return std::vector<std::string>(rate_me_after_end.begin(), rate_me_after_end.end());
    }
    std::string OfferScene() override { return "RateMeScene"; }
    std::string OfferName() const override { return "RateMeOffer"; }
};

}  // namespace RateMeDialogue
