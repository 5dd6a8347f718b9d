#pragma once
// ScriptedPicker: a picker for tests and tools that has no physics behind it. Each entry is an
// object covering a screen rectangle at a distance from the camera, as a 2D or a 3D collider would;
// picks follow the same rule as the physics picker (nearest 2D entry, else nearest 3D entry).
//
//   engine::ScriptedPicker picker;                       // installs itself
//   picker.Add2D(crate, engine::Rect(100, 100, 50, 50)); // crate covers those pixels
//   harness.Tap({120, 120});                             // crate gets OnPressed ... OnClicked
//
// Units: screen rectangles in pixels from the lower left; distances in world units. The picked
// world point is the object's position. Destroying the picker removes it if it is still installed.
#include <memory>
#include <vector>

#include "engine/input/pointer_picking.hpp"
#include "engine/math/rect.hpp"

namespace engine {

class ScriptedPicker {
public:
    ScriptedPicker();
    ~ScriptedPicker();
    ScriptedPicker(const ScriptedPicker&) = delete;
    ScriptedPicker& operator=(const ScriptedPicker&) = delete;

    void Add2D(GameObject& object, const Rect& screenArea, float distance = 10.f);
    void Add3D(GameObject& object, const Rect& screenArea, float distance = 10.f);
    void Remove(const GameObject& object);
    void Clear();
    // Makes this the picker again (after someone else replaced it).
    void Install();

    PickResult Pick(Vector2 screenPoint) const;
    // How many times the picker was asked, for tests that check picks are not repeated.
    int pickCount() const { return state_->pickCount; }

private:
    struct Entry {
        Ref<GameObject> object;
        Rect area;
        float distance = 0.f;
        bool is3D = false;
    };
    struct State {
        std::vector<Entry> entries;
        int pickCount = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    int installedSerial_ = -1;

    static PickResult PickIn(State& state, Vector2 screenPoint);
};

}  // namespace engine
