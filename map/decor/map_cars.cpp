/*
 * Drive wakes each frame and calls SendOne while too few cars are tracked; SendOne picks a free
 * road and a template, and the new car's own routine follows the road's points. That routine holds
 * the road's isBusy flag during the trip and ends by raising the static OnCarFinish event. The
 * controller answers by dropping the car from `driving` and destroying it, which makes room for
 * the next one.
 */
#include "map/decor/map_cars.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/animation/animator.hpp"
#include "toolkit/extensions.hpp"

namespace Varnok::Map {

void MapCarWay::OnCreate() {
    points.clear();
    for (engine::Transform* t : transform().Descendants(true)) {
        // Descendants yields the road itself too, so it is skipped in case its own name contains
        // "Point".
        if (t != &transform() && t->gameObject().name.find("Point") != std::string::npos) points.emplace_back(t);
    }
    // Sorting by number puts "Point (2)" before "Point (10)", which sorting by text would not.
    // Points with equal numbers keep their hierarchy order.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return Extensions::GetNumberFromName(a->gameObject().name) < Extensions::GetNumberFromName(b->gameObject().name);
    });
}

// An animator assigned beforehand is kept. If none is found the car still drives, since SetMove
// and SetSide check for null.
void MapCar::OnCreate() {
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

// The routine reads speed every frame, so a tap counts at once. From 2 it takes six taps to reach
// 5, and further taps change nothing.
void MapCar::OnClicked() { speed = std::min(speed + kTapBoost, kMaxSpeed); }

void MapCar::SetMove(bool move) {
    isBusy = move;
    if (animator) animator->SetBool("move", move);
}

void MapCar::SetSide(Side newSide) {
    side = newSide;
    if (animator) animator->SetInteger("side", static_cast<int>(newSide));
}

// From (5.6, -1.9) toward (6.1, -3.3) x grows and y falls, which gives right_down.
void MapCar::DefineDir(engine::Vector3 point) {
    const engine::Vector3 p = transform().position();
    const bool right = point.x > p.x, left = point.x < p.x, above = point.y > p.y, below = point.y < p.y;
    if (right && above) SetSide(Side::right_up);
    else if (left && above) SetSide(Side::left_up);
    else if (left && below) SetSide(Side::left_down);
    else if (right && below) SetSide(Side::right_down);
}

void MapCar::SetWalkQueue(MapCarWay& road) { StartRoutine(IeWalkQueue(&road), "IeWalkQueue"); }

engine::Routine MapCar::IeWalkQueue(engine::Ref<MapCarWay> road) {
    if (!road) co_return;
    road->isBusy = true;
    SetMove(true);
    // A copy, so the trip keeps its points even if the road's list changes or the road is
    // destroyed between frames.
    const std::vector<engine::Ref<engine::Transform>> points = road->points;
    // The car jumps to the first point, so the loop's first pass arrives at once without waiting a
    // frame.
    if (!points.empty() && points.front()) {
        const engine::Vector3 first = points.front()->position();
        transform().SetPosition({first.x, first.y, 0.f});
    }
    for (const engine::Ref<engine::Transform>& point : points) {
        if (!point) continue;
        const engine::Vector3 goal{point->position().x, point->position().y, 0.f};
        DefineDir(goal);
        while (true) {
            const engine::Vector3 p = transform().position();
            // MoveTowards stops at the goal instead of passing it, which is what lets the exact
            // comparison below end the leg. At speed 2 and a 0.02 s frame the step is 0.04 units.
            const engine::Vector3 next = engine::Vector3::MoveTowards({p.x, p.y, 0.f}, goal, speed * engine::Time::deltaTime());
            transform().SetPosition(next);
            if (next == goal) break;
            co_yield nullptr;
        }
    }
    SetMove(false);
    if (road) road->isBusy = false;
    // Raised last, because the controller's handler destroys this car's object.
    OnCarFinish.Invoke(*this);
}

namespace {
using CarHandler = engine::Event<MapCar&>::Handler;
}

// The event is static and outlives the controller, so each subscription here needs its matching
// removal in OnDeactivate.
void MapCarController::OnActivate() { MapCar::OnCarFinish += CarHandler(this, &MapCarController::OnCarFinish); }

void MapCarController::OnDeactivate() { MapCar::OnCarFinish -= CarHandler(this, &MapCarController::OnCarFinish); }

void MapCarController::OnBegin() {
    roads.clear();
    for (MapCarWay* road : engine::FindObjectsOfType<MapCarWay>()) roads.emplace_back(road);
    StartRoutine(Drive(), "Drive");
}

void MapCarController::OnCarFinish(MapCar& car) {
    std::erase_if(driving, [&car](const engine::Ref<MapCar>& c) { return !c || c.get() == &car; });
    engine::Destroy(car.gameObject());
}

void MapCarController::SendOne() {
    const std::vector<engine::GameObject*> templates = engine::Templates::LoadAll(kTemplates);
    if (templates.empty() || roads.empty()) {
        if (!loggedEmpty_) {
            engine::Log::Error(gameObject().name + ": no cars to send (" + std::to_string(templates.size()) +
                               " templates under " + kTemplates + ", " + std::to_string(roads.size()) + " roads)");
            loggedEmpty_ = true;
        }
        return;
    }
    std::vector<engine::Ref<MapCarWay>> free;
    for (const auto& road : roads) {
        if (road && !road->isBusy && !road->points.empty()) free.push_back(road);
    }
    // All roads being taken is normal, so nothing is logged and Drive tries again next frame.
    if (free.empty()) return;
    MapCarWay& road = **Extensions::RandomOne(free);
    engine::GameObject* source = *Extensions::RandomOne(templates);
    engine::GameObject& copy = engine::Instantiate(*source, &transform());
    copy.SetActive(true);
    auto* car = copy.GetComponent<MapCar>();
    if (!car) {
        engine::Log::Error(source->name + " is no car");
        engine::Destroy(copy);
        return;
    }
    car->SetWalkQueue(road);
    driving.emplace_back(car);
}

engine::Routine MapCarController::Drive() {
    while (true) {
        std::erase_if(driving, [](const engine::Ref<MapCar>& c) { return !c; });
        if (static_cast<int>(driving.size()) < maxCarsCount) SendOne();
        co_yield nullptr;
    }
}

}  // namespace Varnok::Map
