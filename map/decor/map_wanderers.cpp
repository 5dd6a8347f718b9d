/*
 * Moves two decorations over the map. MapUfoSpace flies from point to point in Tick, drawing its
 * targets from the pair list of MapMeteorController, which it reorders in place. RocketArea waits
 * for the map controller's event and then leaves its drive to a tween, with the car, if there is
 * one, set moving for that time.
 */
#include "map/decor/map_wanderers.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "map/decor/map_cars.hpp"
#include "map/decor/map_meteors.hpp"
#include "map/map_controller.hpp"
#include "toolkit/extensions.hpp"

namespace Varnok::Map {

bool MapUfoSpace::Pairs() {
    if (!meteors) meteors = engine::FindObjectOfType<MapMeteorController>();
    if (meteors && meteors->list_PosPairs.size() >= 2) return true;
    // Logs only while `isMove` is set and then clears it, so Tick does not come back here every
    // frame. The saucer flies again only once `isMove` is set anew.
    if (isMove) engine::Log::Error(gameObject().name + ": no position pairs to wander between");
    isMove = false;
    return false;
}

void MapUfoSpace::SetReplace(engine::Vector3 newTarget) {
    target = {newTarget.x, newTarget.y, 0.f};
    speedMove = static_cast<float>(engine::Random::Range(4, 6));
}

void MapUfoSpace::OnBegin() {
    if (!Pairs()) return;
    meteors->list_PosPairs = Extensions::Shuffle(meteors->list_PosPairs);
    const engine::Vector3 start = meteors->list_PosPairs[0].GetPoint();
    transform().SetPosition({start.x, start.y, 0.f});
    SetReplace(meteors->list_PosPairs[1].GetPoint());
}

void MapUfoSpace::Tick() {
    if (!isMove) return;
    const engine::Vector3 p = transform().position();
    const engine::Vector3 next = engine::Vector3::MoveTowards({p.x, p.y, 0.f}, target, speedMove * engine::Time::deltaTime());
    transform().SetPosition(next);
    const engine::Vector3 d = target - next;
    // Compares squares, so the limit here is 0.1 x 0.1 = 0.01 and no root is needed.
    if (d.x * d.x + d.y * d.y > kReach * kReach) return;
    if (!Pairs()) return;
    // The pair just reached may come first again, so a trip can run along a single edge.
    meteors->list_PosPairs = Extensions::Shuffle(meteors->list_PosPairs);
    SetReplace(meteors->list_PosPairs[0].GetPoint());
}

namespace {
using InitHandler = MapController::MapInitCompleted::Handler;
}

void RocketArea::OnCreate() {
    if (!mapCar) mapCar = gameObject().GetComponentInChildren<MapCar>(true);
}

// Subscribed only while active: an event raised while this is inactive starts no drive later.
void RocketArea::OnActivate() { MapController::OnMapInitCompleted += InitHandler(this, &RocketArea::OnMapInitCompleted); }

void RocketArea::OnDeactivate() { MapController::OnMapInitCompleted -= InitHandler(this, &RocketArea::OnMapInitCompleted); }

void RocketArea::OnMapInitCompleted() {
    if (!mapController) mapController = MapController::instance;
    if (!mapController || !mapController->IsGroundLevelsComplete() || !targetPos) return;
    if (mapCar) {
        mapCar->SetMove(true);
        mapCar->SetSide(MapCar::Side::left_up);
    }
    // The drive lasts seconds and the car may be gone by its end, so the callback holds its own
    // reference and tests it.
    engine::Ref<MapCar> car = mapCar;
    engine::Tweens::Move(transform(), targetPos->position(), kDriveTime)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete([car] {
            if (car) car->SetMove(false);
        });
}

}  // namespace Varnok::Map
