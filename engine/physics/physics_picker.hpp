#pragma once
// The pointer picker over the physics colliders: what a finger or the mouse is on is the 2D collider
// under it nearest the main camera, else the first 3D collider hit by the camera's ray. Installed the
// first time a collider takes part, unless a picker (a test's scripted one) is set already.
namespace engine {

class PhysicsPicker {
public:
    static void EnsureInstalled();
};

}  // namespace engine
