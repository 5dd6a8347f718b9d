#pragma once
// PointerPicking: which object lies under a screen point. The collider pointer hooks and the gesture
// layer ask it once per press; the physics module registers the real picker (2D colliders first,
// then a 3D ray from the main camera), and tests may register a ScriptedPicker instead.
//
//   engine::PointerPicking::SetPicker([](engine::Vector2 screen) { return MyPick(screen); });
//   engine::PickResult hit = engine::PointerPicking::Pick({640, 360});
//   if (hit) Use(*hit.object, hit.point);
//
// The rule every picker follows: the 2D hit nearest the camera wins; only when there is none does
// the first (nearest) 3D ray hit count. Choose() applies it to lists of hits.
// Units: screen points in pixels from the lower left; world points and distances in world units.
//
// State: one process-wide picker (pointer_picking.cpp). Without one, nothing is ever picked.
#include <functional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

struct PickResult {
    Ref<GameObject> object;  // empty: nothing under the point
    Vector3 point;           // world point of the hit
    float distance = 0.f;    // from the camera along its view
    bool is3D = false;

    explicit operator bool() const { return static_cast<bool>(object); }
};

// One collider hit that a picker found; `object` must be live while Choose runs.
struct PickHit {
    GameObject* object = nullptr;
    Vector3 point;
    float distance = 0.f;
};

class PointerPicking {
public:
    using Picker = std::function<PickResult(Vector2 screenPoint)>;

    // An empty function removes the picker.
    static void SetPicker(Picker picker);
    static bool hasPicker();
    // Grows with every SetPicker, so an installer can tell whether its picker is still in place.
    static int pickerSerial();
    // A failing picker, a NaN point, or a hit on an object that is inactive or marked for destroy
    // picks nothing (failures are logged).
    static PickResult Pick(Vector2 screenPoint);
    // The nearest live 2D hit, else the nearest live 3D hit; ties keep the earlier entry.
    static PickResult Choose(const std::vector<PickHit>& hits2D, const std::vector<PickHit>& hits3D);
};

}  // namespace engine
