/*
 * Registers a callback that tests a point against stored screen rectangles and leaves the choice
 * among the matching entries to PointerPicking.
 */
#include "engine/input/scripted_picker.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace engine {
ScriptedPicker::ScriptedPicker() { Install(); }

ScriptedPicker::~ScriptedPicker() {
    // If another picker was registered since, the serials differ and that picker stays in place.
    if (PointerPicking::pickerSerial() == installedSerial_) PointerPicking::SetPicker(nullptr);
}

void ScriptedPicker::Install() {
    // The callback holds the entries weakly, so it does not keep them alive and picks nothing once
    // this object is gone.
    std::weak_ptr<State> weak = state_;
    PointerPicking::SetPicker([weak](Vector2 screen) -> PickResult {
        std::shared_ptr<State> state = weak.lock();
        return state ? PickIn(*state, screen) : PickResult{};
    });
    installedSerial_ = PointerPicking::pickerSerial();
}

void ScriptedPicker::Add2D(GameObject& object, const Rect& screenArea, float distance) {
    state_->entries.push_back({Ref<GameObject>(object), screenArea, distance, false});
}

void ScriptedPicker::Add3D(GameObject& object, const Rect& screenArea, float distance) {
    state_->entries.push_back({Ref<GameObject>(object), screenArea, distance, true});
}

// Drops every entry of the object, 2D and 3D alike.
void ScriptedPicker::Remove(const GameObject& object) {
    std::erase_if(state_->entries, [&](const Entry& e) { return e.object.get() == &object; });
}

void ScriptedPicker::Clear() { state_->entries.clear(); }

PickResult ScriptedPicker::Pick(Vector2 screenPoint) const { return PickIn(*state_, screenPoint); }

PickResult ScriptedPicker::PickIn(State& state, Vector2 screenPoint) {
    // Counts each request, direct Pick calls and misses included.
    ++state.pickCount;
    std::vector<PickHit> hits2D, hits3D;
    for (const Entry& e : state.entries) {
        GameObject* object = e.object.get();
        if (!object || !e.area.Contains(screenPoint)) continue;
        PickHit hit{object, object->transform().position(), e.distance};
        (e.is3D ? hits3D : hits2D).push_back(hit);
    }
    return PointerPicking::Choose(hits2D, hits3D);
}

}  // namespace engine
