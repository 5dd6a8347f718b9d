#pragma once
// The flying ticket of the map. GameMap::TicketObjController copies its ticket template
// (`srcTicketObj`, kept inactive in the scene) and flies it from the counter into the rocket when the
// rocket flies up, or from a scene object to the counter (DoTicketToPanel, bound in the scene), after
// which the counter shows the stored count again. GameMap::MapTicketObj is one ticket's flight: it
// grows in with a bounce, glides to its target, shrinks away and leaves its sparkle `effect` there.
//
//   co_yield TicketObjController::instance->StartRoutine(TicketObjController::instance->IeTicketToRocket());
//
// Every copy is destroyed 5 s after its flight routine ends (1.5 s after it began); the sparkle 3 s
// after it plays. Positions are 2D at depth 0. Seconds of scaled time. State: `instance` (static).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace GameMap {

class MapTicketObj : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> effect;

    static constexpr float kFlightSeconds = 1.5f;  // the routine's length; the move and shrink run on

    engine::Routine IeMove(engine::Vector2 from, engine::Vector2 to, engine::Vector2 startLocalScale);
};

class TicketObjController : public engine::Component {
public:
    static inline engine::Ref<TicketObjController> instance;
    engine::Ref<MapTicketObj> srcTicketObj;
    engine::Ref<engine::Transform> ticketPanelPos;

    static constexpr float kTicketToRocketSeconds = MapTicketObj::kFlightSeconds;
    static constexpr float kDestroyAfter = 5.f;

    engine::Routine IeTicketToRocket();
    void DoTicketToPanel(engine::Transform& from);
    engine::Routine IeTicketToPanel(engine::Ref<engine::Transform> from);

    void OnCreate() override;

private:
    // A live copy of the template at the scene root; null (logged) without a template.
    MapTicketObj* NewTicket();
};

}  // namespace GameMap
