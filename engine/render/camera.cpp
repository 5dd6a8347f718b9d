/*
 * Keeps a shared list of active cameras and converts points between world, viewport and screen
 * space for an orthographic view. Activation puts a camera into the list, and deactivation or
 * teardown takes it out, so lookups and the frame renderer see just the cameras currently active.
 * Conversions chain through viewport space: world to screen goes world, camera axes, viewport,
 * pixels, and the reverse path undoes each step. Distance along the forward axis passes through as
 * z unscaled.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"

namespace engine {
namespace {

std::vector<Camera*>& Active() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Remove(Camera* camera) {
    auto& cams = Active();
    cams.erase(std::remove(cams.begin(), cams.end(), camera), cams.end());
}

}  // namespace

Camera* Camera::main() {
    for (Camera* camera : Active()) {
        if (camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

// Returns a copy, so the frame renderer can sort and filter its cameras without disturbing
// creation order here.
std::vector<Camera*> Camera::allCameras() { return Active(); }

int Camera::allCamerasCount() { return static_cast<int>(Active().size()); }

void Camera::SetOrthographicSize(float size) {
    // Written as a negated comparison so that NaN is refused too; the old size stays.
    if (!(size > 0.f)) {
        Log::Error("Camera " + name() + ": orthographic size must be positive, got " + std::to_string(size));
        return;
    }
    orthographicSize_ = size;
}

float Camera::aspect() const {
    if (aspect_ > 0.f) return aspect_;
    // A zero screen height counts as 1, which avoids dividing by zero.
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0.f)) {
        Log::Error("Camera " + name() + ": aspect must be positive, got " + std::to_string(aspect));
        return;
    }
    aspect_ = aspect;
}

void Camera::SetNearClipPlane(float distance) {
    // Checked against the current far plane, so order matters when moving both: from 0.3 and 1000
    // to 2000 and 3000, set the far plane first.
    if (!(distance < far_)) {
        Log::Error("Camera " + name() + ": the near plane must lie before the far plane");
        return;
    }
    near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > near_)) {
        Log::Error("Camera " + name() + ": the far plane must lie beyond the near plane");
        return;
    }
    far_ = distance;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vector3 Camera::WorldToCameraSpace(const Vector3& world) const {
    const Transform& t = transform();
    // Uses position and rotation only; the transform's scale does not change what the camera sees.
    return Quaternion::Inverse(t.rotation()) * (world - t.position());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = WorldToCameraSpace(world);
    const float halfHeight = orthographicSize_;
    const float halfWidth = orthographicSize_ * aspect();
    // With size 5 and aspect 2 the half width is 10, so a local x of 5 gives 5 / 20 + 0.5 = 0.75.
    return {local.x / (2.f * halfWidth) + 0.5f, local.y / (2.f * halfHeight) + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float halfHeight = orthographicSize_;
    const float halfWidth = orthographicSize_ * aspect();
    Vector3 local((viewport.x - 0.5f) * 2.f * halfWidth, (viewport.y - 0.5f) * 2.f * halfHeight, viewport.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The incoming z is ignored; the near distance replaces it.
    Vector3 start(viewport.x, viewport.y, near_);
    return Ray{ViewportToWorldPoint(start), transform().forward()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::OnCreate() { FrameRenderer::Install(); }

void Camera::OnActivate() {
    auto& cams = Active();
    // A camera already listed stays put, so it is never drawn twice.
    if (std::find(cams.begin(), cams.end(), this) != cams.end()) return;
    // Inserts by creation serial, since activation order can differ: with 1 and 3 listed,
    // re-enabling 2 puts it between them.
    auto at = std::upper_bound(cams.begin(), cams.end(), this, [](const Camera* a, const Camera* b) {
        return a->creationSerial() < b->creationSerial();
    });
    cams.insert(at, this);
}

void Camera::OnDeactivate() { Remove(this); }

// Harmless after OnDeactivate, as removing an absent camera changes nothing; it keeps a dead
// pointer out of the list.
void Camera::OnTeardown() { Remove(this); }

}  // namespace engine
