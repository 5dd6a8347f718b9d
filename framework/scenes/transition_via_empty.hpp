#pragma once
// Zorv::SceneManagement::TransitionViaEmpty: a transition that first replaces the scene it leaves
// by a new empty scene "None" (so both scenes are never in memory together), asks the offers, then
// loads the target. Progress: 0.01, 0..0.5 while the old scene unloads, 0.6..1 while the target
// loads. When an offer shows an ad the overlay is lifted so only the ad covers the empty scene.
#include "engine/core/async_operation.hpp"
#include "framework/scenes/transition_handler.hpp"

namespace Zorv::SceneManagement {

class TransitionViaEmpty : public TransitionHandler {
public:
    explicit TransitionViaEmpty(std::string scene) : TransitionHandler(std::move(scene), -1.f) {}
    std::string ClassName() const override { return "TransitionViaEmpty"; }
    TransitionHandler& AllowSceneActivation(bool allow) override;
    using TransitionHandler::AllowSceneActivation;
    void PrepareTransition() override;
    engine::Routine LoadAction() override;
    void SceneFaded();

    std::string current_scene;
    engine::AsyncOperationPtr operation;

private:
    static engine::Routine LoadEmptyScene(std::shared_ptr<TransitionViaEmpty> self);
    static engine::Routine LoadRoutine(std::shared_ptr<TransitionViaEmpty> self);
};

}  // namespace Zorv::SceneManagement
