#include "engine/core/world.hpp"

#include <algorithm>
#include <cassert>
#include <exception>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/math_diagnostics.hpp"

namespace engine {
namespace {

bool ByOrderThenSerial(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->creationSerial() < b->creationSerial();
}

void LogHookFailure(const char* hookName, const Component& component, const std::exception& e) {
    Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in " + hookName + " of " +
                                      Demangle(typeid(component).name()) + " on \"" + component.name() + "\")");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// construction

World::World() {
    assert(current_ == nullptr && "only one World at a time");
    current_ = this;
    mainThread_ = std::this_thread::get_id();
    // The math library links nothing; its misuse reports reach the log from here.
    MathDiagnostics::SetSink([](std::string_view message) { Log::Error(message); });
    RoutineScheduler::SetCurrent(&routines_);
}

bool World::IsMainThread() { return current_ == nullptr || std::this_thread::get_id() == mainThread_; }

void World::AssertMainThread() {
    assert(std::this_thread::get_id() == mainThread_ && "runtime objects are main-thread only");
}

World::~World() {
    tearingDownWorld_ = true;
    // Tear everything down in order so OnTeardown hooks see a consistent world.
    for (int handle : std::vector<int>(loadedOrder_)) {
        if (SceneData* s = FindScene(handle)) {
            for (GameObject* root : std::vector<GameObject*>(s->roots)) TeardownObject(*root);
        }
    }
    for (GameObject* object : std::vector<GameObject*>(limbo_)) TeardownObject(*object);
    for (auto& object : templateObjects_) {
        if (object && !object->torn_) TeardownObject(*object);
    }
    objects_.clear();
    templateObjects_.clear();
    graveyard_.clear();
    RoutineScheduler::SetCurrent(nullptr);
    current_ = nullptr;
}

World& World::Get() {
    assert(current_ && "no World exists");
    return *current_;
}

// ---------------------------------------------------------------------------------------------
// the frame

void World::Frame(float realDelta) {
    Time::BeginFrame(realDelta);
    RunSystems(FramePhase::Input);
    RunBegins();
    RunFixedSteps();
    RunSystems(FramePhase::PointerEvents);
    RunBegins();
    RunPhase(tickList_, &Component::Tick, "Tick");
    routines_.RunUpdatePhase();
    RunTimedCalls();
    RunSystems(FramePhase::Tweens);
    RunPhase(lateTickList_, &Component::LateTick, "LateTick");
    ProcessDestroys();
    RunSystems(FramePhase::Render);
    routines_.RunEndOfFramePhase();
    ProcessDestroys();
    ProcessSceneLoads();
    RunSystems(FramePhase::AfterSceneLoad);
    CompactLists();
}

int World::AddSystem(FramePhase phase, std::function<void()> system, int order) {
    int key = nextSystemKey_++;
    System entry{key, phase, order, std::move(system)};
    auto at = std::upper_bound(systems_.begin(), systems_.end(), entry, [](const System& a, const System& b) {
        return a.order < b.order;
    });
    systems_.insert(at, std::move(entry));
    return key;
}

void World::RemoveSystem(int key) {
    std::erase_if(systems_, [key](const System& s) { return s.key == key; });
}

void World::RunSystems(FramePhase phase) {
    // Systems may add or remove systems; walk a snapshot of the keys.
    std::vector<int> keys;
    for (const System& s : systems_) {
        if (s.phase == phase) keys.push_back(s.key);
    }
    for (int key : keys) {
        auto it = std::find_if(systems_.begin(), systems_.end(), [key](const System& s) { return s.key == key; });
        if (it == systems_.end()) continue;
        std::function<void()> run = it->run;
        try {
            run();
        } catch (const std::exception& e) {
            Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in a frame system)");
        }
    }
}

std::vector<Component*> World::GuiCandidates() {
    MergePending(guiList_);
    std::vector<Component*> out;
    for (Component* c : guiList_.items) {
        if (!c || c->torn_ || c->marked_ || !(c->hooks_ & guiList_.hookBit)) continue;
        if (!c->created_ || !c->on_) continue;
        out.push_back(c);
    }
    return out;
}

void World::MergePending(PhaseList& list) {
    if (list.pending.empty()) return;
    for (Component* c : list.pending) list.items.push_back(c);
    list.pending.clear();
    std::stable_sort(list.items.begin(), list.items.end(), ByOrderThenSerial);
}

void World::RunPhase(PhaseList& list, void (Component::*hook)(), const char* hookName) {
    MergePending(list);
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c || !(c->hooks_ & list.hookBit)) continue;
        if (!c->on_ || !c->begun_ || c->marked_ || c->torn_) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            LogHookFailure(hookName, *c, e);
        }
    }
}

void World::RunBegins() {
    if (beginQueue_.empty()) return;
    std::vector<Component*> queue;
    queue.swap(beginQueue_);
    std::stable_sort(queue.begin(), queue.end(), ByOrderThenSerial);
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Component* c = queue[i];
        if (!c || c->torn_ || c->begun_) continue;
        if (c->marked_) continue;  // a marked component never begins
        if (!c->on_) {
            beginQueue_.push_back(c);  // waits until it is active and enabled
            continue;
        }
        c->begun_ = true;
        c->beginQueued_ = false;
        try {
            c->OnBegin();
        } catch (const std::exception& e) {
            LogHookFailure("OnBegin", *c, e);
        }
    }
}

void World::RunFixedSteps() {
    if (Time::timeScale() <= 0.f) return;
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    // Never spiral: at most as many steps as the clamped frame allows.
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= step && steps < 64) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::BeginFixedStep();
        RunPhase(fixedTickList_, &Component::FixedTick, "FixedTick");
        RunSystems(FramePhase::FixedStep);
        routines_.RunFixedPhase();
        Time::EndFixedStep();
    }
}

void World::CompactLists() {
    auto compact = [](PhaseList& list) {
        std::erase_if(list.items, [&](Component* c) { return !c || c->torn_ || !(c->hooks_ & list.hookBit); });
        // Components torn down before their first phase are still waiting in `pending`.
        std::erase_if(list.pending, [](Component* c) { return !c || c->torn_; });
    };
    bool anyDead = !graveyard_.empty();
    if (anyDead) {
        compact(tickList_);
        compact(lateTickList_);
        compact(fixedTickList_);
        compact(guiList_);
        std::erase_if(allComponents_, [](Component* c) { return c->torn_; });
        std::erase_if(beginQueue_, [](Component* c) { return c->torn_; });
        graveyard_.clear();
    } else {
        // Drop components whose default hook ran (they do not have that hook).
        for (PhaseList* list : {&tickList_, &lateTickList_, &fixedTickList_, &guiList_}) {
            if (!list->items.empty() && Time::frameCount() % 30 == 0) compact(*list);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// objects

int World::TargetSceneForNewObject() const {
    if (buildTarget_ != 0) return buildTarget_;
    if (activeScene_ != 0) return activeScene_;
    return kLimboScene;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    AssertMainThread();
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject& object = *owned;
    object.name = std::move(name);
    auto transform = std::make_unique<Transform>();
    object.transform_ = transform.get();
    object.Attach(std::move(transform), &detail::CloneComponent<Transform>);
    int scene = TargetSceneForNewObject();
    if (scene == kTemplateScene) {
        object.isTemplate_ = true;
        object.activeInHierarchy_ = false;
        object.sceneHandle_ = kTemplateScene;
        templateObjects_.push_back(std::move(owned));
    } else {
        object.worldIndex_ = objects_.size();
        objects_.push_back(std::move(owned));
        AddRoot(object, scene);
    }
    if (parent) object.transform_->SetParent(parent, false);
    return object;
}

GameObject& GameObject::Create(std::string name) { return World::Get().CreateObject(std::move(name)); }

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

void World::RegisterComponent(Component& c) {
    c.serial_ = nextSerial_++;
    c.order_ = c.ExecutionOrder();
    allComponents_.push_back(&c);
    if (dynamic_cast<Transform*>(&c) == nullptr) {
        tickList_.pending.push_back(&c);
        lateTickList_.pending.push_back(&c);
        fixedTickList_.pending.push_back(&c);
        guiList_.pending.push_back(&c);
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    World::AssertMainThread();
    Component& c = *component;
    c.gameObject_ = this;
    c.cloner_ = cloner;
    components_.push_back(std::move(component));
    World& world = World::Get();
    world.RegisterComponent(c);
    if (marked_) c.marked_ = true;
    if (activeInHierarchy_ && !isTemplate_) {
        if (world.batchDepth_ > 0) {
            world.batchPending_.push_back(&c);
        } else {
            world.ActivateComponents({&c});
        }
    }
    return c;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement, Component::Cloner cloner) {
    Transform* old = transform_;
    Transform& fresh = *replacement;
    fresh.localPosition_ = old->localPosition_;
    fresh.localRotation_ = old->localRotation_;
    fresh.localScale_ = old->localScale_;
    fresh.keptEuler_ = old->keptEuler_;
    fresh.eulerKept_ = old->eulerKept_;
    fresh.parent_ = old->parent_;
    fresh.children_ = old->children_;
    if (fresh.parent_) {
        for (Transform*& sibling : fresh.parent_->children_) {
            if (sibling == old) sibling = &fresh;
        }
    }
    for (Transform* child : fresh.children_) child->parent_ = &fresh;
    fresh.gameObject_ = this;
    fresh.cloner_ = cloner;
    transform_ = &fresh;
    World& world = World::Get();
    world.RegisterComponent(fresh);
    old->torn_ = true;
    old->MarkDead();
    world.graveyard_.push_back(std::move(components_[0]));
    components_[0] = std::move(replacement);
    if (activeInHierarchy_ && !isTemplate_) {
        if (world.batchDepth_ > 0) {
            world.batchPending_.push_back(&fresh);
        } else {
            world.ActivateComponents({&fresh});
        }
    }
}

GameObject::~GameObject() = default;

Scene GameObject::scene() const { return Scene(sceneHandle_ > 0 ? sceneHandle_ : 0); }

// ---------------------------------------------------------------------------------------------
// activation

World::ActivationBatch::ActivationBatch(World& world) : world_(world) { ++world_.batchDepth_; }

World::ActivationBatch::~ActivationBatch() {
    if (--world_.batchDepth_ == 0) world_.FinishBatch();
}

void World::FinishBatch() {
    if (batchPending_.empty()) return;
    std::unordered_set<Component*> pending(batchPending_.begin(), batchPending_.end());
    batchPending_.clear();
    // Hierarchy order: walk the distinct top-most objects in scene-root order.
    std::vector<GameObject*> tops;
    std::unordered_set<GameObject*> seenTops;
    for (Component* c : pending) {
        Transform* t = &c->gameObject().transform();
        while (t->parent() && !t->parent()->gameObject().torn_) t = t->parent();
        if (seenTops.insert(&t->gameObject()).second) tops.push_back(&t->gameObject());
    }
    std::unordered_map<GameObject*, std::size_t> rootIndex;
    for (GameObject* top : tops) {
        std::size_t index = 0;
        if (auto* roots = RootsOf(top->sceneHandle_)) {
            auto it = std::find(roots->begin(), roots->end(), top);
            index = static_cast<std::size_t>(it - roots->begin());
        }
        rootIndex[top] = index;
    }
    std::stable_sort(tops.begin(), tops.end(), [&](GameObject* a, GameObject* b) {
        if (a->sceneHandle_ != b->sceneHandle_) return a->sceneHandle_ < b->sceneHandle_;
        return rootIndex[a] < rootIndex[b];
    });
    std::vector<Component*> ordered;
    ordered.reserve(pending.size());
    for (GameObject* top : tops) {
        for (Transform* t : top->transform().Descendants(true)) {
            for (auto& c : t->gameObject().components_) {
                if (pending.count(c.get())) ordered.push_back(c.get());
            }
        }
    }
    ActivateComponents(std::move(ordered));
}

void World::ActivateComponents(std::vector<Component*> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // Pass 1: OnCreate on every component that never had it.
    for (Component* c : list) {
        if (c->created_ || c->torn_ || c->marked_) continue;
        if (!c->gameObject().activeInHierarchy_) continue;
        c->created_ = true;
        CallHook(*c, &Component::OnCreate, "OnCreate");
    }
    // Pass 2: OnActivate on each still active and enabled.
    for (Component* c : list) {
        if (c->on_ || !c->created_ || c->torn_ || c->marked_) continue;
        if (!c->enabled_ || !c->gameObject().activeInHierarchy_) continue;
        c->on_ = true;
        c->OnEngineActivated();
        CallHook(*c, &Component::OnActivate, "OnActivate");
        if (!c->begun_ && !c->beginQueued_) {
            c->beginQueued_ = true;
            beginQueue_.push_back(c);
        }
    }
}

void World::CallHook(Component& c, void (Component::*hook)(), const char* hookName) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        LogHookFailure(hookName, c, e);
    }
}

void World::CollectActivation(GameObject& root, std::vector<Component*>& out) {
    for (Transform* t : root.transform().Descendants(false)) {
        for (auto& c : t->gameObject().components_) out.push_back(c.get());
    }
}

void World::RefreshActiveInHierarchy(GameObject& object, bool parentActive) {
    object.activeInHierarchy_ = !object.isTemplate_ && parentActive && object.activeSelf_;
    for (Transform* child : object.transform().children_) {
        RefreshActiveInHierarchy(child->gameObject(), object.activeInHierarchy_);
    }
}

void GameObject::SetActive(bool active) {
    World::AssertMainThread();
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    const bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy_;
    World::Get().ApplyActiveChange(*this, wasActive, parentActive);
}

void World::ApplyActiveChange(GameObject& object, bool wasActive, bool parentActive) {
    const bool nowActive = !object.isTemplate_ && parentActive && object.activeSelf_;
    if (nowActive == wasActive) {
        RefreshActiveInHierarchy(object, parentActive);
        return;
    }
    if (nowActive) {
        RefreshActiveInHierarchy(object, parentActive);
        std::vector<Component*> affected;
        CollectActivation(object, affected);
        if (batchDepth_ > 0) {
            batchPending_.insert(batchPending_.end(), affected.begin(), affected.end());
        } else {
            ActivateComponents(std::move(affected));
        }
        return;
    }
    // Collect what is active now, then flip the flags, then tell the components.
    std::vector<Component*> affected;
    CollectActivation(object, affected);
    RefreshActiveInHierarchy(object, parentActive);
    for (Component* c : affected) {
        if (!c->torn_) c->OnEngineDeactivating();
    }
    for (Component* c : affected) {
        if (c->on_ && !c->torn_) {
            c->on_ = false;
            CallHook(*c, &Component::OnDeactivate, "OnDeactivate");
        }
    }
    for (Component* c : affected) routines_.StopAll(*c);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (c.torn_ || !c.gameObject().activeInHierarchy_) return;
    if (enabled) {
        if (batchDepth_ > 0) {
            batchPending_.push_back(&c);
        } else {
            ActivateComponents({&c});
        }
    } else if (c.on_) {
        c.on_ = false;
        CallHook(c, &Component::OnDeactivate, "OnDeactivate");
    }
}

// ---------------------------------------------------------------------------------------------
// destroy

void Destroy(Object* target, float delay) {
    if (!target || !World::Current()) return;
    World::Get().Destroy(*target, delay);
}

void DestroyImmediate(Object* target) {
    if (!target || !World::Current()) return;
    World::Get().DestroyImmediate(*target);
}

void World::Destroy(Object& target, float delay) {
    AssertMainThread();
    if (!target.IsAlive()) return;
    if (delay > 0.f) {
        delayedDestroys_.push_back({RefBase(&target), Time::timeAsDouble() + delay});
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        MarkForDestroy(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("Destroy: a Transform cannot be destroyed; destroy its GameObject instead");
            return;
        }
        MarkForDestroy(*component);
    }
}

void World::MarkForDestroy(GameObject& object) {
    if (object.marked_) return;
    bool ancestorQueued = false;
    for (Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().marked_) ancestorQueued = true;
    }
    for (Transform* t : object.transform().Descendants(true)) {
        t->gameObject().marked_ = true;
        for (auto& c : t->gameObject().components_) c->marked_ = true;
    }
    if (!ancestorQueued) destroyQueue_.push_back(&object);
}

void World::MarkForDestroy(Component& c) {
    if (c.marked_) return;
    c.marked_ = true;
    componentDestroyQueue_.push_back(&c);
}

void World::DestroyImmediate(Object& target) {
    if (!target.IsAlive()) return;
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        MarkForDestroy(*object);
        std::erase(destroyQueue_, object);
        TeardownObject(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("DestroyImmediate: a Transform cannot be destroyed");
            return;
        }
        component->marked_ = true;
        std::erase(componentDestroyQueue_, component);
        TeardownComponent(*component);
    }
}

void World::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<DelayedDestroy> due;
        std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
            if (!d.target) return true;
            if (d.due > now) return false;
            due.push_back(d);
            return true;
        });
        for (DelayedDestroy& d : due) {
            if (Object* target = d.target.GetObject()) Destroy(*target, 0.f);
        }
    }
    // Teardown hooks may destroy more; loop until the queues stay empty.
    for (int guard = 0; guard < 100 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            if (!c->torn_) TeardownComponent(*c);
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        for (GameObject* object : objects) {
            if (!object->torn_) TeardownObject(*object);
        }
    }
}

void World::TeardownComponent(Component& c) {
    if (c.torn_) return;
    c.torn_ = true;
    c.marked_ = true;
    c.MarkDead();
    if (c.on_) {
        c.OnEngineDeactivating();
        c.on_ = false;
        CallHook(c, &Component::OnDeactivate, "OnDeactivate");
    }
    if (c.created_) CallHook(c, &Component::OnTeardown, "OnTeardown");
    routines_.StopAll(c);
    CancelTimedCalls(c, nullptr);
    GameObject& owner = c.gameObject();
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != owner.components_.end()) {
        graveyard_.push_back(std::move(*it));
        owner.components_.erase(it);
    }
}

void World::TeardownObject(GameObject& object) {
    if (object.torn_) return;
    std::vector<Transform*> subtree = object.transform().Descendants(true);
    // Refs read empty from the start of the teardown.
    for (Transform* t : subtree) {
        GameObject& o = t->gameObject();
        o.torn_ = true;
        o.marked_ = true;
        o.MarkDead();
        for (auto& c : o.components_) {
            c->marked_ = true;
            c->torn_ = true;
            c->MarkDead();
        }
    }
    for (Transform* t : subtree) {
        for (auto& c : t->gameObject().components_) {
            if (c->on_) c->OnEngineDeactivating();
        }
    }
    for (Transform* t : subtree) {
        for (auto& c : t->gameObject().components_) {
            if (c->on_) {
                c->on_ = false;
                CallHook(*c, &Component::OnDeactivate, "OnDeactivate");
            }
        }
    }
    // Children before parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        for (auto& c : (*it)->gameObject().components_) {
            if (c->created_) CallHook(*c, &Component::OnTeardown, "OnTeardown");
        }
    }
    for (Transform* t : subtree) {
        for (auto& c : t->gameObject().components_) {
            routines_.StopAll(*c);
            CancelTimedCalls(*c, nullptr);
        }
    }
    // Detach the whole subtree from the world.
    object.transform().DetachFromParent();
    RemoveRoot(object);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) RemoveFromWorld((*it)->gameObject());
}

void World::RemoveFromWorld(GameObject& object) {
    if (object.isTemplate_) {
        auto it = std::find_if(templateObjects_.begin(), templateObjects_.end(),
                               [&](const std::unique_ptr<GameObject>& p) { return p.get() == &object; });
        if (it != templateObjects_.end()) {
            graveyard_.push_back(std::move(*it));
            templateObjects_.erase(it);
        }
        return;
    }
    std::erase(limbo_, &object);
    std::size_t index = object.worldIndex_;
    if (index >= objects_.size() || objects_[index].get() != &object) return;
    graveyard_.push_back(std::move(objects_[index]));
    if (index != objects_.size() - 1) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// copies

GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool keepWorld) {
    ActivationBatch batch(*this);
    CopyScope scope;
    int savedTarget = buildTarget_;
    if (parent) buildTarget_ = parent->gameObject().isTemplate_ ? kTemplateScene : parent->gameObject().sceneHandle_;
    if (buildTarget_ == 0 && activeScene_ == 0) buildTarget_ = kLimboScene;

    std::function<GameObject&(const GameObject&, Transform*)> copyTree = [&](const GameObject& source,
                                                                           Transform* copyParent) -> GameObject& {
        GameObject& copy = CreateObject(source.name, nullptr);
        scope.MapCopy(&source, &copy);
        copy.tag = source.tag;
        copy.layer = source.layer;
        copy.activeSelf_ = source.activeSelf_;
        // Transform first (keeping its subtype), then the rest in order.
        const Transform& sourceTransform = source.transform();
        if (typeid(sourceTransform) != typeid(Transform) && sourceTransform.cloner_) {
            auto cloned = sourceTransform.cloner_(sourceTransform);
            auto* asTransform = dynamic_cast<Transform*>(cloned.get());
            if (asTransform) {
                cloned.release();
                copy.ReplaceTransform(std::unique_ptr<Transform>(asTransform), sourceTransform.cloner_);
                // Replacing keeps the place of the transform it replaces; a copy keeps the original's.
                Transform& t = copy.transform();
                t.localPosition_ = sourceTransform.localPosition_;
                t.localRotation_ = sourceTransform.localRotation_;
                t.localScale_ = sourceTransform.localScale_;
                t.keptEuler_ = sourceTransform.keptEuler_;
                t.eulerKept_ = sourceTransform.eulerKept_;
            }
        } else {
            Transform& t = copy.transform();
            t.localPosition_ = sourceTransform.localPosition_;
            t.localRotation_ = sourceTransform.localRotation_;
            t.localScale_ = sourceTransform.localScale_;
            t.keptEuler_ = sourceTransform.keptEuler_;
            t.eulerKept_ = sourceTransform.eulerKept_;
        }
        scope.MapCopy(&sourceTransform, &copy.transform());
        if (copyParent) copy.transform().SetParent(copyParent, false);
        for (std::size_t i = 1; i < source.components_.size(); ++i) {
            const Component& sc = *source.components_[i];
            if (sc.torn_ || !sc.cloner_) continue;
            auto cloned = sc.cloner_(sc);
            if (!cloned) continue;
            Component& attached = copy.Attach(std::move(cloned), sc.cloner_);
            scope.MapCopy(&sc, &attached);
        }
        for (Transform* child : sourceTransform.children_) {
            if (!child->gameObject().torn_) copyTree(child->gameObject(), &copy.transform());
        }
        return copy;
    };

    // Flags settle once the tree exists; until then nothing is active so no hook runs early.
    GameObject& root = copyTree(original, nullptr);
    root.name = original.name + " (Clone)";
    if (parent) {
        if (keepWorld) {
            Vector3 p = original.transform().position();
            Quaternion r = original.transform().rotation();
            root.transform().SetParent(parent, false);
            root.transform().SetPosition(p);
            root.transform().SetRotation(r);
        } else {
            root.transform().SetParent(parent, false);
        }
    }
    scope.Repoint();
    buildTarget_ = savedTarget;
    bool parentActive = !root.transform().parent() || root.transform().parent()->gameObject().activeInHierarchy_;
    RefreshActiveInHierarchy(root, parentActive);
    if (!root.isTemplate_) {
        for (Transform* t : root.transform().Descendants(false)) {
            for (auto& c : t->gameObject().components_) batchPending_.push_back(c.get());
        }
    }
    return root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool keepWorld) {
    return World::Get().Instantiate(original, parent, keepWorld);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    World& world = World::Get();
    GameObject* copy = nullptr;
    {
        // Place the copy before its hooks run, as a copy made at a position would be.
        World::ActivationBatch batch(world);
        copy = &world.Instantiate(original, parent, false);
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
    }
    return *copy;
}

std::vector<GameObject*> World::AllObjectsInOrder(bool includeInactive) const {
    std::vector<GameObject*> out;
    for (int handle : loadedOrder_) {
        const SceneData* scene = FindScene(handle);
        if (!scene) continue;
        for (GameObject* root : scene->roots) {
            for (Transform* t : root->transform().Descendants(includeInactive)) {
                if (!t->gameObject().torn_) out.push_back(&t->gameObject());
            }
        }
    }
    for (GameObject* root : limbo_) {
        for (Transform* t : root->transform().Descendants(includeInactive)) out.push_back(&t->gameObject());
    }
    return out;
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* object : World::Get().AllObjectsInOrder(false)) {
        if (object->name == name) return object;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* object : World::Get().AllObjectsInOrder(false)) {
        if (object->tag == tag) return object;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* object : World::Get().AllObjectsInOrder(false)) {
        if (object->tag == tag) out.push_back(object);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// signals

namespace {
template <class Fn>
void ForActiveInOrder(std::vector<Component*> components, Fn fn) {
    std::stable_sort(components.begin(), components.end(), ByOrderThenSerial);
    for (Component* c : components) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            LogHookFailure("an application signal", *c, e);
        }
    }
}
}  // namespace

void World::SendAppPause(bool paused) {
    ForActiveInOrder(allComponents_, [paused](Component& c) { c.OnAppPause(paused); });
}

void World::SendAppFocus(bool focused) {
    ForActiveInOrder(allComponents_, [focused](Component& c) { c.OnAppFocus(focused); });
}

void World::SendAppQuit() {
    ForActiveInOrder(allComponents_, [](Component& c) { c.OnAppQuit(); });
}

// ---------------------------------------------------------------------------------------------
// timed calls

void World::AddTimedCall(const Component& host, std::string name, float delay, float rate,
                         std::function<void()> call) {
    if (!call) return;
    timedCalls_.push_back(TimedCall{RefBase(&host), &host, std::move(name), Time::timeAsDouble() + std::max(0.f, delay),
                                    rate, Time::frameCount(), nextSerial_++, std::move(call)});
}

void World::CancelTimedCalls(const Component& host, const std::string* name) {
    for (TimedCall& t : timedCalls_) {
        if (t.hostPtr == &host && (!name || t.name == *name)) t.cancelled = true;
    }
}

bool World::HasTimedCalls(const Component& host, const std::string* name) const {
    for (const TimedCall& t : timedCalls_) {
        if (!t.cancelled && t.hostPtr == &host && t.host && (!name || t.name == *name)) return true;
    }
    return false;
}

void World::RunTimedCalls() {
    if (timedCalls_.empty()) return;
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    // Due calls in due order (ties in creation order); calls added meanwhile wait for a later frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < timedCalls_.size(); ++i) {
        const TimedCall& t = timedCalls_[i];
        if (!t.cancelled && t.createdFrame < frame && t.due <= now + 1e-9) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return timedCalls_[a].due < timedCalls_[b].due;
    });
    std::vector<std::uint64_t> serials;
    for (std::size_t i : due) serials.push_back(timedCalls_[i].serial);
    for (std::uint64_t serial : serials) {
        auto it = std::find_if(timedCalls_.begin(), timedCalls_.end(),
                               [serial](const TimedCall& t) { return t.serial == serial; });
        if (it == timedCalls_.end() || it->cancelled || !it->host) continue;
        std::function<void()> call = it->call;
        if (it->repeatRate > 0.f) {
            it->due += it->repeatRate;
            if (it->due <= now) it->due = now + it->repeatRate;
        } else {
            it->cancelled = true;
        }
        try {
            call();
        } catch (const std::exception& e) {
            Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in a timed call)");
        }
    }
    std::erase_if(timedCalls_, [](const TimedCall& t) { return t.cancelled || !t.host; });
}

}  // namespace engine
