/*
 * Flies copies of the ticket template as coroutines. Both routes get a copy from NewTicket, pass
 * flat start and end points to IeMove, and wait for it before scheduling the copy's destruction.
 * IeMove returns while its move and shrink tweens still run, so the copy has to outlive the
 * routine for the shrink's callback to release the sparkle.
 */
#include "map/ticket_obj_controller.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "map/map_rocket.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/map_ticket_inform_panel.hpp"

namespace GameMap {

namespace {

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

}  // namespace

engine::Routine MapTicketObj::IeMove(engine::Vector2 from, engine::Vector2 to, engine::Vector2 startLocalScale) {
    engine::Transform& t = transform();
    t.SetLocalScale({startLocalScale.x, startLocalScale.y, 1.f});
    t.SetPosition({from.x, from.y, 0.f});
    t.SetLocalScale({0.f, 0.f, 1.f});
    engine::Tweens::Scale(t, 1.f, 1.f).SetEase(engine::Ease::OutElastic);
    engine::Tweens::Rotate(t, {0.f, 0.f, 0.f}, 1.f);
    // The move starts while the one-second growth is still under way. It runs from 0.25 s to 2.25
    // s, and the shrink from 1.5 s to 2.5 s, so the ticket arrives already shrinking.
    co_yield engine::WaitForSeconds{0.25f};
    engine::Tweens::Move(t, {to.x, to.y, 0.f}, 2.f).SetEase(engine::Ease::OutQuint);
    co_yield engine::WaitForSeconds{1.25f};
    const engine::Ref<engine::ParticleSystem> sparkle = effect;
    const engine::Ref<engine::Transform> self = &t;
    engine::Tweens::Scale(t, 0.f, 1.f).SetEase(engine::Ease::InBack).OnComplete([sparkle, self] {
        if (!sparkle) return;
        engine::Transform& fx = sparkle->transform();
        const engine::Vector3 at = fx.position();
        // By now the ticket is at scale zero and will be destroyed later. The sparkle is detached
        // to escape both, with its world position read beforehand and its scale put back to one.
        fx.SetParent(nullptr, true);
        fx.SetPosition(at);
        fx.SetLocalScale({1.f, 1.f, 1.f});
        sparkle->gameObject().SetActive(true);
        sparkle->Play();
        engine::Destroy(sparkle->gameObject(), 3.f);
    });
}

void TicketObjController::OnCreate() { instance = this; }

MapTicketObj* TicketObjController::NewTicket() {
    if (!srcTicketObj) {
        engine::Log::Error("TicketObjController: no ticket template");
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(srcTicketObj->gameObject());
    copy.SetActive(true);
    return copy.GetComponent<MapTicketObj>();
}

engine::Routine TicketObjController::IeTicketToRocket() {
    MapTicketObj* ticket = NewTicket();
    MapRocket* rocket = engine::FindObjectOfType<MapRocket>();
    if (!ticket || !rocket || !ticketPanelPos) {
        if (!rocket) engine::Log::Error("TicketObjController: no rocket for the ticket to fly to");
        // With nothing to fly, the routine still lasts 1.5 s, so a caller that yields on it keeps
        // its timing.
        co_yield engine::WaitForSeconds{kTicketToRocketSeconds};
        co_return;
    }
    // The copy may be destroyed while the flight is awaited, so it is checked through a Ref
    // afterwards.
    const engine::Ref<MapTicketObj> held = ticket;
    co_yield ticket->StartRoutine(
        ticket->IeMove(Flat(ticketPanelPos->position()), Flat(rocket->transform().position()), {0.f, 0.f}));
    if (held) engine::Destroy(held->gameObject(), kDestroyAfter);
}

void TicketObjController::DoTicketToPanel(engine::Transform& from) {
    StartRoutine(IeTicketToPanel(&from), "IeTicketToPanel");
}

engine::Routine TicketObjController::IeTicketToPanel(engine::Ref<engine::Transform> from) {
    MapTicketObj* ticket = NewTicket();
    if (!ticket || !from || !ticketPanelPos) co_return;
    const engine::Ref<MapTicketObj> held = ticket;
    const engine::Vector3 start = from->position();
    co_yield ticket->StartRoutine(ticket->IeMove(Flat(start), Flat(ticketPanelPos->position()), {1.f, 1.f}));
    // The flight routine ends at 1.5 s and the sparkle plays at about 2.5 s, so the count changes
    // at about 2.75 s, just after it.
    co_yield engine::WaitForSeconds{1.25f};
    if (MapTicketInformPanel::instance) {
        MapTicketInformPanel::instance->SetText(std::to_string(MapTicketController::GetTicketsCount()));
    }
    if (held) engine::Destroy(held->gameObject(), kDestroyAfter);
}

}  // namespace GameMap
