/*
 * Queues scene loads and unloads and carries them out in World::ProcessSceneLoads, which calls
 * ActivateScene and UnloadSceneNow; UnloadScene and CreateScene act inside the call instead. A
 * scene is a SceneData record in scenes_, found by handle. Unloading clears its loaded flag and
 * drops it from loadedOrder_ but keeps the record, which is why old handles can still read the
 * name. The build list and the events are function statics outside World. Event handlers, scene
 * builders and the ready check run inside a catch, so a std::exception from them is logged and the
 * scene change carries on.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};

// The position in this list is the build index. A function-local static is built on first use, so
// registration works even from another file's static initialisers.
std::vector<BuildEntry>& BuildList() {
    static std::vector<BuildEntry> list;
    return list;
}

// The result points into the vector, so it holds only until the build list next changes.
const BuildEntry* FindBuild(std::string_view name) {
    for (const BuildEntry& e : BuildList()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

int BuildIndexOf(std::string_view name) {
    auto& list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

struct SceneEvents {
    Event<Scene, Scene> activeSceneChanged;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
};

SceneEvents& Events() {
    static SceneEvents events;
    return events;
}

// Makes operation names distinct: two loads of "Menu" in a row could be "load:Menu#1" and
// "load:Menu#2".
int gOperationSerial = 0;

// A is deduced from the event and from the arguments alike, so both must match exactly; callers
// wrap a handle as Scene(handle) because a plain int would not compile. The catch surrounds the
// whole Invoke and takes std::exception; anything else thrown passes through.
template <class... A>
void RaiseSafely(Event<A...>& event, const char* what, A... args) {
    try {
        event.Invoke(args...);
    } catch (const std::exception& e) {
        Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in a " + what + " handler)");
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene handle

bool Scene::IsValid() const {
    World* w = World::Current();
    // Stays true after an unload, since the record remains in scenes_; isLoaded() tells the two
    // cases apart.
    return w && handle_ > 0 && w->FindScene(handle_) != nullptr;
}

bool Scene::isLoaded() const {
    World* w = World::Current();
    const World::SceneData* s = w ? w->FindScene(handle_) : nullptr;
    return s && s->loaded;
}

const std::string& Scene::name() const {
    // The function returns a reference, so the case with no record needs a string that outlives
    // the call.
    static const std::string empty;
    World* w = World::Current();
    const World::SceneData* s = w ? w->FindScene(handle_) : nullptr;
    return s ? s->name : empty;
}

int Scene::buildIndex() const {
    World* w = World::Current();
    const World::SceneData* s = w ? w->FindScene(handle_) : nullptr;
    return s ? s->buildIndex : -1;
}

// Builds the whole vector to count it, so the result agrees with GetRootGameObjects, which leaves
// out marked objects; it costs O(n).
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    World* w = World::Current();
    const World::SceneData* s = w ? w->FindScene(handle_) : nullptr;
    if (!s || !s->loaded) return {};
    std::vector<GameObject*> out;
    for (GameObject* g : s->roots) {
        if (!g->marked_) out.push_back(g);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// World: scene bookkeeping

World::SceneData* World::FindScene(int handle) {
    auto it = scenes_.find(handle);
    return it == scenes_.end() ? nullptr : &it->second;
}

const World::SceneData* World::FindScene(int handle) const {
    auto it = scenes_.find(handle);
    return it == scenes_.end() ? nullptr : &it->second;
}

// Limbo has its own list outside scenes_, so it is tested first. Null means the handle has no list
// at all.
RootList* World::RootsOf(int sceneHandle) {
    if (sceneHandle == kLimboScene) return &limbo_;
    if (SceneData* s = FindScene(sceneHandle)) return &s->roots;
    return nullptr;
}

void World::SetSceneRecursive(GameObject& object, int sceneHandle) {
    for (Transform* t : object.transform().Descendants(true)) {
        t->gameObject().sceneHandle_ = sceneHandle;
        // Recomputed on each move, so an object that leaves the template scene loses the flag.
        t->gameObject().isTemplate_ = sceneHandle == kTemplateScene;
    }
}

void World::AddRoot(GameObject& object, int sceneHandle, int index) {
    // The handle is written even when no list exists for it. RemoveRoot later finds the list
    // through this handle, so the handle and the list must change together.
    SetSceneRecursive(object, sceneHandle);
    auto* roots = RootsOf(sceneHandle);
    if (!roots) return;
    if (index < 0) {
        roots->Append(object);
    } else {
        roots->Insert(object, static_cast<std::size_t>(index));
    }
}

void World::RemoveRoot(GameObject& object) {
    if (auto* roots = RootsOf(object.sceneHandle_)) roots->Remove(object);
}

// Counting up without reuse means an old Scene handle cannot come to name a newer scene.
int World::NewSceneHandle() { return nextSceneHandle_++; }

void World::AdoptLimboObjects(int sceneHandle) {
    std::vector<GameObject*> waiting = limbo_.Snapshot();
    // Emptied before AddRoot so that no object sits in two lists, since its single rootSlot_ can
    // describe just one.
    limbo_.Clear();
    for (GameObject* object : waiting) AddRoot(*object, sceneHandle);
}

void DontDestroyOnLoad(GameObject& object) { World::Get().DontDestroyOnLoad(object); }

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root().gameObject();
    if (root != &object) {
        Log::Warning("DontDestroyOnLoad only works for root objects; \"" + object.name +
                     "\" is kept with its root \"" + root->name + "\"");
    }
    if (root->isTemplate_) return;
    // The persistent scene is made on first use. Its persistent flag is what keeps it out of
    // Single-mode unloading, the choice of active scene and sceneCount().
    if (persistentScene_ == 0) {
        persistentScene_ = NewSceneHandle();
        SceneData& data = scenes_[persistentScene_];
        data.handle = persistentScene_;
        data.name = "DontDestroyOnLoad";
        data.loaded = true;
        data.persistent = true;
        loadedOrder_.push_back(persistentScene_);
    }
    // Without this return, a repeated call would remove the root and append it again, moving it to
    // the end of the order.
    if (root->sceneHandle_ == persistentScene_) return;
    // Must come before AddRoot, which overwrites the sceneHandle_ that RemoveRoot uses to find the
    // old list.
    RemoveRoot(*root);
    AddRoot(*root, persistentScene_);
}

void World::UnloadSceneNow(int handle) {
    SceneData* s = FindScene(handle);
    if (!s || !s->loaded) return;
    // Cleared before the teardown, so code that runs during it already sees the scene as not
    // loaded, and a nested call for the same handle returns at the check above.
    s->loaded = false;
    std::erase(loadedOrder_, handle);
    // Walks a snapshot because the list must not change under an iteration, whatever the teardown
    // does to it.
    for (GameObject* root : s->roots.Snapshot()) TeardownObject(*root);
    s->roots.Clear();
    RaiseSafely(Events().sceneUnloaded, "sceneUnloaded", Scene(handle));
}

void World::ChooseActiveSceneAfterUnload(int unloadedHandle) {
    // Unloading a scene that is not active changes nothing here. Callers have already taken the
    // unloaded handle out of loadedOrder_.
    if (activeScene_ != unloadedHandle) return;
    int next = 0;
    for (int handle : loadedOrder_) {
        const SceneData* s = FindScene(handle);
        if (s && s->loaded && !s->persistent) {
            next = handle;
            break;
        }
    }
    activeScene_ = next;
    // With no ordinary scene left, activeScene_ becomes 0 and no event is raised.
    if (next != 0) RaiseSafely(Events().activeSceneChanged, "activeSceneChanged", Scene(unloadedHandle), Scene(next));
}

void World::ActivateScene(const std::string& name, LoadSceneMode mode) {
    const BuildEntry* entry = FindBuild(name);
    // The name was checked when the load was queued, but the build list may have changed since.
    if (!entry) {
        Log::Error("Scene \"" + name + "\" couldn't be loaded because it is not in the build list");
        return;
    }
    // Copied because `entry` points into the build list, and a handler or the builder itself may
    // register scenes and move its elements.
    SceneBuilder builder = entry->builder;
    // Read before the teardown, as the Single branch sets activeScene_ to 0 and activeSceneChanged
    // still has to report the old scene.
    int previous = activeScene_;
    if (mode == LoadSceneMode::Single) {
        // Iterates over a copy because UnloadSceneNow erases from loadedOrder_.
        for (int handle : std::vector<int>(loadedOrder_)) {
            const SceneData* s = FindScene(handle);
            if (s && !s->persistent) UnloadSceneNow(handle);
        }
        activeScene_ = 0;
        Time::SetTimeScale(1.f);
        RaiseSafely(SceneManager::beforeSingleActivation(), "beforeSingleActivation");
    }
    int handle = NewSceneHandle();
    SceneData& data = scenes_[handle];
    data.handle = handle;
    data.name = name;
    data.buildIndex = BuildIndexOf(name);
    data.loaded = true;
    loadedOrder_.push_back(handle);
    // Done before the builder runs, so objects waiting in limbo come ahead of the builder's own
    // roots.
    AdoptLimboObjects(handle);
    {
        // Saved and restored so that a build started inside another one hands the target back to
        // the outer scene.
        int savedTarget = buildTarget_;
        buildTarget_ = handle;
        ActivationBatch batch(*this);
        try {
            if (builder) builder(Scene(handle));
        } catch (const std::exception& e) {
            // A builder that throws does not cancel the load: what it had built stays, and the
            // scene is still activated and announced.
            Log::Exception(TypeNameOf(e), std::string(e.what()) + " (while building scene \"" + name + "\")");
        }
        buildTarget_ = savedTarget;
        // Everything the builder made becomes active together when the batch ends.
        for (GameObject* root : data.roots) {
            for (Transform* t : root->transform().Descendants(false)) {
                for (auto& c : t->gameObject().components_) batchPending_.push_back(c.get());
            }
        }
    }
    // An additive load also becomes the active scene when there is none; `previous` is then 0, so
    // handlers receive an invalid Scene as the old one.
    if (mode == LoadSceneMode::Single || activeScene_ == 0) {
        activeScene_ = handle;
        Time::MarkLevelLoaded();
        RaiseSafely(Events().activeSceneChanged, "activeSceneChanged", Scene(previous), Scene(handle));
    }
    RaiseSafely(Events().sceneLoaded, "sceneLoaded", Scene(handle), mode);
    std::vector<Component*> entered;
    // Runs over the components of all scenes, not just the new one, so those in the persistent
    // scene get OnSceneEntered again on each load, additive ones included. The list is gathered
    // first because hooks may create or remove components.
    for (Component* c : allComponents_) {
        if (!c->torn_ && c->isActiveAndEnabled()) entered.push_back(c);
    }
    std::stable_sort(entered.begin(), entered.end(), [](const Component* a, const Component* b) {
        // Lower ExecutionOrder goes first and ties go to the older component: (order 0, serial 9),
        // (-5, 12), (0, 4) run as (-5, 12), (0, 4), (0, 9).
        if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
        return a->creationSerial() < b->creationSerial();
    });
    for (Component* c : entered) {
        // Checked again because an earlier hook in this loop may have torn down or disabled the
        // component.
        if (!c->torn_ && c->isActiveAndEnabled()) CallHook(*c, &Component::OnSceneEntered, "OnSceneEntered");
    }
}

void World::ProcessSceneLoads() {
    // Operations advance one stage per frame, in request order; a held activation holds the queue.
    while (!pendingLoads_.empty()) {
        // This reference dies when the entry is erased, so each branch below copies what it needs
        // first. Erasing before acting also lets handlers and builders queue more loads freely.
        PendingLoad& load = pendingLoads_.front();
        if (load.unload) {
            AsyncOperationPtr op = load.op;
            int handle = load.unloadHandle;
            pendingLoads_.erase(pendingLoads_.begin());
            // Does nothing if the scene was unloaded while the request waited; the operation still
            // completes.
            UnloadSceneNow(handle);
            ChooseActiveSceneAfterUnload(handle);
            if (op) op->Complete();
            continue;
        }
        // No operation means a plain LoadScene, which runs whole in this step. The loop then goes
        // on, so a LoadScene queued by its builder can run in the same frame.
        if (!load.op) {
            std::string name = load.name;
            LoadSceneMode mode = load.mode;
            pendingLoads_.erase(pendingLoads_.begin());
            ActivateScene(name, mode);
            continue;
        }
        // An asynchronous load takes at least three frames: progress 0.6, then 0.9, then
        // activation. Each stage returns, so requests queued behind it wait too.
        if (load.stage == 0) {
            load.op->SetProgress(0.6f);
            load.stage = 1;
            return;
        }
        if (load.stage == 1) {
            load.op->SetProgress(0.9f);
            load.stage = 2;
            return;
        }
        if (load.stage == 3) {
            // The counter rises just on frames that are not ready. Counting from 0, 89 such frames
            // return here and the 90th completes the load anyway.
            if (!ReadyToShow() && ++load.framesWaitedToShow < SceneManager::kMaxFramesToShow) return;
            AsyncOperationPtr op = load.op;
            pendingLoads_.erase(pendingLoads_.begin());
            op->Complete();
            return;
        }
        // Holds the whole queue, including plain loads and unloads behind this one, until
        // activation is allowed.
        if (!load.op->allowSceneActivation) return;
        AsyncOperationPtr op = load.op;
        std::string name = load.name;
        LoadSceneMode mode = load.mode;
        pendingLoads_.erase(pendingLoads_.begin());
        // If the name has left the build list this logs an error and returns, and the operation
        // still goes on to complete.
        ActivateScene(name, mode);
        if (ReadyToShow()) {
            op->Complete();
        } else {
            // Ahead of whatever the new scene asked to load meanwhile: the queue keeps its order.
            PendingLoad waiting{name, mode, op};
            waiting.stage = 3;
            pendingLoads_.insert(pendingLoads_.begin(), std::move(waiting));
        }
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// SceneManager

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    for (BuildEntry& e : BuildList()) {
        if (e.name == name) {
            // Replacing in place keeps the scene's build index.
            e.builder = std::move(builder);
            return;
        }
    }
    BuildList().push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsInBuild(std::string_view name) { return FindBuild(name) != nullptr; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    auto& list = BuildList();
    // The empty result is what LoadScene(int) takes as "no such index".
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)].name;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!IsInBuild(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list");
        return;
    }
    // The null operation marks this as a load for ProcessSceneLoads to run in one go, without
    // stages.
    World::Get().pendingLoads_.push_back({std::string(name), mode, nullptr});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: no such index");
        return;
    }
    LoadScene(name, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsInBuild(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>("load:" + std::string(name) + "#" + std::to_string(++gOperationSerial));
    World::Get().pendingLoads_.push_back({std::string(name), mode, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    World& world = World::Get();
    const World::SceneData* data = world.FindScene(scene.handle());
    if (!data || !data->loaded || data->persistent) {
        Log::Error("Scene to unload is invalid or not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>("unload:" + data->name + "#" + std::to_string(++gOperationSerial));
    // The mode merely fills the field; the unload branch of ProcessSceneLoads does not read it.
    World::PendingLoad load{data->name, LoadSceneMode::Single, op};
    load.unload = true;
    load.unloadHandle = scene.handle();
    world.pendingLoads_.push_back(std::move(load));
    return op;
}

bool SceneManager::UnloadScene(std::string_view name) {
    World& world = World::Get();
    Scene scene = GetSceneByName(name);
    World::SceneData* data = world.FindScene(scene.handle());
    if (!data || !data->loaded || data->persistent) {
        Log::Error("UnloadScene: scene \"" + std::string(name) + "\" is not loaded");
        return false;
    }
    data->loaded = false;
    std::erase(world.loadedOrder_, data->handle);
    // Unlike UnloadSceneNow, this hands the roots to Destroy with no delay rather than tearing
    // them down directly, and leaves the root list uncleared.
    for (GameObject* root : data->roots.Snapshot()) world.Destroy(*root, 0.f);
    RaiseSafely(Events().sceneUnloaded, "sceneUnloaded", scene);
    // Comes after sceneUnloaded, so its handlers still see the old scene as active, as in a queued
    // unload.
    world.ChooseActiveSceneAfterUnload(data->handle);
    return true;
}

Scene SceneManager::CreateScene(std::string_view name) {
    World& world = World::Get();
    // GetSceneByName looks at loaded scenes only, so the name of an unloaded scene can be used
    // again.
    if (GetSceneByName(name).IsValid()) {
        Log::Error("CreateScene: a scene named \"" + std::string(name) + "\" is already loaded");
        return Scene();
    }
    int handle = world.NewSceneHandle();
    World::SceneData& data = world.scenes_[handle];
    data.handle = handle;
    data.name = std::string(name);
    data.loaded = true;
    world.loadedOrder_.push_back(handle);
    // With no active scene, the new one takes that place and receives the limbo objects, but no
    // activeSceneChanged is raised.
    if (world.activeScene_ == 0) {
        world.activeScene_ = handle;
        world.AdoptLimboObjects(handle);
    }
    return Scene(handle);
}

Scene SceneManager::GetActiveScene() { return Scene(World::Get().activeScene_); }

bool SceneManager::SetActiveScene(Scene scene) {
    World& world = World::Get();
    const World::SceneData* data = world.FindScene(scene.handle());
    if (!data || !data->loaded || data->persistent) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    // Choosing the scene that is already active succeeds without raising the event.
    if (world.activeScene_ == scene.handle()) return true;
    Scene previous(world.activeScene_);
    world.activeScene_ = scene.handle();
    RaiseSafely(Events().activeSceneChanged, "activeSceneChanged", previous, scene);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    World& world = World::Get();
    // Where loaded scenes share a name, the earliest loaded wins. The persistent scene can be
    // found this way too.
    for (int handle : world.loadedOrder_) {
        const World::SceneData* data = world.FindScene(handle);
        if (data && data->loaded && data->name == name) return Scene(handle);
    }
    return Scene();
}

Scene SceneManager::GetSceneAt(int index) {
    World& world = World::Get();
    int i = 0;
    for (int handle : world.loadedOrder_) {
        const World::SceneData* data = world.FindScene(handle);
        if (!data || data->persistent) continue;
        // `i` advances on ordinary scenes only: with loadedOrder_ {1, 2, 3} and 2 persistent,
        // index 1 gives scene 3. A negative or too large index falls through to an invalid Scene.
        if (i++ == index) return Scene(handle);
    }
    return Scene();
}

int SceneManager::sceneCount() {
    World& world = World::Get();
    int count = 0;
    for (int handle : world.loadedOrder_) {
        const World::SceneData* data = world.FindScene(handle);
        // Skips the persistent scene as GetSceneAt does, so valid indices there run from 0 to this
        // count less one.
        if (data && !data->persistent) ++count;
    }
    return count;
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene scene) {
    World& world = World::Get();
    World::SceneData* data = world.FindScene(scene.handle());
    if (!data || !data->loaded) {
        Log::Error("MoveGameObjectToScene: the scene is not loaded");
        return;
    }
    // Root lists hold top-level objects, so a child would end up listed as a root while still
    // under its parent.
    if (object.transform().parent()) {
        Log::Error("MoveGameObjectToScene: only root objects can move between scenes");
        return;
    }
    // Has to precede AddRoot, which replaces the handle that leads to the old list.
    world.RemoveRoot(object);
    world.AddRoot(object, scene.handle());
}

Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Events().activeSceneChanged; }
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Events().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return Events().sceneUnloaded; }

Event<>& SceneManager::beforeSingleActivation() {
    // Kept apart from SceneEvents, so ResetForTests does not touch it.
    static Event<> event;
    return event;
}

namespace {
std::function<bool()>& ReadyToShowCheck() {
    static std::function<bool()> check;
    return check;
}
}  // namespace

void SceneManager::SetReadyToShowCheck(std::function<bool()> check) { ReadyToShowCheck() = std::move(check); }

bool World::ReadyToShow() {
    const std::function<bool()>& check = ReadyToShowCheck();
    if (!check) return true;
    try {
        return check();
    } catch (const std::exception& e) {
        Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in the ready-to-show check)");
        // A check that throws counts as ready, so the load completes instead of waiting out the
        // frame limit.
        return true;
    }
}

void SceneManager::ResetForTests() {
    // Clears only the registry and the three events; the ready check and the operation serial
    // carry over.
    BuildList().clear();
    Events().activeSceneChanged.Clear();
    Events().sceneLoaded.Clear();
    Events().sceneUnloaded.Clear();
}

}  // namespace engine
