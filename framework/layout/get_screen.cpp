/*
 * Finds the camera and derives the visible rectangle from its position, orthographic size and
 * aspect. MinWorld and MaxWorld do the arithmetic for a given camera. The edge, size and
 * conversion functions look the camera up through FoundOrWarn first and keep nothing between
 * calls.
 */
#include "framework/layout/get_screen.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace Zorv {

namespace {

engine::Camera* FoundOrWarn() {
    engine::Camera* camera = GetScreen::FindCamera();
    // Null is still returned after the warning, so the callers have to handle it. Each bound read
    // without a camera logs its own warning.
    if (!camera) engine::Log::Warning("GetScreen: there is no camera; the view bounds read as zero");
    return camera;
}

// An orthographic size of 5 at aspect 1.6 gives a half width of 8.
float HalfWidth(const engine::Camera& camera) { return camera.orthographicSize() * camera.aspect(); }

}  // namespace

engine::Camera* GetScreen::FindCamera() {
    if (engine::Camera* main = engine::Camera::main()) return main;
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    for (engine::Camera* camera : cameras)
        if (camera->gameObject().name == "Main Camera") return camera;
    // The order of allCameras decides which camera is used when no name matches.
    return cameras.empty() ? nullptr : cameras.front();
}

engine::Vector3 GetScreen::MinWorld(const engine::Camera* camera) {
    if (!camera) return {};
    engine::Vector3 c = camera->transform().position();
    // A camera at (2, 1) with size 5 and aspect 1.6 gives (2 - 8, 1 - 5) = (-6, -4). MaxWorld
    // gives (10, 6) for it. The z is the camera's own, not that of the objects in view.
    return {c.x - HalfWidth(*camera), c.y - camera->orthographicSize(), c.z};
}

engine::Vector3 GetScreen::MaxWorld(const engine::Camera* camera) {
    if (!camera) return {};
    engine::Vector3 c = camera->transform().position();
    return {c.x + HalfWidth(*camera), c.y + camera->orthographicSize(), c.z};
}

float GetScreen::left() { return MinWorld(FoundOrWarn()).x; }
float GetScreen::right() { return MaxWorld(FoundOrWarn()).x; }
float GetScreen::bottom() { return MinWorld(FoundOrWarn()).y; }
float GetScreen::top() { return MaxWorld(FoundOrWarn()).y; }

float GetScreen::width() {
    const engine::Camera* camera = FoundOrWarn();
    // Taken from the camera's size alone, so its position has no effect: 2 x 8 = 16 wide, and 10
    // high by the same reckoning.
    return camera ? 2.f * HalfWidth(*camera) : 0.f;
}

float GetScreen::height() {
    const engine::Camera* camera = FoundOrWarn();
    return camera ? 2.f * camera->orthographicSize() : 0.f;
}

engine::Vector3 GetScreen::ScreenToWorldPoint(const engine::Vector3& point) {
    const engine::Camera* camera = FoundOrWarn();
    return camera ? camera->ScreenToWorldPoint(point) : engine::Vector3{};
}

engine::Vector2 GetScreen::WorldToScreenPoint(const engine::Vector3& point) {
    const engine::Camera* camera = FoundOrWarn();
    if (!camera) return {};
    engine::Vector3 screen = camera->WorldToScreenPoint(point);
    // The depth is dropped, so a caller converting back with ScreenToWorldPoint has to supply a z
    // itself.
    return {screen.x, screen.y};
}

}  // namespace Zorv
