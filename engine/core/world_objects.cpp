// Creating objects and attaching components, and the walks over every live object (Find helpers).
#include "engine/core/world.hpp"

#include <memory>

#include "engine/core/transform.hpp"

namespace engine {

// Picks the scene for CreateObject, with 0 meaning unset in both fields. A build target wins over
// the active scene: with buildTarget_ 5 and activeScene_ 2 the object goes to 5, and with both 0
// it goes to limbo.
int World::TargetSceneForNewObject() const {
    if (buildTarget_ != 0) return buildTarget_;
    if (activeScene_ != 0) return activeScene_;
    return kLimboScene;
}

// The World owns the result, in templateObjects_ or objects_, and the caller only gets a
// reference. The Transform is attached before anything else so that it takes components_[0], the
// slot ReplaceTransform swaps.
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
        // Read before the push, so the index is the slot the object is about to take: with three
        // objects stored it gets 3.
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

// Gives the component its place in the (order, serial) sorting. The execution order is read once
// here and cached; the lists hold plain pointers, as the GameObject keeps ownership.
void World::RegisterComponent(Component& c) {
    c.serial_ = nextSerial_++;
    c.order_ = c.ExecutionOrder();
    allComponents_.push_back(&c);
    // Everything but a Transform, or a class derived from it, joins all four pending lists,
    // whichever hooks it has.
    if (dynamic_cast<Transform*>(&c) == nullptr) {
        tickList_.pending.push_back(&c);
        lateTickList_.pending.push_back(&c);
        fixedTickList_.pending.push_back(&c);
        guiList_.pending.push_back(&c);
    }
}

// Takes ownership and links the component to its object before registering it. The reference stays
// valid because moving the unique_ptr does not move the component itself.
Component& GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    World::AssertMainThread();
    Component& c = *component;
    c.gameObject_ = this;
    c.cloner_ = cloner;
    components_.push_back(std::move(component));
    World& world = World::Get();
    world.RegisterComponent(c);
    // A component added to an object already marked shares that mark.
    if (marked_) c.marked_ = true;
    if (activeInHierarchy_ && !isTemplate_) {
        // Inside a batch, activation is put off by queueing the component; otherwise it happens
        // before Attach returns. Components of inactive or template objects are registered but not
        // activated here.
        if (world.batchDepth_ > 0) {
            world.batchPending_.push_back(&c);
        } else {
            world.ActivateComponents({&c});
        }
    }
    return c;
}

// Swaps in another Transform while keeping the local pose and the place in the hierarchy. It
// relies on the old one sitting in components_[0].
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
        // Overwriting the parent's entry in place keeps the sibling order, which removing and
        // appending would change.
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
    // The old Transform must move to the graveyard before slot 0 is reassigned, or the assignment
    // would delete it while pointers to it may still be in use.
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

// Handles of zero or below, which are not ordinary scenes, come out as Scene(0).
Scene GameObject::scene() const { return Scene(sceneHandle_ > 0 ? sceneHandle_ : 0); }

// ---------------------------------------------------------------------------------------------
// walks over every object

std::vector<GameObject*> World::AllObjectsInOrder(bool includeInactive) const {
    // Collects raw pointers scene by scene in loadedOrder_, root by root, with limbo last. Callers
    // loop over this separate list, not over the live root lists.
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

// Returns the first exact match in walk order, so duplicates resolve to the earliest one. Inactive
// objects are not searched, and each call builds the whole list anew.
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

}  // namespace engine
