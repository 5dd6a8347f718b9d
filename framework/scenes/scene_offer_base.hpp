#pragma once
// Zorv::SceneManagement::SceneOfferBase: the base of offers that show a dialog in a scene of their
// own (the rate dialog). On leaving one of its scenes (ScenesList) while the internet is reachable
// and at least Interval() seconds of game time after its last completion, it opens (OnShow) and
// redirects the transition to its own scene; when its dialog is done the offer calls OnComplete(),
// which takes the app on to the scene first asked for.
//
//   class RateOffer : public SceneOfferBase {
//       int priority() const override { return 50; }
//       std::string OfferScene() override { return "RateMeScene"; }
//       SceneList ScenesList() override { return std::vector<std::string>{"Map"}; }
//       std::string OfferName() const override { return "RateOffer"; }
//   };
//   SceneLoaderBase::RegisterSceneOffer("RateOffer", [] -> std::shared_ptr<ISceneOffer> { ... });
//
// An offer whose scene is not in the build is empty and never kept. Only an offer that answers
// ShownNoAds redirects the transition; one that declines (Skipped) leaves the target alone.
// Times in seconds of scaled game time. Main thread only.
#include <limits>
#include <string>

#include "framework/scenes/scene_offer.hpp"

namespace Zorv::SceneManagement {

class SceneOfferBase : public ISceneOffer {
public:
    static constexpr float default_interval = 65.f;

    bool IsEmpty() override;
    bool IsValid() override { return true; }
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;

    virtual bool CanBeShown(const std::string& current_scene);
    virtual float Interval(const std::string& current_scene) {
        (void)current_scene;
        return default_interval;
    }
    // Subclasses open their dialog here and end with the base's reply.
    virtual OfferReply OnShow(const std::string& current_scene) {
        (void)current_scene;
        return OfferReply::ShownNoAds;
    }
    virtual void OnComplete();
    [[deprecated("Deprecate. Use OnComplete() without OfferReply instead.")]] virtual OfferReply OnClose() {
        return OfferReply::Skipped;
    }

    static std::string target_scene();
    bool IsDelayShowPassed(const std::string& current_scene);
    static bool IsInvalidScenesList(const SceneList& scenes_list) {
        return !scenes_list || scenes_list->empty();
    }
    bool IsInvalidOfferScene(const std::string& scene_name);
    bool SceneExistInBuild(const std::string& scene_name);

    float last_show_time = std::numeric_limits<float>::lowest();
    bool allowOnSameScene = false;
};

// Completing an offer: hands it to the running transition, or, while idle, switches to the scene
// the offer suspended.
class SceneOfferExtension {
public:
    static void CompleteOffer(ISceneOffer& offer);
};

}  // namespace Zorv::SceneManagement
