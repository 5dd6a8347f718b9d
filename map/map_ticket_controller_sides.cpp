// The instance half of GameMap::MapTicketController: the tap on the map rocket, the flights between
// the sides, the counter around them, and the record of the level the map launches.
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/prefs.hpp"
#include "map/map_controller.hpp"
#include "map/map_item.hpp"
#include "map/map_rocket.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/map_ticket_inform_panel.hpp"
#include "map/pointer_hits.hpp"
#include "toolkit/extensions.hpp"

namespace GameMap {

namespace {

using FlyHandler = MapRocket::DelFly::Handler;
using LaunchHandler = Varnok::Map::MapController::DelLoadLevel::Handler;

}  // namespace

// Each handler added here is taken off again in OnDeactivate, so switching the component off and
// on does not make one landing or launch count twice. The two lists must stay in step. OnLoadLevel
// belongs to the class, not to a controller instance, so it is subscribed even without a rocket.
void MapTicketController::OnActivate() {
    if (mapRocket) {
        mapRocket->OnRocketReachedGround += FlyHandler(this, &MapTicketController::OnReachedGround);
        mapRocket->OnRocketReachedSpace += FlyHandler(this, &MapTicketController::OnReachedSpace);
    }
    Varnok::Map::MapController::OnLoadLevel += LaunchHandler(this, &MapTicketController::OnLevelLaunched);
}

void MapTicketController::OnDeactivate() {
    if (mapRocket) {
        mapRocket->OnRocketReachedGround -= FlyHandler(this, &MapTicketController::OnReachedGround);
        mapRocket->OnRocketReachedSpace -= FlyHandler(this, &MapTicketController::OnReachedSpace);
    }
    Varnok::Map::MapController::OnLoadLevel -= LaunchHandler(this, &MapTicketController::OnLevelLaunched);
}

void MapTicketController::Tick() {
    if (!engine::Input::GetMouseButtonDown(0) || Extensions::IsPointerOverUIObject()) return;
    // Colliders without a rocket are skipped rather than ending the search, so one lying over the
    // rocket does not swallow the tap.
    for (engine::Collider2D* hit : CollidersUnderPointer()) {
        MapRocket* rocket = hit ? hit->gameObject().GetComponent<MapRocket>() : nullptr;
        if (!rocket) continue;
        // A tap during a flight is dropped, not queued, so the side cannot flip under a moving
        // rocket.
        if (rocket->isRocketInMove) return;
        MoveRocket(currentSide == Side::space ? Side::ground : Side::space);
        return;
    }
}

void MapTicketController::MoveRocket(Side targetSide) {
    // The side names the destination from the moment of take-off, so ChangeSide listeners already
    // read the new value.
    currentSide = targetSide;
    if (mapRocket) {
        if (targetSide == Side::space) {
            mapRocket->FlyUp();
        } else {
            mapRocket->FlyDown();
        }
    } else {
        engine::Log::Error("MapTicketController: no map rocket to fly");
    }
    // The counter goes at take-off, but on the way down it waits for OnReachedGround.
    if (targetSide == Side::space && MapTicketInformPanel::instance) MapTicketInformPanel::instance->ShowHide(false, 1.f);
    ChangeSide.Invoke(targetSide);
}

void MapTicketController::OnReachedGround() {
    if (MapTicketInformPanel::instance) MapTicketInformPanel::instance->ShowHide(true, 1.f);
}

void MapTicketController::OnReachedSpace() {}

// TryGiveTicketForLevel later reads this name to decide on the ticket.
void MapTicketController::OnLevelLaunched(Varnok::Map::MapItem& level) {
    engine::Prefs::SetString(kLastSelectedScenePref, Zorv::ToString(level.curScene));
}

}  // namespace GameMap
