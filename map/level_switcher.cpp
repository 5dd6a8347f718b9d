/*
 * Runs a countdown that hands the marked level to the map controller when it ends. A new next
 * level and a change of side both lead to StartNewLevelWithDelay, which first drops the running
 * count and then starts a fresh one if that level belongs to the current side.
 */
#include "map/level_switcher.hpp"

#include "engine/routine/waits.hpp"
#include "map/map_controller.hpp"
#include "map/map_item.hpp"
#include "map/map_ticket_controller.hpp"

namespace GameMap {

namespace {

using SideHandler = MapTicketController::SideDelegate::Handler;

}  // namespace

void LevelSwitcher::OnActivate() {
    if (ticketController) ticketController->ChangeSide += SideHandler(this, &LevelSwitcher::ChangeSide);
}

void LevelSwitcher::OnDeactivate() {
    if (ticketController) ticketController->ChangeSide -= SideHandler(this, &LevelSwitcher::ChangeSide);
}

void LevelSwitcher::SetNewNext(Varnok::Map::MapItem* item) {
    nextLevelButton = item;
    StartNewLevelWithDelay();
}

void LevelSwitcher::ChangeSide(Side newSide) {
    side = newSide;
    StartNewLevelWithDelay();
}

void LevelSwitcher::StartNewLevelWithDelay() {
    StopTimer();
    if (CheckIfCanStart()) timer = StartRoutine(TimerCr(), "TimerCr");
}

bool LevelSwitcher::CheckIfCanStart() const { return nextLevelButton && nextLevelButton->levelSpace == side; }

void LevelSwitcher::StopTimer() {
    if (timer) StopRoutine(timer);
    timer = {};
}

bool LevelSwitcher::isCounting() const { return timer.IsRunning(); }

engine::Routine LevelSwitcher::TimerCr() {
    co_yield engine::WaitForSeconds{timeToStart};
    // The handle is cleared before the launch, because the launch calls StopTimer: with the handle
    // still set, the routine would be stopped from inside its own call.
    timer = {};
    if (mapController && nextLevelButton) mapController->StartLoadLevel(*nextLevelButton);
}

}  // namespace GameMap
