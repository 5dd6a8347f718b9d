// Destroy: marking objects and components, delayed destroys, and the teardown that runs their last
// hooks and takes them out of the world.
#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

void Destroy(Object* target, float delay) {
    // A null target, or a call when no World exists, does nothing.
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
        // Stored as a reference rather than a raw pointer, so a target that dies earlier simply
        // drops out. At time 10 with a delay of 2.5 the entry falls due at 12.5 on the scaled
        // clock.
        delayedDestroys_.push_back({RefBase(&target), Time::timeAsDouble() + delay});
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        MarkForDestroy(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        // A Transform is also a Component, so it has to be turned away before the general case.
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("Destroy: a Transform cannot be destroyed; destroy its GameObject instead");
            return;
        }
        MarkForDestroy(*component);
    }
}

// Only marks and queues; the hooks run later in ProcessDestroys. The marks count at once, since
// RunPhase and RunBegins skip marked components for the rest of the frame.
void World::MarkForDestroy(GameObject& object) {
    if (object.marked_) return;
    bool ancestorQueued = false;
    for (Transform* t = object.transform().parent(); t; t = t->parent()) {
        // A marked ancestor takes this object down with its own subtree, so a second queue entry
        // is not needed.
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
        // MarkForDestroy may just have queued the object, or an earlier Destroy did; the entry
        // goes because the teardown happens right here.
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
        // Entries with a dead target are dropped, due ones move to a separate list and the rest
        // stay.
        std::erase_if(delayedDestroys_, [&](DelayedDestroy& d) {
            if (!d.target) return true;
            if (!ClockHasReached(now, d.due)) return false;
            due.push_back(d);
            return true;
        });
        for (DelayedDestroy& d : due) {
            // A zero delay only marks and queues the target; the loop below then tears it down in
            // this same call.
            if (Object* target = d.target.GetObject()) Destroy(*target, 0.f);
        }
    }
    // Teardown hooks may destroy more; loop until the queues stay empty.
    for (int guard = 0; guard < 100 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        std::vector<Component*> components;
        // Swapping leaves the member queue empty, so whatever the hooks destroy lands there and is
        // taken in the next round.
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            // An earlier hook may already have torn this one down. The pointer can still be read,
            // because the graveyard keeps the memory until CompactLists.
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
    // Set before the hooks, so a nested teardown of the same component returns at once.
    c.torn_ = true;
    c.marked_ = true;
    c.MarkDead();
    if (c.on_) {
        c.OnEngineDeactivating();
        c.on_ = false;
        CallHook(c, &Component::OnDeactivate, "OnDeactivate");
    }
    // OnTeardown pairs with OnCreate: a component that never became active gets neither.
    if (c.created_) CallHook(c, &Component::OnTeardown, "OnTeardown");
    // Runs after the hooks so that routines and timed calls they started are removed as well.
    routines_.StopAll(c);
    CancelTimedCalls(c, nullptr);
    GameObject& owner = c.gameObject();
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != owner.components_.end()) {
        // The phase lists and queues may still hold raw pointers to this component, so it is
        // parked here instead of freed.
        graveyard_.push_back(std::move(*it));
        owner.components_.erase(it);
    }
}

void World::TeardownObject(GameObject& object) {
    if (object.torn_) return;
    // One snapshot serves all the passes below, so hooks that reparent objects do not change which
    // ones are torn down.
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
    // A separate pass, so that each component in the subtree has had its engine-side notice before
    // the first OnDeactivate.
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
    // Waits until all teardown hooks have run, since any of them may start routines or timed calls
    // on another component of the subtree.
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
    limbo_.Remove(object);
    std::size_t index = object.worldIndex_;
    // An index that no longer leads to this object means it is not in the list, so nothing is
    // removed.
    if (index >= objects_.size() || objects_[index].get() != &object) return;
    graveyard_.push_back(std::move(objects_[index]));
    // Removal in constant time: taking index 1 out of five objects moves the last one from 4 to 1,
    // updates its worldIndex_ and shrinks the list to four. The order of objects_ is therefore not
    // meaningful.
    if (index != objects_.size() - 1) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
}

}  // namespace engine
