#pragma once
// Zorv::Utility::SafeAreaAlignment: pins a scene object (world units) to an edge or the centre of
// the safe area, the part of the screen no notch or rounded corner covers, or, with
// relativeSafeArea off, of the camera's whole view. It acts once: on creation (awakeApply) or
// before the first frame.
//
//   auto& pin = pauseButton.AddComponent<Zorv::Utility::SafeAreaAlignment>();
//   pin.hAlign = SafeAreaAlignment::hAlignment::right;  pin.xOffset = -1.f;   // 1 unit inside the right edge
//
// Offsets are world units added to the chosen x and y; z never changes. The camera is
// Zorv::GetScreen::FindCamera().
#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Camera;
}

namespace Zorv::Utility {

class SafeAreaAlignment : public engine::Component {
public:
    enum class vAlignment { none = 0, top = 1, center = 2, bottom = 3 };
    enum class hAlignment { none = 0, left = 1, center = 2, right = 3 };

    bool awakeApply = true;
    bool relativeSafeArea = true;
    vAlignment vAlign = vAlignment::none;
    hAlignment hAlign = hAlignment::none;
    float xOffset = 0.f;
    float yOffset = 0.f;

    void SetAlignment();

    static engine::Vector3 CalculatePosition(engine::Vector3 current, const engine::Camera* camera,
                                             hAlignment horizontal, vAlignment vertical, float xOffset,
                                             float yOffset, bool relativeSafeArea);
    // How far `position` lies from the chosen edges of the camera's whole view (0 for none).
    static engine::Vector3 CalculateOffsetForPosition(engine::Vector3 position, const engine::Camera* camera,
                                                      hAlignment horizontal, vAlignment vertical);

protected:
    void OnCreate() override;
    void OnBegin() override;
};

}  // namespace Zorv::Utility
