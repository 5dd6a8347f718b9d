/*
 * Flies the map rocket between ground and space in timed routines, with smoke, sound and a camera
 * that rides along. FlyUp and FlyDown share ieMover, so a new flight replaces the running one, and
 * both go through Ignite before they move. Listeners learn of an arrival through
 * OnRocketReachedSpace and OnRocketReachedGround.
 */
#include "map/map_rocket.hpp"

#include "app_services/audio/audio_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "map/ticket_obj_controller.hpp"

// The list is cleared first, so a repeated call does not enter the same effects twice.
void MapRocketSmoke::OnCreate() {
    list_Particles.clear();
    for (engine::ParticleSystem* particles : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        list_Particles.emplace_back(particles);
    }
}

void MapRocketSmoke::Play() { StartRoutine(IePlay(), "IePlay"); }

// Starts the effects together and stops them after kPlaySeconds. Each one is tested in both loops,
// since it can be destroyed during the wait.
engine::Routine MapRocketSmoke::IePlay() {
    for (const auto& particles : list_Particles) {
        if (particles) particles->Play();
    }
    co_yield engine::WaitForSeconds{kPlaySeconds};
    for (const auto& particles : list_Particles) {
        if (particles) particles->Stop();
    }
}

namespace GameMap {

namespace {

// Drops z, so that distances are measured in the map plane.
engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

}  // namespace

// The size read here is the one MoveRocketDown zooms back to.
void MapRocket::OnBegin() {
    if (engine::Camera* camera = engine::Camera::main()) _defaultOrtoSize = camera->orthographicSize();
}

void MapRocket::FlyUp() {
    if (ieMover) StopRoutine(ieMover);
    ieMover = StartRoutine(MoveRocketUp(), "MoveRocketUp");
}

void MapRocket::FlyDown() {
    if (ieMover) StopRoutine(ieMover);
    ieMover = StartRoutine(MoveRocketDown(), "MoveRocketDown");
}

void MapRocket::ShowPlayButton(bool show) {
    if (goButtonPlay) goButtonPlay->SetActive(show);
}

// The smoke routine runs on the smoke component, so stopping ieMover does not cut it short. The
// rumble must start before the shake, which takes its length from the playing sound. Without a
// main camera, sound and smoke still run.
void MapRocket::Ignite() {
    if (mapRocketSmoke) mapRocketSmoke->StartRoutine(mapRocketSmoke->IePlay(), "IePlay");
    Zorv::AudioController::StopSound("startRocketLounch");
    const Zorv::Audio::PlayingSound rumble =
        Zorv::AudioController::PlaySound("rocketIgnition", Zorv::StreamGroup::FX, 1.f, false);
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Tweens::ShakePosition(camera->transform(), static_cast<float>(rumble), 0.25f, 20.f, 90.f, true)
        .SetId(kShakeId);
    // As a child of the rocket the camera follows its flight, so the flight routines tween only
    // the rocket's position and the camera's size.
    camera->transform().SetParent(&transform(), true);
}

engine::Routine MapRocket::MoveRocketUp() {
    isRocketInMove = true;
    ShowPlayButton(false);
    if (TicketObjController::instance) {
        // Waits until the ticket routine has finished, so the rocket does not ignite before the
        // ticket has arrived. Without a ticket controller, a fixed wait takes its place and the
        // flight still happens.
        co_yield TicketObjController::instance->StartRoutine(TicketObjController::instance->IeTicketToRocket());
    } else {
        engine::Log::Error("MapRocket: no TicketObjController in the scene; the ticket does not fly");
        co_yield engine::WaitForSeconds{TicketObjController::kTicketToRocketSeconds};
    }
    Ignite();
    co_yield engine::WaitForSeconds{1.f};
    engine::Camera* camera = engine::Camera::main();
    if (trSpacePos) {
        engine::Tweens::Move(transform(), trSpacePos->position(), 4.f).SetEase(engine::Ease::InOutCubic);
    }
    if (camera) engine::Tweens::OrthoSize(*camera, kSpaceOrthoSize, 3.f).SetEase(engine::Ease::InOutCubic);
    // Matches the 3 s zoom, so arrival is announced as the zoom ends. The play button stays hidden
    // in space; only the flight down shows it again.
    co_yield engine::WaitForSeconds{3.f};
    OnRocketReachedSpace.Invoke();
    isRocketInMove = false;
}

// Counted from ignition, the move runs from 1 s to 5 s and the zoom from 2 s to 5 s, so both end
// as the arrival is announced and the button returns.
engine::Routine MapRocket::MoveRocketDown() {
    ShowPlayButton(false);
    isRocketInMove = true;
    Ignite();
    co_yield engine::WaitForSeconds{1.f};
    if (trGroundPos) {
        engine::Tweens::Move(transform(), trGroundPos->position(), 4.f).SetEase(engine::Ease::InOutCubic);
    }
    co_yield engine::WaitForSeconds{1.f};
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Tweens::OrthoSize(*camera, _defaultOrtoSize, 3.f).SetEase(engine::Ease::InOutCubic);
    }
    // Runs as its own routine, so watching the distance does not hold up the timed steps here.
    StartRoutine(IeSmokeWaiterLanding(), "IeSmokeWaiterLanding");
    co_yield engine::WaitForSeconds{3.f};
    OnRocketReachedGround.Invoke();
    isRocketInMove = false;
    ShowPlayButton(true);
}

// Checks once per frame until the rocket is within kLandingSmokeDistance of the ground position,
// then plays the smoke once and ends. The ground position is tested again after each frame's wait,
// as it can be gone by then.
engine::Routine MapRocket::IeSmokeWaiterLanding() {
    while (true) {
        co_yield nullptr;
        if (!trGroundPos) co_return;
        if (engine::Vector2::Distance(Flat(transform().position()), Flat(trGroundPos->position())) <= kLandingSmokeDistance) {
            if (mapRocketSmoke) mapRocketSmoke->Play();
            co_return;
        }
    }
}

}  // namespace GameMap
