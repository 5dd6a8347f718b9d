#pragma once
// Zorv::SceneManagement::SimulationTransitionHandler: a transition that changes no scene. It
// darkens the screen (opaque black, no loading indicator), optionally shows an interstitial through
// show_ads and waits for it to close, waits for queued loadables, fades back and then calls
// screen_changed (the service is idle by then, so the callback may start a new transition).
// The offers are not asked.
#include <functional>

#include "framework/scenes/transition_handler.hpp"

namespace Zorv::SceneManagement {

class SimulationTransitionHandler : public TransitionHandler {
public:
    SimulationTransitionHandler(std::function<void()> screen_changed, std::function<void()> show_ads,
                                float override_duration);
    std::string ClassName() const override { return "SimulationTransitionHandler"; }
    void PrepareTransition() override;
    engine::Routine LoadAction() override;
    void ScreenGotObscured();

    std::function<void()> show_ads;
    std::function<void()> screen_changed;

private:
    static engine::Routine LoadRoutine(std::shared_ptr<SimulationTransitionHandler> self);
};

// Runs a simulation's completion callback, logging a failure (prefix tag + "On Screen Changed").
void CallScreenChanged(const std::function<void()>& screen_changed);

}  // namespace Zorv::SceneManagement
