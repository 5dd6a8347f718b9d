#pragma once
// SceneManager: scenes are registered by name with a builder, in build-list order (index 0 is the
// zero scene, "InitScene"). Loads never happen inside the call: LoadScene queues the load for the
// frame's scene-load step; LoadSceneAsync advances over several frames (progress above 0.5 before
// the new scene's objects are built, held at 0.9 while allowSceneActivation is false).
//
// A Single-mode activation tears down every loaded scene except the persistent one, resets the time
// scale to 1 and the 2D gravity, builds the new scene, makes it active and raises
// activeSceneChanged(prev, next), sceneLoaded, and OnSceneEntered on active components. When the
// active scene unloads, the earliest-loaded remaining scene becomes active.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/async_operation.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scene.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene)>;

class SceneManager {
public:
    // Build list. Registering a known name replaces its builder.
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool IsInBuild(std::string_view name);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index);

    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // None (and a logged error) for a scene not in the build.
    static AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // None (and a logged error) for a scene that is not loaded.
    static AsyncOperationPtr UnloadSceneAsync(std::string_view name);
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);
    // Takes the scene out of the loaded list inside the call and destroys its roots.
    static bool UnloadScene(std::string_view name);
    // An empty run-time scene, loaded at once (not made active).
    static Scene CreateScene(std::string_view name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneAt(int index);
    static int sceneCount();
    static void MoveGameObjectToScene(GameObject& object, Scene scene);

    static Event<Scene, Scene>& activeSceneChanged();
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    // Raised in a Single-mode activation after the old scenes are gone and before the new one is
    // built (physics resets its gravity here).
    static Event<>& beforeSingleActivation();

    // An asynchronous load completes once its scene is ready to be shown: after the activation,
    // `check` is asked at each frame's scene-load step until it says so (the renderer answers
    // whether the scene's pictures are rasterized), for kMaxFramesToShow frames at most. Without
    // a check the load completes in the frame it activates. The check stays across ResetForTests.
    static void SetReadyToShowCheck(std::function<bool()> check);
    static constexpr int kMaxFramesToShow = 90;

    // Forgets the build list and every listener of the three scene-change events (tests start each
    // case from an empty registry); the engine's own beforeSingleActivation hooks stay. Call it with
    // no World running.
    static void ResetForTests();
};

}  // namespace engine
