#pragma once
// Scene: a handle to a loaded (or once loaded) scene. Handles stay valid after the scene unloads:
// its name still reads, isLoaded() turns false. The scene manager lives in scene_manager.hpp.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    // Index in the build list, -1 for run-time scenes.
    int buildIndex() const;
    int handle() const { return handle_; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

}  // namespace engine
