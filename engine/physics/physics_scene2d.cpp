/*
 * Runs the 2D simulation on a Box2D world and keeps it in step with the engine's transforms, in
 * both directions. Step first pulls transform writes and pending moves into the bodies, refreshes
 * the cached world shapes, rebuilds fixtures that changed and sets masses; after the Box2D step it
 * writes poses back, refreshes again and reports overlaps and contacts. Colliders and bodies join
 * and leave through Register and Unregister, and their runtime state sits in their rt_ member. A
 * separate bounding-box tree serves the queries and the trigger pass, so neither depends on
 * fixtures.
 */
#include "engine/physics/physics_scene2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/overlap_pairs.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine::physics_detail {

void BuildWorldShape(const Collider2D& collider, Vector3 position, Quaternion rotation, Vector3 scale, Shape2D& out);
void EnsureGravityReset();

namespace {

// Weak, so that this global does not keep a scene alive once its World has let go of it. gWorld
// records which World the scene belongs to, and both are checked before the scene is handed out.
std::weak_ptr<PhysicsScene2D> gLive;
const World* gWorld = nullptr;

// Returns the direction of the rotated x axis in the xy plane, in radians from -pi to pi. Full
// turns are lost: a rotation of 270 degrees about z turns the axis to (0, -1) and reads back as
// about -pi/2.
float AngleOf(const Quaternion& rotation) {
    Vector3 right = rotation * Vector3::right();
    return std::atan2(right.y, right.x);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The smaller serial goes into the upper half, so the key is the same whichever collider comes
// first: serials 7 and 3 give (3 << 32) | 7 in both orders.
std::uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
    std::uint64_t x = a.creationSerial(), y = b.creationSerial();
    if (x > y) std::swap(x, y);
    return (x << 32) | (y & 0xffffffffu);
}

// Exact on purpose: a tolerance would let slow movement go unnoticed. NaN compares unequal to
// itself, so a pose holding NaN counts as changed at each check.
bool SameFloats(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameFloats(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Compares body-local parts in order. Converting to local space leaves a little rounding noise,
// which the tolerance absorbs; an exact test would rebuild the fixtures of a moving body again and
// again, and its Box2D contacts would be lost with them.
bool SameParts(const std::vector<ConvexPart>& a, const std::vector<ConvexPart>& b) {
    constexpr float eps = 1e-5f;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].circle != b[i].circle || a[i].points.size() != b[i].points.size()) return false;
        if (a[i].circle) {
            if ((a[i].center - b[i].center).sqrMagnitude() > eps * eps) return false;
            if (std::fabs(a[i].radius - b[i].radius) > eps) return false;
        }
        for (std::size_t j = 0; j < a[i].points.size(); ++j) {
            if ((a[i].points[j] - b[i].points[j]).sqrMagnitude() > eps * eps) return false;
        }
    }
    return true;
}

enum class ContactHook { Begin, Stay, End };

void DeliverContact(Collider2D& self, Collision2D& collision, ContactHook hook) {
    if (!self.IsAlive() || self.isMarkedForDestroy() || !self.gameObject().activeInHierarchy()) return;
    std::vector<Component*> list;
    // The pointers are copied first, so a hook that adds a component does not disturb the loop.
    // Liveness is checked again before each call because an earlier hook may have marked a later
    // component for destruction. A std::exception from one hook is logged and the rest still run.
    for (const auto& c : self.gameObject().components()) list.push_back(c.get());
    for (Component* c : list) {
        if (!c->IsAlive() || c->isMarkedForDestroy()) continue;
        try {
            switch (hook) {
                case ContactHook::Begin: c->OnContactBegin(collision); break;
                case ContactHook::Stay: c->OnContactStay(collision); break;
                case ContactHook::End: c->OnContactEnd(collision); break;
            }
        } catch (const std::exception& e) {
            Log::Exception(e, "Contact hook on \"" + c->gameObject().name + "\": ");
        }
    }
}

}  // namespace

struct PhysicsScene2D::Impl : b2ContactListener {
    b2World world{b2Vec2(0.f, -9.81f)};
    // Holds a box for each registered collider with a non-empty shape, triggers included. Triggers
    // get no fixtures, so the world's own broad phase would not find them.
    b2DynamicTree tree;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;  // registration order
    std::uint64_t nextOrder = 1;

    OverlapPairs<Collider2D> overlaps;

    // Here a is the collider with the smaller creation serial, matching the order in PairKey. The
    // Refs are asked again before a side is notified, since a collider can go away between steps
    // or inside a hook.
    struct ContactPair {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        Collider2D* rawA;
        Collider2D* rawB;
        Vector2 relative;  // b's velocity minus a's
        std::vector<ContactPoint2D> points;  // normals from a towards b
    };
    std::map<std::uint64_t, ContactPair> contacts;
    std::map<std::uint64_t, Vector2> firstTouch;  // relative velocity when Box2D saw the touch begin
    bool stepping = false;

    Impl() { world.SetContactListener(this); }
    ~Impl() override { world.SetContactListener(nullptr); }

    static Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

    // Box2D's collision phase runs ahead of its velocity solver, so a touch reported from there
    // still shows the approach speed that the response then removes. The value is kept as b's
    // velocity minus a's with a the older collider, hence the sign change when the fixtures come
    // the other way round.
    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        Vector2 rel(vb.x - va.x, vb.y - va.y);
        if (a->creationSerial() > b->creationSerial()) rel = -rel;
        firstTouch[PairKey(*a, *b)] = rel;
    }

    // Fixtures are removed through the body that holds them, so this must run while that body
    // still exists. Box2D recomputes a body's mass when a fixture goes, which overwrites the
    // configured one; massDirty makes ApplyMass set it again. Own static bodies carry a null user
    // pointer and skip that.
    void DestroyFixtures(Collider2D& c) {
        if (c.rt_.fixtureBody) {
            for (b2Fixture* f : c.rt_.fixtures) c.rt_.fixtureBody->DestroyFixture(f);
            if (auto* rb = reinterpret_cast<Rigidbody2D*>(c.rt_.fixtureBody->GetUserData().pointer)) rb->rt_.massDirty = true;
        }
        c.rt_.fixtures.clear();
        c.rt_.fixtureBody = nullptr;
        c.rt_.fixtureShape.clear();
    }

    // Rebuilds the world shape and the tree box when the pose, the scale or shapeVersion_ differs
    // from what the cache was built with. For an unmoved collider this costs a few comparisons,
    // which is why it can run before each query.
    void RefreshOne(Collider2D& c) {
        const Transform& t = c.transform();
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        Vector3 s = t.lossyScale();
        auto& rt = c.rt_;
        if (rt.poseVersion == c.shapeVersion_ && SameFloats(p, rt.posePosition) && SameFloats(q, rt.poseRotation) &&
            SameFloats(s, rt.poseScale)) {
            return;
        }
        // Must be read before the shape is rebuilt, since the difference between the two centres
        // is the motion given to MoveProxy.
        const Vector2 oldCenter = (rt.world.min + rt.world.max) * 0.5f;
        rt.posePosition = p;
        rt.poseRotation = q;
        rt.poseScale = s;
        rt.poseVersion = c.shapeVersion_;
        if (!Finite(p) || !Finite(s)) {
            rt.world = Shape2D{};
        } else {
            BuildWorldShape(c, p, q, s, rt.world);
        }
        // An empty shape, such as that of a non-finite position or scale, leaves the tree, so
        // queries and overlaps skip the collider. The proxy is created anew once the shape has
        // parts again.
        if (rt.world.empty()) {
            if (rt.proxy >= 0) tree.DestroyProxy(rt.proxy);
            rt.proxy = -1;
            return;
        }
        b2AABB box;
        box.lowerBound.Set(rt.world.min.x, rt.world.min.y);
        box.upperBound.Set(rt.world.max.x, rt.world.max.y);
        if (rt.proxy < 0) {
            rt.proxy = tree.CreateProxy(box, &c);
        } else {
            // The tree stretches fat boxes along the motion; the motion is that of the exact box
            // (measured from the fat one, the stretch would feed on itself).
            const Vector2 newCenter = (rt.world.min + rt.world.max) * 0.5f;
            tree.MoveProxy(rt.proxy, box, b2Vec2(newCenter.x - oldCenter.x, newCenter.y - oldCenter.y));
        }
    }

    void Refresh() {
        for (Collider2D* c : colliders) RefreshOne(*c);
    }

    // Returns colliders whose tree box meets the given box. The tree pads its boxes, so a result
    // is a candidate and callers still have to test the exact shape.
    std::vector<Collider2D*> Query(Vector2 min, Vector2 max) {
        struct Collect {
            b2DynamicTree* tree;
            std::vector<Collider2D*> out;
            bool QueryCallback(int32 id) {
                out.push_back(static_cast<Collider2D*>(tree->GetUserData(id)));
                return true;
            }
        } collect{&tree, {}};
        b2AABB box;
        box.lowerBound.Set(min.x, min.y);
        box.upperBound.Set(max.x, max.y);
        tree.Query(&collect, box);
        return std::move(collect.out);
    }

    // --- before the step: bodies follow transform writes and pending moves, fixtures follow colliders ---

    struct Held {
        Rigidbody2D* body;
        b2Vec2 velocity;
        float angular;
        b2Vec2 frozenPosition;
    };

    void PullBodies(float dt, std::vector<Held>& held) {
        for (Rigidbody2D* rb : bodies) {
            b2Body* body = rb->rt_.body;
            if (!body) continue;
            rb->PushSettings();
            const Transform& t = rb->transform();
            Vector3 p = t.position();
            float angle = AngleOf(t.rotation());
            // The synced values are what the transform read after the last write-back, so a
            // difference means that something else moved it. The body then jumps there and is
            // woken, since a sleeping body would not react to its new surroundings.
            if (p.x != rb->rt_.syncedPosition.x || p.y != rb->rt_.syncedPosition.y || angle != rb->rt_.syncedAngle) {
                const bool wasFinite = std::isfinite(rb->rt_.syncedPosition.x) && std::isfinite(rb->rt_.syncedPosition.y) &&
                                       std::isfinite(rb->rt_.syncedAngle);
                if (Finite(p) && std::isfinite(angle)) {
                    body->SetTransform({p.x, p.y}, angle);
                    body->SetAwake(true);
                } else if (wasFinite) {  // once, not every step while it stays broken
                    Log::Error("Rigidbody2D on \"" + rb->name() + "\": the transform is not finite; the body stays");
                }
                // Stored even when not finite: wasFinite is then false on the next step, which
                // keeps the error from being logged again.
                rb->rt_.syncedPosition = p;
                rb->rt_.syncedAngle = angle;
            }
            Held h{rb, body->GetLinearVelocity(), body->GetAngularVelocity(), body->GetPosition()};
            if (rb->rt_.hasMove && body->GetType() != b2_staticBody) {
                b2Vec2 target(rb->rt_.moveTarget.x, rb->rt_.moveTarget.y);
                // Picks the velocity that covers the gap in one step, so the body pushes what is
                // in its way instead of jumping over it. A target 0.5 units away with dt 0.02
                // gives 25 units per second.
                body->SetLinearVelocity((1.f / dt) * (target - body->GetPosition()));
                body->SetAwake(true);
            }
            if (rb->rt_.hasTurn && body->GetType() != b2_staticBody) {
                body->SetAngularVelocity((rb->rt_.turnTarget - body->GetAngle()) / dt);
                body->SetAwake(true);
            }
            b2Vec2 v = body->GetLinearVelocity();
            if (rb->constraints() & kFreezePositionX) v.x = 0.f;
            if (rb->constraints() & kFreezePositionY) v.y = 0.f;
            body->SetLinearVelocity(v);
            held.push_back(h);
        }
    }

    // Settles for each collider which body should carry its fixtures: none for a trigger, an empty
    // shape or one marked for destruction, the attached rigidbody's body if it has one, and
    // otherwise a static body of its own. Relies on Refresh having just run, because it reads
    // rt.world and the cached pose.
    void SyncFixtures() {
        for (Collider2D* c : colliders) {
            auto& rt = c->rt_;
            b2Body* desired = nullptr;
            if (!c->isTrigger() && !rt.world.empty() && !c->isMarkedForDestroy()) {
                Rigidbody2D* rb = c->attachedRigidbody();
                if (rb && rb->rt_.body) {
                    desired = rb->rt_.body;
                } else {
                    const Transform& t = c->transform();
                    b2Vec2 at(rt.posePosition.x, rt.posePosition.y);
                    float angle = AngleOf(rt.poseRotation);
                    if (!rt.ownBody) {
                        b2BodyDef def;
                        def.type = b2_staticBody;
                        def.position = at;
                        def.angle = angle;
                        rt.ownBody = world.CreateBody(&def);
                    } else if (rt.ownBody->GetPosition() != at || rt.ownBody->GetAngle() != angle) {
                        rt.ownBody->SetTransform(at, angle);
                    }
                    (void)t;
                    desired = rt.ownBody;
                }
            }
            std::vector<ConvexPart> local;
            if (desired) {
                const b2Transform& xf = desired->GetTransform();
                // Fixtures live in body space, so the world parts are brought there. A part
                // centred at (5, 2) on an unrotated body at (4, 2) becomes (1, 0), and stays (1,
                // 0) when both move by 3, so plain motion leaves the fixtures in place.
                for (const ConvexPart& part : rt.world.parts) {
                    ConvexPart p = part;
                    if (p.circle) {
                        b2Vec2 v = b2MulT(xf, b2Vec2(p.center.x, p.center.y));
                        p.center = {v.x, v.y};
                    }
                    for (Vector2& q : p.points) {
                        b2Vec2 v = b2MulT(xf, b2Vec2(q.x, q.y));
                        q = {v.x, v.y};
                    }
                    local.push_back(std::move(p));
                }
            }
            const bool materialChanged = rt.fixtureMaterial.friction != c->material_.friction ||
                                         rt.fixtureMaterial.bounciness != c->material_.bounciness;
            // A new body, a changed material or a changed local shape each call for new fixtures.
            // DestroyFixtures empties the list, which is what makes the creation at the end of the
            // loop run.
            if (!rt.fixtures.empty() && (rt.fixtureBody != desired || materialChanged || !SameParts(local, rt.fixtureShape))) {
                DestroyFixtures(*c);
            }
            // Comes after DestroyFixtures, because destroying a body frees its fixtures and would
            // leave dangling pointers in rt.fixtures.
            if (!desired && rt.ownBody) {
                world.DestroyBody(rt.ownBody);
                rt.ownBody = nullptr;
            }
            if (desired && rt.fixtures.empty()) CreateFixtures(*c, desired, std::move(local));
        }
    }

    void AddFixture(Collider2D& c, b2Body* body, const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        // With density 1 the mass from Box2D equals the area; ApplyMassNow then uses its ratio to
        // the configured mass. The user pointer is what ColliderOf reads to get from a fixture
        // back to its collider.
        def.density = 1.f;
        def.friction = c.material_.friction;
        def.restitution = c.material_.bounciness;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.rt_.fixtures.push_back(body->CreateFixture(&def));
    }

    // Box2D polygons hold at most b2_maxPolygonVertices points and refuse slivers; we hand it only
    // what it accepts (welding points as it does) and fan larger outlines into triangles.
    static bool PolygonOk(const std::vector<b2Vec2>& points) {
        if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
        const float weld = 0.5f * b2_linearSlop;
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                if (b2DistanceSquared(points[i], points[j]) < weld * weld) return false;
            }
        }
        // Signed area by the cross-product sum, so the winding matters. The points (0,0), (1,0),
        // (0,1) sum to 1 and give 0.5, while the reverse order gives -0.5 and is refused.
        float area = 0.f;
        for (std::size_t i = 0; i < points.size(); ++i) area += b2Cross(points[i], points[(i + 1) % points.size()]);
        return area * 0.5f > b2_linearSlop * b2_linearSlop;
    }

    void CreateFixtures(Collider2D& c, b2Body* body, std::vector<ConvexPart> local) {
        for (const ConvexPart& part : local) {
            if (part.circle) {
                b2CircleShape circle;
                circle.m_p.Set(part.center.x, part.center.y);
                circle.m_radius = part.radius;
                AddFixture(c, body, circle);
                continue;
            }
            std::vector<b2Vec2> points;
            for (Vector2 p : part.points) points.push_back({p.x, p.y});
            std::vector<std::vector<b2Vec2>> chunks;
            if (points.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
                chunks.push_back(points);
            } else {
                // The fan relies on the part being convex. With a vertex limit of 8, an outline of
                // 10 points becomes 8 triangles, from (0, 1, 2) to (0, 8, 9), all sharing point 0.
                for (std::size_t i = 1; i + 1 < points.size(); ++i) chunks.push_back({points[0], points[i], points[i + 1]});
            }
            for (const auto& chunk : chunks) {
                if (!PolygonOk(chunk)) continue;
                b2PolygonShape polygon;
                polygon.Set(chunk.data(), static_cast<int32>(chunk.size()));
                AddFixture(c, body, polygon);
            }
        }
        // Remembers what the fixtures were built from, so that the next SyncFixtures can tell
        // whether they still fit. Adding fixtures also makes Box2D recompute the mass, hence
        // massDirty on a rigidbody's body.
        c.rt_.fixtureBody = body;
        c.rt_.fixtureShape = std::move(local);
        c.rt_.fixtureMaterial = c.material_;
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) rb->rt_.massDirty = true;
    }

    // Box2D derives mass from fixture areas; ours is set on the body, so scale to it.
    void ApplyMass() {
        for (Rigidbody2D* rb : bodies) {
            if (!rb->rt_.body || !rb->rt_.massDirty) continue;
            PhysicsScene2D::ApplyMassNow(*rb);
        }
    }

    // --- after the step ---

    void PushBodies(const std::vector<Held>& held) {
        for (const Held& h : held) {
            Rigidbody2D* rb = h.body;
            b2Body* body = rb->rt_.body;
            if (!body) continue;
            b2Vec2 position = body->GetPosition();
            float angle = body->GetAngle();
            bool teleport = false;
            if (rb->rt_.hasMove) {
                // Lands exactly on the target, even if rounding or a collision left the body short
                // of it. The velocity that PullBodies put in to get there is replaced by the one
                // held from before, so a move does not leave the body flying on.
                position = {rb->rt_.moveTarget.x, rb->rt_.moveTarget.y};
                rb->rt_.hasMove = false;
                body->SetLinearVelocity(h.velocity);
                teleport = true;
            }
            if (rb->rt_.hasTurn) {
                angle = rb->rt_.turnTarget;
                rb->rt_.hasTurn = false;
                body->SetAngularVelocity(h.angular);
                teleport = true;
            }
            // Read after the restores above, so that a frozen axis also loses its part of a
            // restored velocity.
            b2Vec2 v = body->GetLinearVelocity();
            if (rb->constraints() & kFreezePositionX) {
                position.x = h.frozenPosition.x;
                v.x = 0.f;
                teleport = true;
            }
            if (rb->constraints() & kFreezePositionY) {
                position.y = h.frozenPosition.y;
                v.y = 0.f;
                teleport = true;
            }
            if (teleport) {
                body->SetTransform(position, angle);
                body->SetLinearVelocity(v);
            }
            if (!position.IsValid() || !std::isfinite(angle) || !body->GetLinearVelocity().IsValid()) {
                // Overflowing forces: put the body back where it was, at rest, rather than spread NaN.
                Log::Error("Rigidbody2D on \"" + rb->name() + "\": the simulation overflowed; the body was stopped");
                body->SetTransform({rb->rt_.syncedPosition.x, rb->rt_.syncedPosition.y}, rb->rt_.syncedAngle);
                body->SetLinearVelocity(b2Vec2_zero);
                body->SetAngularVelocity(0.f);
                continue;
            }
            // A body that ended where it started leaves its transform untouched.
            if (position.x == rb->rt_.syncedPosition.x && position.y == rb->rt_.syncedPosition.y &&
                angle == rb->rt_.syncedAngle) {
                continue;
            }
            Transform& t = rb->transform();
            Vector3 now = t.position();
            // The simulation has no z, so the transform keeps its own. The rotation is rewritten
            // when it is off by more than 1e-6 radians, and then as a pure turn about z.
            if (position.x != now.x || position.y != now.y) t.SetPosition(Vector3(position.x, position.y, now.z));
            if (std::fabs(angle - AngleOf(t.rotation())) > 1e-6f) {
                t.SetRotation(Quaternion::Euler(0.f, 0.f, angle * Mathf::Rad2Deg));
            }
            // What the transform reads back, so rounding is not taken for a write next step.
            rb->rt_.syncedPosition = t.position();
            rb->rt_.syncedAngle = AngleOf(t.rotation());
        }
    }

    // Collects the overlapping pairs that involve a trigger, using the shapes refreshed after the
    // write-back, and passes the full set to overlaps. Colliders on the same game object are not
    // paired. Two triggers meet each other in both searches, and the pair is kept from the side of
    // the older one.
    void OverlapPass() {
        OverlapPairs<Collider2D>::Found found;
        for (Collider2D* t : colliders) {
            if (!t->isTrigger() || t->rt_.world.empty() || t->isMarkedForDestroy()) continue;
            for (Collider2D* o : Query(t->rt_.world.min, t->rt_.world.max)) {
                if (o == t || o->isMarkedForDestroy() || &o->gameObject() == &t->gameObject()) continue;
                if (o->isTrigger() && o->creationSerial() < t->creationSerial()) continue;  // found from o's side
                if (ShapesOverlap(t->rt_.world, o->rt_.world)) found.push_back(OverlapPairs<Collider2D>::Make(*t, *o));
            }
        }
        overlaps.Update(std::move(found));
    }

    // Compares the pairs touching now with those of the previous step and delivers End for pairs
    // that are gone, Begin for new ones and Stay for the others. The Box2D contact list is read to
    // its end before the first hook runs, because a hook may destroy fixtures and with them
    // contacts.
    void ContactPass() {
        std::map<std::uint64_t, ContactPair> now;
        for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
            if (!contact->IsTouching() || !contact->IsEnabled()) continue;
            Collider2D* a = ColliderOf(contact->GetFixtureA());
            Collider2D* b = ColliderOf(contact->GetFixtureB());
            if (!a || !b || a == b) continue;
            bool flip = a->creationSerial() > b->creationSerial();
            if (flip) std::swap(a, b);
            std::uint64_t key = PairKey(*a, *b);
            // Several Box2D contacts can belong to one pair of colliders, for instance when an
            // outline was split into triangles. They share one entry and add their points to it,
            // so a hook is called once per pair and side.
            auto [it, fresh] = now.try_emplace(key);
            ContactPair& entry = it->second;
            if (fresh) {
                entry.a = a;
                entry.b = b;
                entry.rawA = a;
                entry.rawB = b;
                b2Vec2 va = a->rt_.fixtureBody ? a->rt_.fixtureBody->GetLinearVelocity() : b2Vec2_zero;
                b2Vec2 vb = b->rt_.fixtureBody ? b->rt_.fixtureBody->GetLinearVelocity() : b2Vec2_zero;
                entry.relative = {vb.x - va.x, vb.y - va.y};
            }
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            // Box2D's normal points from fixture A to fixture B. Swapping the colliders into
            // serial order turns it round, which keeps the stored normals running from a to b.
            b2Vec2 n = flip ? -wm.normal : wm.normal;
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
                entry.points.push_back({{wm.points[i].x, wm.points[i].y}, {n.x, n.y}, wm.separations[i]});
            }
        }

        auto sideOf = [](ContactPair& pair, bool forA) {
            Collision2D c;
            Collider2D* other = forA ? pair.b.get() : pair.a.get();
            c.collider = other;
            c.ownCollider = forA ? pair.rawA : pair.rawB;
            c.gameObject = other ? &other->gameObject() : nullptr;
            c.rigidbody = other ? other->attachedRigidbody() : nullptr;
            c.relativeVelocity = forA ? pair.relative : -pair.relative;
            for (const ContactPoint2D& p : pair.points) {
                // Stored from a towards b; each side sees the normal pointing at itself.
                c.contacts.push_back({p.point, forA ? -p.normal : p.normal, p.separation});
            }
            return c;
        };

        for (auto& [key, old] : contacts) {
            if (now.count(key)) continue;
            // An ended contact has no points left to report. Its relative velocity is the one
            // stored at the last step in which the pair touched.
            old.points.clear();
            if (Collider2D* a = old.a.get()) {
                Collision2D c = sideOf(old, true);
                DeliverContact(*a, c, ContactHook::End);
            }
            if (Collider2D* b = old.b.get()) {
                Collision2D c = sideOf(old, false);
                DeliverContact(*b, c, ContactHook::End);
            }
        }
        std::map<std::uint64_t, ContactPair> previous;
        // The stored set is replaced before the Begin and Stay hooks run, so InOverlapOrContact
        // called from one of them sees this step's contacts. The loop runs over the local copy.
        previous.swap(contacts);
        contacts = now;
        for (auto& [key, pair] : now) {
            bool fresh = !previous.count(key);
            if (fresh) {
                // By now the solver has taken out the approach speed, so a first touch reports the
                // velocity noted in BeginContact. For ground at rest (older) and a ball falling at
                // 5, that is (0, -5) as the ground sees it and (0, 5) as the ball does.
                if (auto it = firstTouch.find(key); it != firstTouch.end()) pair.relative = it->second;
            }
            ContactHook hook = fresh ? ContactHook::Begin : ContactHook::Stay;
            if (Collider2D* a = pair.a.get()) {
                Collision2D c = sideOf(pair, true);
                DeliverContact(*a, c, hook);
            }
            // Looked up after a's hooks have run, so a collider that they destroyed is passed
            // over.
            if (Collider2D* b = pair.b.get()) {
                Collision2D c = sideOf(pair, false);
                DeliverContact(*b, c, hook);
            }
        }
        // Also drops touches that began and ended within the step, for which no hook is called.
        firstTouch.clear();
    }
};

PhysicsScene2D::PhysicsScene2D() : impl_(std::make_unique<Impl>()) {}

PhysicsScene2D::~PhysicsScene2D() = default;

// Looks the scene up without creating one, and gives null when there is no current World or the
// stored scene belongs to another.
PhysicsScene2D* PhysicsScene2D::Find() {
    World* world = World::Current();
    if (!world || gWorld != world) return nullptr;
    return gLive.lock().get();
}

// Creates the scene on first use in a World and adds the fixed-step system that drives it. A later
// call for the same World returns the same scene for as long as it lives.
PhysicsScene2D& PhysicsScene2D::Get() {
    World& world = World::Get();
    EnsureGravityReset();
    if (auto live = gLive.lock(); live && gWorld == &world) return *live;
    auto scene = std::make_shared<PhysicsScene2D>();
    // The system owns the scene, so it goes with the World that runs it.
    world.AddSystem(FramePhase::FixedStep, [scene] { scene->Step(Time::fixedDeltaTime()); }, 0);
    gLive = scene;
    gWorld = &world;
    return *scene;
}

// Does nothing if the body exists already. The component's angular velocity is in degrees per
// second and Box2D's in radians, so it is converted here and back in Unregister. The synced pose
// starts as the body's own, so the first PullBodies sees no change unless the transform is written
// in between.
void PhysicsScene2D::Register(Rigidbody2D& rb) {
    if (rb.rt_.body) return;
    const Transform& t = rb.transform();
    Vector3 p = t.position();
    float angle = AngleOf(t.rotation());
    if (!Finite(p) || !std::isfinite(angle)) {
        Log::Error("Rigidbody2D on \"" + rb.name() + "\": the transform is not finite; the body starts at the origin");
        p = Vector3::zero();
        angle = 0.f;
    }
    b2BodyDef def;
    switch (rb.bodyType()) {
        case BodyType::Static: def.type = b2_staticBody; break;
        case BodyType::Kinematic: def.type = b2_kinematicBody; break;
        case BodyType::Dynamic: def.type = b2_dynamicBody; break;
    }
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.gravityScale = rb.gravityScale();
    def.linearDamping = rb.drag();
    def.angularDamping = rb.angularDrag();
    def.fixedRotation = rb.freezeRotation();
    def.enabled = rb.simulated();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.rt_.body = impl_->world.CreateBody(&def);
    rb.rt_.syncedPosition = {p.x, p.y};
    rb.rt_.syncedAngle = angle;
    rb.rt_.massDirty = true;
    rb.rt_.order = impl_->nextOrder++;
    impl_->bodies.push_back(&rb);
}

void PhysicsScene2D::ApplyMassNow(Rigidbody2D& body) {
    Rigidbody2D* rb = &body;
    b2Body* b2 = rb->rt_.body;
    if (!b2) return;
    // Cleared before the type check, so static and kinematic bodies, which take no mass, are not
    // visited again at the next step.
    rb->rt_.massDirty = false;
    if (b2->GetType() != b2_dynamicBody) return;
    b2->ResetMassData();
    b2MassData md;
    b2->GetMassData(&md);
    const float mass = rb->mass();
    if (md.mass > 0.f && !b2->GetFixtureList()) md.mass = 0.f;
    if (md.mass > 0.f) {
        // Box2D gives the inertia about the body's origin. The centre's share is taken out, the
        // rest scaled by the mass ratio and the share put back for the new mass. A 2 by 2 box
        // centred at (1, 0) has mass 4 and inertia 6.67; for a mass of 2 that becomes (6.67 - 4) *
        // 0.5 + 2 = 3.33.
        float centerTerm = md.mass * b2Dot(md.center, md.center);
        float inertia = (md.I - centerTerm) * (mass / md.mass);
        md.I = inertia + mass * b2Dot(md.center, md.center);
    } else {
        md.center.SetZero();
        md.I = mass / 6.f;  // a unit square of that mass, so torque still turns it
    }
    md.mass = mass;
    if (rb->freezeRotation()) md.I = 0.f;
    b2->SetMassData(&md);
}

void PhysicsScene2D::Unregister(Rigidbody2D& rb) {
    b2Body* body = rb.rt_.body;
    if (!body) return;
    // The velocities go back into the component before the body is gone, so a later Register
    // starts the new body with them.
    rb.velocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    rb.angularVelocity_ = body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Colliders attached to this body drop their fixture pointers, which would dangle after
    // DestroyBody. With their lists empty, the next SyncFixtures finds them a new body.
    for (Collider2D* c : impl_->colliders) {
        if (c->rt_.fixtureBody == body) {
            c->rt_.fixtures.clear();  // Box2D frees them with the body
            c->rt_.fixtureBody = nullptr;
            c->rt_.fixtureShape.clear();
        }
    }
    body->GetUserData().pointer = 0;
    impl_->world.DestroyBody(body);
    rb.rt_.body = nullptr;
    std::erase(impl_->bodies, &rb);
}

void PhysicsScene2D::Register(Collider2D& c) {
    if (c.rt_.registered) return;
    c.rt_.registered = true;
    c.rt_.poseVersion = 0;  // forces a fresh world shape
    impl_->colliders.push_back(&c);
    // Builds the shape and the tree entry at once, so the collider can be found without waiting
    // for a step.
    impl_->RefreshOne(c);
}

void PhysicsScene2D::Unregister(Collider2D& c) {
    if (!c.rt_.registered) return;
    c.rt_.registered = false;
    // The fixtures go first, while their body still exists, and then the collider's own static
    // body. Overlap pairs are not touched here; EndOverlaps deals with those.
    impl_->DestroyFixtures(c);
    if (c.rt_.ownBody) {
        impl_->world.DestroyBody(c.rt_.ownBody);
        c.rt_.ownBody = nullptr;
    }
    if (c.rt_.proxy >= 0) impl_->tree.DestroyProxy(c.rt_.proxy);
    c.rt_.proxy = -1;
    c.rt_.world = Shape2D{};
    std::erase(impl_->colliders, &c);
}

void PhysicsScene2D::EndOverlaps(Collider2D& c, bool otherSideNow) { impl_->overlaps.EndAll(c, otherSideNow); }

void PhysicsScene2D::FlushDepartures(Collider2D& c) { impl_->overlaps.FlushDepartures(c); }

// Answers from the stored sets, so contacts are as of the last contact pass and not of the present
// transforms.
bool PhysicsScene2D::InOverlapOrContact(const Collider2D& a, const Collider2D& b) const {
    return impl_->overlaps.Contains(a, b) || impl_->contacts.count(PairKey(a, b)) > 0;
}

void PhysicsScene2D::Refresh() { impl_->Refresh(); }

std::vector<Collider2D*> PhysicsScene2D::Candidates(Vector2 min, Vector2 max) { return impl_->Query(min, max); }

void PhysicsScene2D::Step(float seconds) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
    Impl& s = *impl_;
    if (s.stepping) {
        Log::Error("Physics2D: a step was asked for from inside a physics hook; ignored");
        return;
    }
    // Clears the flag on the way out even if something throws; otherwise later steps would be
    // refused as nested.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(s.stepping);
    Vector2 g = Physics2D::gravity();
    s.world.SetGravity({g.x, g.y});
    std::vector<Impl::Held> held;
    s.PullBodies(seconds, held);
    // The order matters: fixtures are built from the refreshed shapes and placed relative to the
    // pulled bodies, and the mass can be set once the fixtures are final.
    s.Refresh();
    s.SyncFixtures();
    s.ApplyMass();
    // The last two arguments are Box2D's velocity and position iterations; more of them make
    // stacks stiffer at a higher cost.
    s.world.Step(seconds, 8, 3);
    s.PushBodies(held);
    // PushBodies has moved transforms, so the shapes must be refreshed again before the overlap
    // pass uses them. Hooks run after this point, when the transforms already show the result of
    // the step.
    s.Refresh();
    s.OverlapPass();
    s.ContactPass();
}

}  // namespace engine::physics_detail
