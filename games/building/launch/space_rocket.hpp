#pragma once
// Minigame6::SpaceRocket: the rocket of the launch and stage-drop game. The intro voices the task
// and slides the launch panel in; its launch button lifts the rocket off (ignition, a camera
// shake, the camera climbing with it and rolling over 8 s), and a simulated fade later the same
// scene shows the rocket lying in space for the stage drop. A late press or a full bar blows the
// rocket up; the last stage's drop or the explosion ends the game (FinishGame, once).
// Units: world units, seconds, degrees.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/routine/routine.hpp"

class LaunchPanel;
class ParallaxScrollingBackground;

namespace Minigame6 {

class RocketStage;
class LounchButton;

class SpaceRocket : public engine::Component {
public:
    static constexpr float kShakeStrength = 0.25f;
    static constexpr float kShakeVibrato = 20.f;
    static constexpr float kRollTime = 8.f;
    static constexpr float kRollAngle = 30.f;
    static constexpr float kFadeTime = 4.f;
    static constexpr float kStageDropHeight = 150.f;
    static constexpr float kCameraTilt = -25.f;
    static constexpr float kLandingVolume = 0.2f;
    static constexpr float kCalmScroll = 15.f;
    static constexpr float kBurstScroll = 200.f;

    engine::Event<> OnMinigameFinish;

    engine::Ref<RocketStage> firstStage;
    std::vector<engine::Ref<RocketStage>> allStages;
    engine::Ref<LaunchPanel> lounchPanel;
    engine::Ref<LounchButton> lounchButton;
    float speed = 1.f;
    engine::Ref<engine::ParticleSystem> starRain;
    engine::Ref<ParallaxScrollingBackground> parallax;
    engine::Ref<engine::GameObject> explotion;  // template spawned where the rocket blows up
    engine::Ref<engine::GameObject> flame;
    bool isMove = false;

    engine::GameObject* Flame() const { return flame.get(); }
    bool isFinished() const { return finished_; }

    void StartIntro();
    void LounchRocket();
    void StartStageMinigame();
    void StartDropingParts();
    void NextStage();
    void PlayRaine();
    void SetSpeed(float value);
    void DestroyShip();
    void FinishGame();

    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;

private:
    engine::Routine Intro();
    engine::Routine LounchRocketCr();

    bool finished_ = false;
};

}  // namespace Minigame6
