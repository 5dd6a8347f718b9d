#pragma once
// Zorv::SceneManagement::TransitionHandlerMain: the default transition (SwitchToScene). Darkens
// the screen, raises the obscured event, asks the offers, waits for loadables, loads the target as
// the only scene and completes once it is the active scene and activation is allowed.
// Progress: 0.01 first, then the load's progress + 0.05 (at most 1), then 1.
#include "engine/core/async_operation.hpp"
#include "framework/scenes/transition_handler.hpp"

namespace Zorv::SceneManagement {

class TransitionHandlerMain : public TransitionHandler {
public:
    TransitionHandlerMain(std::string scene, float duration)
        : TransitionHandler(std::move(scene), duration) {}
    std::string ClassName() const override { return "TransitionHandlerMain"; }
    TransitionHandler& AllowSceneActivation(bool allow) override;
    using TransitionHandler::AllowSceneActivation;
    void PrepareTransition() override;
    engine::Routine LoadAction() override;
    // The fade callback: the screen is dark.
    void ChangeScene();
    bool WaitOfActivationTargetScene() const;

    engine::AsyncOperationPtr operation;

private:
    static engine::Routine LoadRoutine(std::shared_ptr<TransitionHandlerMain> self);
};

}  // namespace Zorv::SceneManagement
