/*
 * Rescales the camera once and then destroys the component, not its object; size 5 at aspect 4:3
 * becomes about 6.67.
 */
#include "app_services/glue/camera_fixed_width.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace Zorv_Prototype {

void CameraFixedWidth::OnCreate() {
    if (auto* camera = GetComponent<engine::Camera>(); camera && camera->aspect() > 0.f) {
        camera->SetOrthographicSize(SizeForAspect(camera->orthographicSize(), camera->aspect()));
    }
    engine::Destroy(static_cast<engine::Object*>(this));
}

}  // namespace Zorv_Prototype
