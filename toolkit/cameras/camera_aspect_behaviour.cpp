/*
 * Sorts the camera's aspect into one of two bands and applies the matching layout once. The 4:3
 * branch adds offsets to the current positions, so running it a second time would shift the
 * objects again.
 */
#include "toolkit/cameras/camera_aspect_behaviour.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

// 16:9 gives 177 and 4:3 gives 133, each inside its band in OnCreate; 16:10 gives about 160 and
// falls between the bands, so nothing changes for it.
int CameraAspectBehaviour::AspectClass(const engine::Camera& camera) { return static_cast<int>(camera.aspect() * 100.f); }

void CameraAspectBehaviour::OnCreate() {
    if (!camToResize) {
        engine::Log::Error("CameraAspectBehaviour: \"" + name() + "\" has no camera to fit; nothing changes");
        return;
    }
    const int k = AspectClass(*camToResize);
    if (k >= 171 && k <= 179) {
        camToResize->SetOrthographicSize(cameraZoom16_9);
    } else if (k >= 130 && k <= 140) {
        for (const engine::Ref<Resize>& resize : toResize) {
            if (!resize) continue;
            engine::Transform& target = resize->transform();
            target.SetLocalPosition(target.localPosition() + engine::Vector3(resize->xOffset, resize->yOffset, 0.f));
            engine::Vector3 scale = target.localScale();
            // Zero means that the axis keeps its present scale, so a Resize can change one axis
            // alone.
            if (resize->scaleX != 0.f) scale.x = resize->scaleX;
            if (resize->scaleY != 0.f) scale.y = resize->scaleY;
            target.SetLocalScale(scale);
        }
        camToResize->SetOrthographicSize(cameraZoom4_3);
    }
}
