#pragma once
// World: the runtime that owns every object, scene and per-frame list, and runs the frame in the
// order DESIGN.md fixes:
//   input -> pending OnBegins -> fixed steps (FixedTick, physics, fixed-step waits) -> pointer/UI
//   events -> pending OnBegins -> Tick -> routines -> timed calls -> tweens -> LateTick ->
//   deferred destroys -> rendering and GUI -> end-of-frame waits -> deferred destroys -> scene loads
// Later engine modules (input, physics, tweens, rendering) plug into their slot with AddSystem.
// One World exists at a time; the app and the test harness create it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/root_list.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/routine/scheduler.hpp"

namespace engine {

enum class FramePhase {
    Input,          // before everything
    FixedStep,      // once per fixed step, after FixedTick: physics step, overlap and contact hooks
    PointerEvents,  // collider pointer hooks and UI events
    Tweens,
    Render,         // cameras, canvases, then the immediate-GUI pass
    AfterSceneLoad, // after the scene-load step
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    static World* Current() { return current_; }
    // Debug builds stop when runtime objects are touched from another thread.
    static void AssertMainThread();
    static bool IsMainThread();

    // One frame with this much real time elapsed (headless runs pass a fixed step).
    void Frame(float realDelta);
    // True while Frame runs (a scene load inside it is the frame's last step).
    bool inFrame() const { return inFrame_; }

    // A system callback for one slot of the frame; returns a key for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> system, int order = 0);
    void RemoveSystem(int key);

    // --- objects ---
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Transform* parent, bool keepWorld);
    void Destroy(Object& target, float delay);
    void DestroyImmediate(Object& target);
    void DontDestroyOnLoad(GameObject& object);
    // Every live object in scene load order, then hierarchy order (templates excluded).
    std::vector<GameObject*> AllObjectsInOrder(bool includeInactive) const;

    // --- application signals: reach active components in (execution order, creation order) ---
    void SendAppPause(bool paused);
    void SendAppFocus(bool focused);
    void SendAppQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    RoutineScheduler& routines() { return routines_; }

    // Components that may have an OnDrawGui hook and are active, enabled and created, in (execution
    // order, creation order). A component whose default OnDrawGui ran drops out of this list.
    std::vector<Component*> GuiCandidates();

    // Starts a batch: components that come into being or become active are collected and get
    // OnCreate, then OnActivate, when the outermost batch ends (scene builds, copies).
    class ActivationBatch {
    public:
        explicit ActivationBatch(World& world);
        ~ActivationBatch();
    private:
        World& world_;
    };

    // --- scenes (SceneManager forwards here) ---
    struct SceneData {
        int handle = 0;
        std::string name;
        int buildIndex = -1;
        bool loaded = false;
        bool persistent = false;
        RootList roots;
    };
    SceneData* FindScene(int handle);
    const SceneData* FindScene(int handle) const;

    // Builds the zero scene at once, as start-up does (no frame needed).
    void LoadZeroScene(const std::string& name) { ActivateScene(name, LoadSceneMode::Single); }

    // Teardown point: torn-down marks and due delayed destroys.
    void ProcessDestroys();

private:
    bool inFrame_ = false;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Templates;
    friend class Scene;

    struct System {
        int key;
        FramePhase phase;
        int order;
        std::function<void()> run;
    };
    struct TimedCall {
        RefBase host;
        const Component* hostPtr;
        std::string name;
        double due;
        float repeatRate;  // <= 0: once
        int createdFrame;
        std::uint64_t serial;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        RefBase target;
        double due;
    };
    struct PhaseList {
        std::uint32_t hookBit;
        std::vector<Component*> items;
        std::vector<Component*> pending;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        AsyncOperationPtr op;  // null for a plain LoadScene
        int stage = 0;
        bool unload = false;
        int unloadHandle = 0;
        int framesWaitedToShow = 0;  // stage 3: activated, waiting until the scene is ready to show
    };

    // lifecycle
    void RegisterComponent(Component& component);
    void ActivateComponents(std::vector<Component*> components);
    void CollectActivation(GameObject& root, std::vector<Component*>& out);
    void OnBecameActive(GameObject& object);
    void OnBecameInactive(GameObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    void CallHook(Component& component, void (Component::*hook)(), const char* hookName);
    void RefreshActiveInHierarchy(GameObject& object, bool parentActive);
    // After an object's own flag or its parent changed: refreshes the flags below it and runs the
    // activation hooks (or, batched, queues them) or the deactivation hooks and routine stops.
    void ApplyActiveChange(GameObject& object, bool wasActive, bool parentActive);
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    void TeardownObject(GameObject& object);
    void TeardownComponent(Component& component);
    void RemoveFromWorld(GameObject& object);
    void FinishBatch();

    // phases
    void RunBegins();
    void RunPhase(PhaseList& list, void (Component::*hook)(), const char* hookName);
    void RunFixedSteps();
    void RunTimedCalls();
    void RunSystems(FramePhase phase);
    void CompactLists();
    static void MergePending(PhaseList& list);

    // hierarchy and scenes
    RootList* RootsOf(int sceneHandle);
    void AddRoot(GameObject& object, int sceneHandle, int index = -1);
    void RemoveRoot(GameObject& object);
    void SetSceneRecursive(GameObject& object, int sceneHandle);
    int TargetSceneForNewObject() const;
    void ProcessSceneLoads();
    // Asks the check SceneManager::SetReadyToShowCheck set (true without one).
    static bool ReadyToShow();
    void ActivateScene(const std::string& name, LoadSceneMode mode);
    void UnloadSceneNow(int handle);
    int NewSceneHandle();
    void ChooseActiveSceneAfterUnload(int unloadedHandle);
    void AdoptLimboObjects(int sceneHandle);

    // timed calls
    void AddTimedCall(const Component& host, std::string name, float delay, float rate, std::function<void()> call);
    void CancelTimedCalls(const Component& host, const std::string* name);
    bool HasTimedCalls(const Component& host, const std::string* name) const;

    static inline World* current_ = nullptr;
    static inline std::thread::id mainThread_{};

    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templateObjects_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<System> systems_;
    int nextSystemKey_ = 1;

    PhaseList tickList_{Component::kTick, {}, {}};
    PhaseList lateTickList_{Component::kLateTick, {}, {}};
    PhaseList fixedTickList_{Component::kFixedTick, {}, {}};
    PhaseList guiList_{Component::kDrawGui, {}, {}};
    std::vector<Component*> beginQueue_;
    std::vector<Component*> allComponents_;

    int batchDepth_ = 0;
    std::vector<Component*> batchPending_;

    std::vector<TimedCall> timedCalls_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::uint64_t nextSerial_ = 1;

    std::unordered_map<int, SceneData> scenes_;
    std::vector<int> loadedOrder_;  // loaded scenes (persistent included) in load order
    int activeScene_ = 0;
    int persistentScene_ = 0;
    int buildTarget_ = 0;  // scene receiving new objects while a builder runs
    int nextSceneHandle_ = 1;
    RootList limbo_;  // created before any scene loaded
    std::vector<PendingLoad> pendingLoads_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool tearingDownWorld_ = false;

public:
    static constexpr int kTemplateScene = -1;
    static constexpr int kLimboScene = -2;
};

// Free functions in engine style.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool keepWorld = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& component, Transform* parent = nullptr, bool keepWorld = false) {
    GameObject& copy = Instantiate(component.gameObject(), parent, keepWorld);
    // The copy's components are in the same order as the original's.
    const auto& original = component.gameObject().components();
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original[i].get() == &component) return static_cast<T&>(*copy.components()[i]);
    }
    return *copy.GetComponent<T>();
}
// Marks an object or one component for teardown after `delay` scaled seconds (deferred).
void Destroy(Object* target, float delay = 0.f);
inline void Destroy(Object& target, float delay = 0.f) { Destroy(&target, delay); }
void DestroyImmediate(Object* target);
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* FindObjectOfType() {
    for (GameObject* object : World::Get().AllObjectsInOrder(false)) {
        for (const auto& c : object->components()) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isMarkedForDestroy()) return t;
        }
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (GameObject* object : World::Get().AllObjectsInOrder(false)) {
        for (const auto& c : object->components()) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isMarkedForDestroy()) out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
