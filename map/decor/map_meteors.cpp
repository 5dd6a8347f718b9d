/*
 * Sends meteors across the sky and clears them away. The routine of MapMeteorController copies a
 * template, and SetInit gives the copy its start, target and speed; from then on the meteor flies
 * itself in Tick. Arrival, a tap and contact with another meteor all lead to EndWay, whose static
 * event hands the meteor to the controller, which takes it off `flying` and destroys it. The
 * controller hears that event only while it is active.
 */
#include "map/decor/map_meteors.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/routine/waits.hpp"
#include "toolkit/extensions.hpp"

namespace Varnok::Map {

// Gives the origin when an end is missing, which only valid() tells from a real point. With ends
// (-10, 6) and (10, 6), a horizontal pair yields some x from -10 to 10 at y 6.
engine::Vector3 PosPairs::GetPoint() const {
    if (!valid()) return {};
    const engine::Vector3 l = left->position();
    const engine::Vector3 r = right->position();
    if (horizontal) return {engine::Random::Range(l.x, r.x), r.y, 0.f};
    return {l.x, engine::Random::Range(l.y, r.y), 0.f};
}

void MapMeteorObj::OnCreate() {
    MapBaseRotatable::OnCreate();
    if (smoke) return;
    for (engine::Transform* t : transform().Descendants(true)) {
        if (t->gameObject().name != "Smoke") continue;
        smoke = t->gameObject().GetComponent<engine::ParticleSystem>();
        break;
    }
}

void MapMeteorObj::SetInit(engine::Vector3 start, engine::Vector3 end) {
    transform().SetPosition({start.x, start.y, 0.f});
    target = {end.x, end.y, 0.f};
    // The integer range leaves out its upper bound, so the speed is 2, 3, 4 or 5 units per second.
    speedMove = static_cast<float>(engine::Random::Range(2, 6));
    isMove = true;
}

void MapMeteorObj::Tick() {
    MapBaseRotatable::Tick();
    if (!isMove || wayEnded_) return;
    const engine::Vector3 p = transform().position();
    const engine::Vector3 next = engine::Vector3::MoveTowards({p.x, p.y, 0.f}, target, speedMove * engine::Time::deltaTime());
    transform().SetPosition(next);
    // MoveTowards stops on the target instead of passing it, so exact equality is reached. At
    // speed 5 and a frame of 0.02 s a step is 0.1 units, and the last one is cut short.
    if (next == target) {
        isMove = false;
        ReleaseSmoke();
        EndWay();
    }
}

void MapMeteorObj::OnClicked() { Explode(); }

void MapMeteorObj::OnOverlapBegin(engine::Collider2D& other) {
    if (other.gameObject().GetComponent<MapMeteorObj>()) Explode();
}

void MapMeteorObj::Explode() {
    if (wayEnded_) return;
    ReleaseSmoke();
    if (engine::GameObject* effect = engine::Templates::Load(kExplosionPath)) {
        engine::GameObject& burst = engine::Instantiate(*effect, transform().position(), engine::Quaternion::identity());
        burst.SetActive(true);
        engine::Destroy(burst, kEffectLife);
    } else {
        engine::Log::Error(std::string("No explosion effect under ") + kExplosionPath);
    }
    isMove = false;
    EndWay();
}

void MapMeteorObj::ReleaseSmoke() {
    if (!smoke) return;
    // Moved out from under the meteor first, because EndWay gets the meteor destroyed and its
    // children would go with it.
    smoke->transform().SetParent(nullptr, true);
    smoke->Stop();
    engine::Destroy(smoke->gameObject(), kEffectLife);
    smoke = nullptr;
}

void MapMeteorObj::EndWay() {
    // Set before the event, so a handler that leads back to Explode finds the way already ended.
    // The flag is not cleared again: a meteor makes one trip.
    wayEnded_ = true;
    OnWayEnded.Invoke(*this);
}

namespace {
using WayHandler = engine::Event<MapMeteorObj&>::Handler;
}

void MapMeteorController::OnActivate() { MapMeteorObj::OnWayEnded += WayHandler(this, &MapMeteorController::OnWayEnded); }

void MapMeteorController::OnDeactivate() { MapMeteorObj::OnWayEnded -= WayHandler(this, &MapMeteorController::OnWayEnded); }

void MapMeteorController::OnBegin() { StartRoutine(Bursts(), "Bursts"); }

void MapMeteorController::OnWayEnded(MapMeteorObj& meteor) {
    std::erase_if(flying, [&meteor](const engine::Ref<MapMeteorObj>& m) { return !m || m.get() == &meteor; });
    engine::Destroy(meteor.gameObject());
}

MapMeteorObj* MapMeteorController::SpawnOne() {
    const std::vector<engine::GameObject*> templates = engine::Templates::LoadAll(kTemplates);
    // One incomplete pair stops all spawning, since the shuffle below can bring any pair to the
    // front.
    const bool pairsOk = list_PosPairs.size() >= 2 &&
                         std::all_of(list_PosPairs.begin(), list_PosPairs.end(), [](const PosPairs& p) { return p.valid(); });
    if (templates.empty() || !pairsOk) {
        if (!loggedEmpty_) {
            engine::Log::Error(gameObject().name + ": no meteors to send (" + std::to_string(templates.size()) +
                               " templates under " + kTemplates + ", " + std::to_string(list_PosPairs.size()) +
                               " position pairs)");
            loggedEmpty_ = true;
        }
        return nullptr;
    }
    engine::GameObject* source = *Extensions::RandomOne(templates);
    engine::GameObject& copy = engine::Instantiate(*source, &transform());
    copy.SetActive(true);
    auto* meteor = copy.GetComponent<MapMeteorObj>();
    if (!meteor) {
        engine::Log::Error(source->name + " is no meteor");
        engine::Destroy(copy);
        return nullptr;
    }
    // The new order is kept in the list, which MapUfoSpace draws from too. Entries 0 and 1 are
    // different pairs, so start and end come from separate entries.
    list_PosPairs = Extensions::Shuffle(list_PosPairs);
    meteor->SetInit(list_PosPairs[0].GetPoint(), list_PosPairs[1].GetPoint());
    flying.emplace_back(meteor);
    return meteor;
}

engine::Routine MapMeteorController::Bursts() {
    while (true) {
        const int burst = engine::Random::Range(1, maxCount);
        for (int i = 0; i < burst; ++i) {
            // References to meteors already gone are dropped before counting, so they hold no
            // place. With `maxCount` 3 and three in flight, this turn of the burst is skipped, not
            // saved up.
            std::erase_if(flying, [](const engine::Ref<MapMeteorObj>& m) { return !m; });
            if (static_cast<int>(flying.size()) < maxCount) SpawnOne();
            co_yield nullptr;
        }
        co_yield engine::WaitForSeconds{static_cast<float>(engine::Random::Range(1, 4))};
    }
}

}  // namespace Varnok::Map
