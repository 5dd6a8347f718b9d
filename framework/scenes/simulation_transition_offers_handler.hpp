#pragma once
// Zorv::SceneManagement::SimulationTransitionOffersHandler: changes no scene, but asks the offers
// as if `transition_name` were being left. An offer that redirects gets its own scene loaded on
// top of the kept scene (its audio listener switched off, so one listener stays on) and shown with
// the overlay lifted; when the offer completes, the screen darkens again, the offer's scene is
// unloaded, the screen view "transition_name" is logged to analytics and the callback runs.
#include <functional>

#include "framework/scenes/transition_handler.hpp"

namespace Zorv::SceneManagement {

class SimulationTransitionOffersHandler : public TransitionHandler {
public:
    SimulationTransitionOffersHandler(std::string transition_name, std::function<void()> screen_changed,
                                      float override_duration);
    std::string ClassName() const override { return "SimulationTransitionOffersHandler"; }
    void PrepareTransition() override;
    void CompleteOffer(ISceneOffer& sceneOffer) override;
    engine::Routine LoadAction() override;
    void ScreenGotObscured();

    std::function<void()> screen_changed;
    std::string transition_name;

private:
    static engine::Routine LoadOfferScene(std::shared_ptr<SimulationTransitionOffersHandler> self);
    static engine::Routine LoadRoutine(std::shared_ptr<SimulationTransitionOffersHandler> self);
};

}  // namespace Zorv::SceneManagement
