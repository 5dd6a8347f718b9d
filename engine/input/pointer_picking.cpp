/*
 * Passes a screen point to one process-wide callback and filters the answer, so callers get a
 * usable object or an empty result. Each registration, removal included, raises a serial number by
 * which an installer recognises its own. Choosing among hit lists is a separate helper that does
 * not involve the callback.
 */
#include "engine/input/pointer_picking.hpp"

#include <cmath>
#include <exception>

#include "engine/core/log.hpp"

namespace engine {
namespace {

PointerPicking::Picker& CurrentPicker() {
    static PointerPicking::Picker picker;
    return picker;
}

int& Serial() {
    static int serial = 0;
    return serial;
}

bool Pickable(const GameObject* object) {
    return object && object->IsAlive() && object->activeInHierarchy() && !object->isMarkedForDestroy();
}

const PickHit* Nearest(const std::vector<PickHit>& hits) {
    const PickHit* best = nullptr;
    for (const PickHit& hit : hits) {
        // NaN compares false with everything, so a NaN distance taken first would never be
        // replaced.
        if (!Pickable(hit.object) || !std::isfinite(hit.distance)) continue;
        if (!best || hit.distance < best->distance) best = &hit;
    }
    return best;
}

}  // namespace

void PointerPicking::SetPicker(Picker picker) {
    CurrentPicker() = std::move(picker);
    ++Serial();
}

int PointerPicking::pickerSerial() { return Serial(); }

bool PointerPicking::hasPicker() { return static_cast<bool>(CurrentPicker()); }

PickResult PointerPicking::Pick(Vector2 screenPoint) {
    const Picker& picker = CurrentPicker();
    if (!picker) return {};
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) {
        Log::Error("PointerPicking.Pick: the screen point is not a finite number");
        return {};
    }
    PickResult result;
    try {
        result = picker(screenPoint);
    } catch (const std::exception& e) {
        Log::Exception(e, "PointerPicking.Pick: ");
        return {};
    }
    // Checked after the call, because a picker may return an object that is inactive or being
    // destroyed.
    if (!Pickable(result.object.get())) return {};
    return result;
}

// 3D hits count only when no 2D hit is usable: a 2D hit at 50 beats a 3D hit at 2.
PickResult PointerPicking::Choose(const std::vector<PickHit>& hits2D, const std::vector<PickHit>& hits3D) {
    const PickHit* hit = Nearest(hits2D);
    bool is3D = false;
    if (!hit) {
        hit = Nearest(hits3D);
        is3D = true;
    }
    if (!hit) return {};
    PickResult result;
    result.object = hit->object;
    result.point = hit->point;
    result.distance = hit->distance;
    result.is3D = is3D;
    return result;
}

}  // namespace engine
