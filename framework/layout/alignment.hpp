#pragma once
// Zorv::Alignment: pins its object to an edge or the centre of the camera's view, once.
//
//   auto& pin = go.AddComponent<Zorv::Alignment>();   // on an inactive object (a scene builder's),
//   pin.hAlign = Zorv::Alignment::hAlignment::right;   // or with awakeApply false, so that the
//   pin.xOffset = -1.f;                                // rules set after AddComponent count
//
// With awakeApply it applies in OnCreate; otherwise before its first frame (OnBegin). After that it
// is inert: call SetAlignment() again after the camera changes. The object's world z never changes.
// Units: world units for offsets, except centerRelative, whose offset is a fraction of the view's
// half width (x) or half height (y): 0 the centre, 1 the edge, -1 the opposite edge.
#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Camera;
}

namespace Zorv {

class Alignment : public engine::Component {
public:
    enum class hAlignment { none = 0, left = 1, center = 2, right = 3, centerRelative = 4 };
    enum class vAlignment { none = 0, top = 1, center = 2, bottom = 3, centerRelative = 4 };

    bool awakeApply = true;
    // Obsolete: treats both rules as centerRelative.
    bool relative = false;
    vAlignment vAlign = vAlignment::none;
    hAlignment hAlign = hAlignment::none;
    float xOffset = 0.f;
    float yOffset = 0.f;

    // Moves the object to CalculatePosition against GetScreen::FindCamera(); with no camera it logs
    // a warning and stays.
    void SetAlignment();

    // Obsolete: turns both rules into centerRelative with the offsets that keep the object where
    // it is now against the found camera (no camera: logs a warning and changes nothing).
    void GetRelativePosition();

    // `current` with x and y replaced as the rules say (none keeps the coordinate). A null camera
    // gives `current`.
    static engine::Vector3 CalculatePosition(const engine::Vector3& current, const engine::Camera* camera,
                                             hAlignment horizontal, vAlignment vertical, float xOffset,
                                             float yOffset);
    // The offsets that would put an object at `position` under these rules (x and y; z is 0).
    static engine::Vector3 CalculateOffsetForPosition(const engine::Vector3& position, const engine::Camera* camera,
                                                      hAlignment horizontal, vAlignment vertical);

    void OnCreate() override;
    void OnBegin() override;
};

}  // namespace Zorv
