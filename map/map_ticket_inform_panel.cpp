/*
 * Shows the ticket count as text and keeps it current. The first value is read from the store on
 * creation; later ones arrive through the ticket event, which is listened to while the component
 * is active. Both go through ShowCount, so the main text and its outline copies change together.
 */
#include "map/map_ticket_inform_panel.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text/text_mesh.hpp"
#include "map/map_ticket_controller.hpp"
#include "toolkit/motion/transform_extensions.hpp"

namespace GameMap {

namespace {

using CountHandler = MapTicketController::DelTicketChanged::Handler;

}  // namespace

void MapTicketInformPanel::OnCreate() {
    instance = this;
    ShowCount(MapTicketController::GetTicketsCount());
}

void MapTicketInformPanel::OnBegin() {
    // Without a main camera the counter stays where it was placed.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The corner at the camera's own depth; the counter keeps its depth, so the camera still draws it.
    const engine::Vector3 corner = camera->ScreenToWorldPoint(
        {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()), 0.f});
    const float depth = transform().position().z;
    // A corner at (5, 8) with the default offset puts the centre at (4, 7.3).
    transform().SetPosition({corner.x - cornerOffset.x, corner.y - cornerOffset.y, depth});
}

void MapTicketInformPanel::OnActivate() {
    MapTicketController::OnTicketCountChanged += CountHandler(this, &MapTicketInformPanel::ShowCount);
}

void MapTicketInformPanel::OnDeactivate() {
    MapTicketController::OnTicketCountChanged -= CountHandler(this, &MapTicketInformPanel::ShowCount);
}

void MapTicketInformPanel::ShowCount(int count) { SetText(std::to_string(count)); }

void MapTicketInformPanel::SetText(const std::string& text) {
    if (textTicketCounter) textTicketCounter->text = text;
    for (const auto& copy : outline) {
        if (copy) copy->text = text;
    }
}

void MapTicketInformPanel::ShowHide(bool enable, float speed) {
    // The text switches at once, while the picture is handed to LerpColor with a target of 1 to
    // show or 0 to hide.
    if (textTicketCounter) textTicketCounter->gameObject().SetActive(enable);
    if (goObj) TransformExtensions::LerpColor(goObj->transform(), enable ? 1.f : 0.f, speed);
}

}  // namespace GameMap
