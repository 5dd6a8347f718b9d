// Activation: batches that collect components coming into being or becoming active and run their
// OnCreate and OnActivate in hierarchy order when the outermost batch ends; SetActive and enabling.
#include "engine/core/world.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/world_hooks.hpp"

namespace engine {

// Batches nest through a counter and only the outermost one flushes. The positioned Instantiate
// opens a batch around the one inside World::Instantiate, so the depth goes 1, 2, 1, 0 and hooks
// run only at 0.
World::ActivationBatch::ActivationBatch(World& world) : world_(world) { ++world_.batchDepth_; }

World::ActivationBatch::~ActivationBatch() {
    // The depth is back at 0 before the flush, so an activation caused by one of the flushed hooks
    // runs at once instead of being queued.
    if (--world_.batchDepth_ == 0) world_.FinishBatch();
}

void World::FinishBatch() {
    if (batchPending_.empty()) return;
    // The set folds duplicates: a component queued by both a copy and a SetActive in the same
    // batch is activated once.
    std::unordered_set<Component*> pending(batchPending_.begin(), batchPending_.end());
    // Emptied before any hook runs, because a hook may open its own batch and fill this list
    // again.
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
        // Root positions are looked up once here so that the comparator stays cheap. A scene
        // without a root list gives key 0.
        const RootList* roots = RootsOf(top->sceneHandle_);
        rootIndex[top] = roots ? roots->OrderKey(*top) : 0;
    }
    // Scenes go by ascending handle, so limbo (-2) comes before a scene with a positive handle;
    // roots of one scene keep their root order.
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

// Two passes make sure that every OnCreate due in this list has run before the first OnActivate,
// so OnActivate may rely on what its neighbours set up. The stable sort keeps the caller's
// hierarchy order among equal execution orders: A(0), B(-10), C(0) run as B, A, C.
void World::ActivateComponents(std::vector<Component*> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // Pass 1: OnCreate on every component that never had it.
    for (Component* c : list) {
        // The flags are read again for each component because an earlier hook in this loop may
        // have destroyed or deactivated it.
        if (c->created_ || c->torn_ || c->marked_) continue;
        // A component on an inactive object stays uncreated until the object becomes active.
        // enabled_ is not tested here, so a disabled component on an active object still gets
        // OnCreate, but no OnActivate.
        if (!c->gameObject().activeInHierarchy_) continue;
        // Set before the call, so a hook that re-enters activation cannot run OnCreate twice, and
        // a hook that throws still counts as created.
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
        // beginQueued_ keeps one entry per component in the queue: one that goes off and on again
        // before its OnBegin still has its old entry.
        if (!c->begun_ && !c->beginQueued_) {
            c->beginQueued_ = true;
            beginQueue_.push_back(c);
        }
    }
}

// A std::exception from a hook is logged and swallowed here, so one failing component does not
// keep the rest of the list from getting their hooks.
void World::CallHook(Component& c, void (Component::*hook)(), const char* hookName) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        detail::LogHookFailure(hookName, c, e);
    }
}

// Gathers without filtering; ActivateComponents and the deactivation loops test the state of each
// component themselves.
void World::CollectActivation(GameObject& root, std::vector<Component*>& out) {
    for (Transform* t : root.transform().Descendants(false)) {
        for (auto& c : t->gameObject().components_) out.push_back(c.get());
    }
}

// Works from the top down, since each child needs its parent's new value. A child with activeSelf_
// true under an inactive parent gets false but keeps its own flag, so it comes back when the
// parent does. Templates are inactive whatever their flags say.
void World::RefreshActiveInHierarchy(GameObject& object, bool parentActive) {
    object.activeInHierarchy_ = !object.isTemplate_ && parentActive && object.activeSelf_;
    for (Transform* child : object.transform().children_) {
        RefreshActiveInHierarchy(child->gameObject(), object.activeInHierarchy_);
    }
}

void GameObject::SetActive(bool active) {
    World::AssertMainThread();
    if (activeSelf_ == active) return;
    // Must be read before activeSelf_ changes: ApplyActiveChange compares old and new effective
    // state to decide which hooks to run.
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    // A root has no parent to hold it back, so it counts as having an active one.
    const bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy_;
    World::Get().ApplyActiveChange(*this, wasActive, parentActive);
}

void World::ApplyActiveChange(GameObject& object, bool wasActive, bool parentActive) {
    const bool nowActive = !object.isTemplate_ && parentActive && object.activeSelf_;
    // Flipping the own flag under an inactive parent goes from false to false: no hooks are due.
    if (nowActive == wasActive) {
        RefreshActiveInHierarchy(object, parentActive);
        return;
    }
    if (nowActive) {
        // The flags must be fresh before activation, because ActivateComponents skips components
        // whose object is not active in the hierarchy.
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
    // Every component gets the engine-side notice before the first OnDeactivate runs, whether or
    // not it was on.
    for (Component* c : affected) {
        if (!c->torn_) c->OnEngineDeactivating();
    }
    for (Component* c : affected) {
        if (c->on_ && !c->torn_) {
            c->on_ = false;
            CallHook(*c, &Component::OnDeactivate, "OnDeactivate");
        }
    }
    // Stopping comes after the hooks, so routines started inside OnDeactivate are stopped too.
    // SetComponentEnabled makes no such call when it turns a component off.
    for (Component* c : affected) routines_.StopAll(*c);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // On an inactive object only the flag is stored; ActivateComponents reads it when the object
    // becomes active.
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

}  // namespace engine
