/*
 * Finds the pairs of overlapping 3D colliders in which at least one is a trigger and hands each
 * step's whole set to an OverlapPairs tracker. Get creates a scene per World and adds its Step to
 * the fixed step; the added lambda holds the owning pointer, while the two file-level variables
 * only observe. Colliders come and go through Register and Unregister, which store plain pointers.
 */
#include "engine/physics/physics_scene3d.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider3d.hpp"
#include "engine/physics/overlap_pairs.hpp"

namespace engine::physics_detail {

namespace {

std::weak_ptr<PhysicsScene3D> gLive;
// Only compared, never dereferenced, so it may outlast the World it points to.
const World* gWorld = nullptr;

}  // namespace

struct PhysicsScene3D::Impl {
    std::vector<Collider3D*> colliders;
    OverlapPairs<Collider3D> overlaps;
};

PhysicsScene3D::PhysicsScene3D() : impl_(std::make_unique<Impl>()) {}
PhysicsScene3D::~PhysicsScene3D() = default;

PhysicsScene3D* PhysicsScene3D::Find() {
    World* world = World::Current();
    if (!world || gWorld != world) return nullptr;
    return gLive.lock().get();
}

PhysicsScene3D& PhysicsScene3D::Get() {
    World& world = World::Get();
    // Both tests are needed: a live scene may belong to another World, and a new World may sit at
    // the old address after the old scene has expired.
    if (auto live = gLive.lock(); live && gWorld == &world) return *live;
    auto scene = std::make_shared<PhysicsScene3D>();
    world.AddSystem(FramePhase::FixedStep, [scene] { scene->Step(); }, 10);
    gLive = scene;
    gWorld = &world;
    return *scene;
}

void PhysicsScene3D::Register(Collider3D& c) {
    if (c.rt_.registered) return;
    c.rt_.registered = true;
    impl_->colliders.push_back(&c);
}

void PhysicsScene3D::Unregister(Collider3D& c) {
    if (!c.rt_.registered) return;
    c.rt_.registered = false;
    std::erase(impl_->colliders, &c);
}

void PhysicsScene3D::EndOverlaps(Collider3D& c, bool otherSideNow) { impl_->overlaps.EndAll(c, otherSideNow); }

void PhysicsScene3D::FlushDepartures(Collider3D& c) { impl_->overlaps.FlushDepartures(c); }

const std::vector<Collider3D*>& PhysicsScene3D::Colliders() const { return impl_->colliders; }

void PhysicsScene3D::Step() {
    // Iterating a copy keeps the indices steady if the registered list changes meanwhile.
    std::vector<Collider3D*> all = impl_->colliders;
    for (Collider3D* c : all) c->rt_.world = c->WorldShape();
    OverlapPairs<Collider3D>::Found found;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Starting at i + 1 visits each pair once: 4 colliders give 6 tests.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            Collider3D& x = *all[i];
            Collider3D& y = *all[j];
            if (!x.isTrigger() && !y.isTrigger()) continue;
            if (x.isMarkedForDestroy() || y.isMarkedForDestroy() || &x.gameObject() == &y.gameObject()) continue;
            if (!x.rt_.world.valid || !y.rt_.world.valid || !ShapesOverlap(x.rt_.world, y.rt_.world)) continue;
            found.push_back(OverlapPairs<Collider3D>::Make(x, y));
        }
    }
    impl_->overlaps.Update(std::move(found));
}

}  // namespace engine::physics_detail
