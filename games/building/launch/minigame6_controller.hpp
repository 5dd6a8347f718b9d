#pragma once
// Minigame6::Minigame6Controller: the scene manager of "Minigame6", the rocket launch and
// stage-drop game. At the begin hook it reads the stored start ("Minigame6Save") and raises
// StartIntro (0) or StartStageDrop (1); a stored value that is neither is logged and read as 0,
// so the scene never stands idle. When the rocket reports the end it records the score bar's stars
// on the result panel (they count with the last drop's score included), voices the result and
// shows the panel, once per visit. The map's level chooser takes no part in this game.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "map/level_progress.hpp"

class RocketSlider;

namespace Minigame6 {

class SpaceRocket;

class Minigame6Controller : public engine::Component {
public:
    using VoidDelegate = engine::Event<>;
    static inline VoidDelegate StartIntro;
    static inline VoidDelegate StartStageDrop;

    engine::Ref<SpaceRocket> rocket;
    engine::Ref<RocketSlider> slider;
    engine::Ref<LevelProgress> levelProgress;  // the scene's result panel; LevelProgress::instance when unset

    void EndMinigame();

    int ExecutionOrder() const override { return -10; }
    void OnCreate() override;
    void OnActivate() override;
    void OnTeardown() override;
    void OnBegin() override;

private:
    engine::Routine EndMinigameCr();
    bool ended_ = false;
};

}  // namespace Minigame6
