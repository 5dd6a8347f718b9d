/*
 * Drives the rocket through both halves of the game in answer to events from the controller, the
 * panel and the button. Lift-off is a routine timed by the ignition sound; its transition calls
 * StartStageMinigame, which poses rocket and camera for the drop and, once the voice lines end,
 * starts the button and the first stage. From there the stages pass the turn among themselves.
 * Both endings meet in FinishGame, where finished_ lets the game end a single time.
 */
#include "games/building/launch/space_rocket.hpp"

#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "games/building/launch/launch_panel.hpp"
#include "games/building/launch/lounch_button.hpp"
#include "games/building/launch/minigame6_controller.hpp"
#include "games/building/launch/minigame6_save.hpp"
#include "games/building/launch/rocket_stage.hpp"
#include "toolkit/effects/parallax_scrolling_background.hpp"

namespace Minigame6 {

namespace {

// Names the camera shake so that StartStageMinigame can stop it without holding the tween.
constexpr const char* kShakeId = "shake";

}  // namespace

void SpaceRocket::OnActivate() {
    RocketStage::OnModuleDropping += {this, &SpaceRocket::PlayRaine};
    LaunchPanel::ButtonPressed += {this, &SpaceRocket::LounchRocket};
    LounchButton::FailLounch += {this, &SpaceRocket::DestroyShip};
    Minigame6Controller::StartIntro += {this, &SpaceRocket::StartIntro};
    Minigame6Controller::StartStageDrop += {this, &SpaceRocket::StartStageMinigame};
}

void SpaceRocket::OnDeactivate() {
    RocketStage::OnModuleDropping -= {this, &SpaceRocket::PlayRaine};
    LaunchPanel::ButtonPressed -= {this, &SpaceRocket::LounchRocket};
    LounchButton::FailLounch -= {this, &SpaceRocket::DestroyShip};
    Minigame6Controller::StartIntro -= {this, &SpaceRocket::StartIntro};
    Minigame6Controller::StartStageDrop -= {this, &SpaceRocket::StartStageMinigame};
}

void SpaceRocket::Tick() {
    if (!isMove) return;
    const float dt = engine::Time::deltaTime();
    // From the default speed of 1, eight seconds bring it to 9 units per second and carry the
    // rocket about 8 + 32 = 40 units.
    transform().SetPosition(transform().position() + transform().up() * (dt * speed));
    speed += dt;
}

void SpaceRocket::StartIntro() { StartRoutine(Intro(), "Intro"); }

engine::Routine SpaceRocket::Intro() {
    const Zorv::Audio::PlayingSound lines =
        Zorv::AudioController::PlaySound(std::vector<std::string>{"bm-55", "bm-31", "bm-32"}, Zorv::StreamGroup::VOICE, 0.f);
    co_yield engine::WaitForSeconds{lines.TimeLeft()};
    if (lounchPanel) lounchPanel->ShowePanel(true);
}

void SpaceRocket::LounchRocket() { StartRoutine(LounchRocketCr(), "LounchRocketCr"); }

// With an ignition clip of 6 s the shake lasts 6 s, the roll starts at 2 s and the transition at
// 10 s; the rocket keeps climbing meanwhile, as isMove stays set until StartStageMinigame.
engine::Routine SpaceRocket::LounchRocketCr() {
    isMove = true;
    Zorv::Audio::AudioControllerBase::StopSound("startRocketLounch");
    const float ignition = Zorv::AudioController::PlaySound("rocketIgnition", Zorv::StreamGroup::FX, 1.f, false).TimeLeft();
    engine::Camera* camera = engine::Camera::main();
    if (camera) {
        engine::Tweens::ShakePosition(camera->transform(), ignition, kShakeStrength, kShakeVibrato, 90.f, true).SetId(kShakeId);
        camera->transform().SetParent(&transform(), true);
    }
    co_yield engine::WaitForSeconds{ignition / 3.f};
    camera = engine::Camera::main();
    if (camera) {
        engine::Tweens::LocalRotate(camera->transform(), {0.f, 0.f, kRollAngle}, kRollTime).SetEase(engine::Ease::InCubic);
    }
    co_yield engine::WaitForSeconds{kRollTime};
    SetSaveFlag(kStartWithStageDrop);
    // The callback may run after this object is gone, so it tests a Ref instead of relying on a
    // raw this.
    engine::Ref<SpaceRocket> self(this);
    Zorv::SceneLoader::SimulateTransition(
        [self] {
            if (self) self->StartStageMinigame();
        },
        false, kFadeTime);
}

// Also reached straight from StartStageDrop, without a lift-off. Movement, shake and parenting are
// undone before the new poses are set; otherwise Tick or the tween would shift them again, and
// turning the rocket would swing the camera with it.
void SpaceRocket::StartStageMinigame() {
    isMove = false;
    engine::Tweens::Kill(kShakeId);
    engine::Camera* camera = engine::Camera::main();
    if (camera) camera->transform().SetParent(nullptr, true);
    if (lounchButton) lounchButton->Show();
    const float lines =
        Zorv::AudioController::PlaySound(std::vector<std::string>{"bm-56", "bm-57"}, Zorv::StreamGroup::VOICE, 0.f).TimeLeft();
    Zorv::AudioController::PlaySound("landing", Zorv::StreamGroup::FX, kLandingVolume, true);
    if (camera) {
        camera->transform().SetPosition({0.f, kStageDropHeight, -10.f});
        camera->transform().SetEulerAngles({0.f, 0.f, kCameraTilt});
    }
    transform().SetPosition({0.f, kStageDropHeight, 0.f});
    // Turning by -90 degrees points the rocket's up axis along +x.
    transform().SetEulerAngles({0.f, 0.f, -90.f});
    Invoke("StartDropingParts", lines, [this] { StartDropingParts(); });
}

void SpaceRocket::StartDropingParts() {
    if (lounchButton) lounchButton->StartGame();
    if (firstStage) firstStage->StartEngine();
}

void SpaceRocket::NextStage() {
    if (lounchButton) lounchButton->StartGame();
}

void SpaceRocket::SetSpeed(float value) {
    if (parallax) parallax->scrollSpeed = value;
}

void SpaceRocket::PlayRaine() {
    if (starRain) starRain->Play();
    engine::Ref<SpaceRocket> self(this);
    // Scroll speed rises from 15 to 200 in 0.2 s, then the completion callback starts a second
    // tween back to 15 over 1 s.
    engine::Tweens::Value<float>(this, kCalmScroll, kBurstScroll, 0.2f, [this](const float& v) { SetSpeed(v); })
        .OnComplete([self] {
            if (!self) return;
            engine::Tweens::Value<float>(self.get(), kBurstScroll, kCalmScroll, 1.f,
                                         [self](const float& v) {
                                             if (self) self->SetSpeed(v);
                                         });
        });
}

void SpaceRocket::DestroyShip() {
    // A failure reported after the last stage has dropped must not blow up a finished game.
    if (finished_) return;
    // Gravity is a global physics setting; at zero the broken parts drift apart instead of
    // falling.
    engine::Physics2D::SetGravity({0.f, 0.f});
    if (explotion) engine::Instantiate(*explotion, transform().position(), engine::Quaternion::identity());
    engine::Log::Info(std::to_string(allStages.size()));
    for (std::size_t i = 0; i < allStages.size(); ++i) {
        engine::Log::Info(std::to_string(i));
        if (allStages[i]) allStages[i]->DestoyShip();
    }
    FinishGame();
}

void SpaceRocket::FinishGame() {
    if (finished_) return;
    // Set before the button and the listeners are called, so a call back into FinishGame returns
    // at once.
    finished_ = true;
    if (lounchButton) {
        lounchButton->StopGame();
        lounchButton->GameOver();
        lounchButton->Hide();
    }
    if (OnMinigameFinish) OnMinigameFinish.Invoke();
}

}  // namespace Minigame6
