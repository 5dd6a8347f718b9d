#pragma once
// Camera: an orthographic view of the world that the frame renderer draws, lowest depth first.
//
//   auto& go = engine::GameObject::Create("Main Camera");
//   go.tag = "MainCamera";
//   go.transform().SetPosition({0, 0, -10});
//   auto& cam = go.AddComponent<engine::Camera>();
//   engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint({640, 360, 10});
//
// Units: world units; screen points in pixels from the lower-left corner of the screen (x right, y
// up); viewport points from (0, 0) lower left to (1, 1) upper right. The z of a screen or viewport
// point is the distance in front of the camera along its forward axis (+z unrotated). The camera
// sees `orthographicSize` world units above and below its centre and `orthographicSize * aspect`
// left and right, and draws what lies between the near and far planes (0.3 and 1000 by default).
//
// State: the list of active and enabled cameras (camera.cpp), kept in creation order.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/ray.hpp"

namespace engine {

enum class CameraClearFlags {
    SolidColor,  // fill with backgroundColor first
    Depth,       // draw over what earlier cameras drew
    Nothing,
};

class Camera : public Component {
public:
    // The first active and enabled camera on an object tagged "MainCamera"; null when none.
    static Camera* main();
    // Every active and enabled camera, in creation order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.f;     // cameras draw from lowest depth to highest
    int cullingMask = -1;  // bit n set: draws objects on layer n

    bool orthographic() const { return true; }
    float orthographicSize() const { return orthographicSize_; }
    // Sizes that are not positive are refused with a logged error.
    void SetOrthographicSize(float size);
    // Width over height; the screen's unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspect_ = 0.f; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetNearClipPlane(float distance);
    void SetFarClipPlane(float distance);

    // The screen in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Starts on the near plane under the point and runs along the camera's forward axis.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    // A world point in the camera's own axes (x right, y up, z forward), relative to its position.
    Vector3 WorldToCameraSpace(const Vector3& world) const;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    float orthographicSize_ = 5.f;
    float aspect_ = 0.f;  // 0: follow the screen
    float near_ = 0.3f;
    float far_ = 1000.f;
};

}  // namespace engine
