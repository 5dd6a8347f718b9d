/*
 * Runs one stage's turn in the drop game, from burning to falling away. StartEngine lights the
 * stage by setting stagePlaying; a good or early press then reaches Drop, which scores it and
 * calls DropPart, and that hands the flame on and either ends the game or starts IeNextStage. The
 * routine lights the next stage and calls the button's StartGame, so control travels down the
 * nextStage chain. The button's events reach all subscribed stages at once, so the stagePlaying
 * and isDestroyed flags decide which one answers.
 */
#include "games/building/launch/rocket_stage.hpp"

#include "app_services/audio/audio_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "games/building/launch/lounch_button.hpp"
#include "games/building/launch/rocket_slider.hpp"
#include "games/building/launch/space_rocket.hpp"
#include "games/building/launch/stage_drop_phrases.hpp"

namespace Minigame6 {

void RocketStage::OnActivate() {
    LounchButton::FailLounch += {this, &RocketStage::DestoyShip};
    LounchButton::BadLounch += {this, &RocketStage::BadStageDrop};
    LounchButton::GoodLounch += {this, &RocketStage::GoodStageDrop};
}

void RocketStage::OnDeactivate() {
    LounchButton::FailLounch -= {this, &RocketStage::DestoyShip};
    LounchButton::BadLounch -= {this, &RocketStage::BadStageDrop};
    LounchButton::GoodLounch -= {this, &RocketStage::GoodStageDrop};
}

void RocketStage::OnBegin() {
    if (engine::Transform* parent = transform().parent()) spaceRocket = parent->gameObject().GetComponent<SpaceRocket>();
    rig = gameObject().GetComponent<engine::Rigidbody2D>();
}

void RocketStage::StartEngine() {
    SetFlamePos();
    if (engine::Camera* camera = engine::Camera::main()) engine::Tweens::OrthoSize(*camera, kZoomSize, kZoomTime);
    stagePlaying = true;
}

void RocketStage::SetFlamePos() {
    if (!spaceRocket || !flamePosl) return;
    if (engine::GameObject* flame = spaceRocket->Flame()) flame->transform().SetPosition(flamePosl->position());
}

void RocketStage::GoodStageDrop() { Drop(kGoodScore, true); }

void RocketStage::BadStageDrop() { Drop(kBadScore, false); }

void RocketStage::Drop(float score, bool good) {
    // A press while no stage burns, such as during the praise line between two stages, is dropped
    // here.
    if (!stagePlaying || isDestroyed) return;
    if (rocketSlider) rocketSlider->AddValue(score);
    DropPart();
    Zorv::AudioController::Release(Zorv::StreamGroup::VOICE);
    Zorv::AudioController::PlaySound(good ? RandomPraise() : RandomBlame(), Zorv::StreamGroup::VOICE, 1.f, false);
}

void RocketStage::DropPart() {
    Zorv::AudioController::PlaySound("Zalet", Zorv::StreamGroup::FX, 1.f, false);
    if (dropParticles) engine::Instantiate(*dropParticles, transform().position(), engine::Quaternion::identity());
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Tweens::ShakePosition(camera->transform(), 0.5f, 0.5f, 40.f, 90.f, true);
    }
    if (OnModuleDropping) OnModuleDropping.Invoke();
    if (rig) {
        // The body must be dynamic before the impulses, since a static or kinematic body ignores
        // forces.
        rig->SetBodyType(engine::BodyType::Dynamic);
        // SpaceRocket lays the rocket on its side with its nose toward +x, so this push sends the
        // part backwards.
        rig->AddForce({-5.f, 0.f}, engine::ForceMode2D::Impulse);
        rig->AddTorque(engine::Random::Range(2.f, 8.f), engine::ForceMode2D::Impulse);
    }
    if (!nextStage) {
        engine::Log::Warning("RocketStage " + std::to_string(id) +
                             ": the stage chain has no end marker; the game ends at this stage");
        if (spaceRocket) spaceRocket->FinishGame();
    } else {
        // The flame moves even when the next link is the end marker, to the marker's own flamePosl
        // if it has one.
        nextStage->SetFlamePos();
        if (nextStage->id == kEndMarker) {
            if (spaceRocket) spaceRocket->FinishGame();
        } else {
            StartRoutine(IeNextStage(), "IeNextStage");
        }
    }
    stagePlaying = false;
}

engine::Routine RocketStage::IeNextStage() {
    const Zorv::Audio::PlayingSound line =
        Zorv::AudioController::PlaySound(RandomPraise(), Zorv::StreamGroup::VOICE, 1.f, false);
    // The wait is the time left on the praise line; both references are tested after it because
    // the objects may be gone by then.
    co_yield engine::WaitForSeconds{line.TimeLeft()};
    if (nextStage) nextStage->StartEngine();
    if (spaceRocket && spaceRocket->lounchButton) spaceRocket->lounchButton->StartGame();
}

void RocketStage::DestoyShip() {
    isDestroyed = true;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>(); renderer && crashSprite) {
        renderer->SetSprite(crashSprite);
    }
    if (rig) {
        rig->SetBodyType(engine::BodyType::Dynamic);
        rig->AddTorque(engine::Random::Range(5.f, 10.f), engine::ForceMode2D::Impulse);
        // Each component ends up between -2 and 2: a draw of (0.5, -1) becomes an impulse of (1,
        // -2).
        rig->AddForce(engine::Vector2(engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f)) * 2.f,
                      engine::ForceMode2D::Impulse);
    }
    if (spaceRocket) {
        if (engine::GameObject* flame = spaceRocket->Flame()) flame->SetActive(false);
    }
}

}  // namespace Minigame6
