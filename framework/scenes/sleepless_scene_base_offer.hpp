#pragma once
// Zorv::SceneManagement::SleeplessSceneBaseOffer: the base of the screen-sleep offer. When a
// transition has darkened the screen it sets the device's sleep timeout for the target scene:
// never sleep in the scenes of ScenesList(), 60 seconds elsewhere. It always answers Skipped, so
// the offers below it are still asked. A subclass whose IsNeverSleepScreen() is true keeps the
// screen awake everywhere and is not kept in the offer list. Priority 80. Main thread only.
#include <string>

#include "framework/scenes/scene_offer.hpp"

namespace Zorv::SceneManagement {

class SleeplessSceneBaseOffer : public ISceneOffer {
public:
    static constexpr int kSleepSeconds = 60;

    bool IsEmpty() override;
    bool IsValid() override;
    int priority() const override { return 80; }
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    std::string OfferScene() override { return {}; }

    virtual bool IsNeverSleepScreen() { return false; }
    virtual bool IsNotSleep(const std::string& target_scene);

    static void SetSleepTimeout(bool neverSleep);
};

}  // namespace Zorv::SceneManagement
