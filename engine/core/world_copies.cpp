// Instantiate: deep copies of an object tree whose Refs into the tree aim at the copies.
#include "engine/core/world.hpp"

#include <functional>
#include <typeinfo>

namespace engine {

// Builds the whole copy first, then parents it, redirects its references, settles the active flags
// and queues its components. The hooks therefore see a finished tree.
GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool keepWorld) {
    if (original.isTemplate_) ++templateCopies_;
    // Declared before the scope so that it is destroyed after it: the hooks run once the copy
    // scope has closed. Inside a caller's batch they wait for that batch to end.
    ActivationBatch batch(*this);
    CopyScope scope;
    int savedTarget = buildTarget_;
    // New objects go to the parent's scene, or among the templates if the parent is one. With no
    // parent, no builder running and no active scene, the next line falls back to limbo.
    if (parent) buildTarget_ = parent->gameObject().isTemplate_ ? kTemplateScene : parent->gameObject().sceneHandle_;
    if (buildTarget_ == 0 && activeScene_ == 0) buildTarget_ = kLimboScene;

    // Held in a std::function so that the lambda can call itself for the children.
    std::function<GameObject&(const GameObject&, Transform*)> copyTree = [&](const GameObject& source,
                                                                           Transform* copyParent) -> GameObject& {
        GameObject& copy = CreateObject(source.name, nullptr);
        scope.MapCopy(&source, &copy);
        copy.tag = source.tag;
        copy.layer = source.layer;
        // Written directly rather than through SetActive, which would run activation hooks on a
        // half-built tree.
        copy.activeSelf_ = source.activeSelf_;
        // Transform first (keeping its subtype), then the rest in order.
        const Transform& sourceTransform = source.transform();
        // A plain Transform is already there from CreateObject; only a subtype has to be cloned
        // and swapped in.
        if (typeid(sourceTransform) != typeid(Transform) && sourceTransform.cloner_) {
            auto cloned = sourceTransform.cloner_(sourceTransform);
            if (auto* asTransform = dynamic_cast<Transform*>(cloned.get())) {
                // Ownership is given up only after the cast succeeded; otherwise the unique_ptr
                // still frees the clone.
                cloned.release();
                copy.ReplaceTransform(std::unique_ptr<Transform>(asTransform), sourceTransform.cloner_);
            }
        }
        // Replacing keeps the place of the transform it replaces; a copy keeps the original's.
        Transform& t = copy.transform();
        t.localPosition_ = sourceTransform.localPosition_;
        t.localRotation_ = sourceTransform.localRotation_;
        t.localScale_ = sourceTransform.localScale_;
        t.keptEuler_ = sourceTransform.keptEuler_;
        t.eulerKept_ = sourceTransform.eulerKept_;
        // Mapped only now, because ReplaceTransform may have exchanged the transform that
        // CreateObject made.
        scope.MapCopy(&sourceTransform, &copy.transform());
        if (copyParent) copy.transform().SetParent(copyParent, false);
        // Starts at 1 because slot 0 holds the transform, which was handled above.
        for (std::size_t i = 1; i < source.components_.size(); ++i) {
            const Component& sc = *source.components_[i];
            // Components being torn down or without a cloner are left out of the copy.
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
    // Only the root gets the suffix: "Enemy" becomes "Enemy (Clone)" while its children keep their
    // names.
    root.name = original.name + " (Clone)";
    if (parent) {
        // Take a root original at x = 5 and an unrotated, unscaled parent at x = 2. With keepWorld
        // the copy stays at world x = 5 (local 3); without it local 5 is kept and the copy lands
        // at world x = 7. Scale is not compensated in either case.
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
    // Needs the complete map: a reference may point to an object later in the tree, whose copy did
    // not exist when the referring component was cloned.
    scope.Repoint();
    buildTarget_ = savedTarget;
    bool parentActive = !root.transform().parent() || root.transform().parent()->gameObject().activeInHierarchy_;
    RefreshActiveInHierarchy(root, parentActive);
    // Copies placed among the templates never run hooks, so they are not queued. For the others
    // everything is queued, and ActivateComponents later skips what is inactive or disabled.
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
        // The inner batch ends inside this call, but the outer one keeps the depth above 0, so
        // OnCreate and OnActivate already see the position and rotation set below. Both are world
        // values, even with a parent.
        copy = &world.Instantiate(original, parent, false);
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
    }
    return *copy;
}

}  // namespace engine
