#pragma once
// CameraAspectBehaviour: fits a scene laid out for 16:9 to the screen once, when it is created.
// With k = the camera's aspect (width / height) x 100, truncated: from 171 to 179 the camera takes
// the size cameraZoom16_9; from 130 to 140 (4:3 screens) each Resize of toResize moves by its
// offsets and takes its non-zero scales, then the camera takes cameraZoom4_3; any other k changes
// nothing.
//
//   auto& fit = camera.AddComponent<CameraAspectBehaviour>();   // in the scene builder
//   fit.camToResize = &camera.GetComponent<engine::Camera>();
//   fit.cameraZoom16_9 = 5.f; fit.cameraZoom4_3 = 6.6f;
//   fit.toResize = {&panel.GetComponent<Resize>()};
//
// Without a camera it logs an error and changes nothing; a missing Resize entry is skipped.
// Sizes in world units.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "toolkit/data_components.hpp"

namespace engine {
class Camera;
}

class CameraAspectBehaviour : public engine::Component {
public:
    std::vector<engine::Ref<Resize>> toResize;
    float cameraZoom16_9 = 5.f;
    float cameraZoom4_3 = 5.f;
    engine::Ref<engine::Camera> camToResize;

    void OnCreate() override;

    // The aspect class of a camera: its aspect x 100, truncated.
    static int AspectClass(const engine::Camera& camera);
};
