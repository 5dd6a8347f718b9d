#include "demos/physics_demo.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/gestures.hpp"
#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/pool/poolable.hpp"
#include "engine/pool/pools.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {
namespace {

constexpr float kCameraDepth = 10.f;  // the camera sits at z = -10, the scene at z = 0
constexpr float kStarSpriteScale = 0.6f;

Vector2 WorldOnPlane(Vector2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return Vector2::zero();
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, kCameraDepth));
    return {world.x, world.y};
}

SpriteRenderer& AddSprite(GameObject& go, const char* sprite, const char* layer, int order) {
    auto& renderer = go.AddComponent<SpriteRenderer>();
    renderer.SetSprite(SpriteLibrary::Load(sprite));
    renderer.SetSortingLayerName(layer);
    renderer.sortingOrder = order;
    return renderer;
}

// A dropped star: pops in, tumbles down and goes back to its pool after a while. A reused copy keeps
// its old velocity and pending calls, so each spawn starts them afresh.
class DemoStar : public Component, public IPoolable {
public:
    void OnSpawned() override {
        CancelInvoke("ReturnToPool");
        if (auto* body = GetComponent<Rigidbody2D>()) {
            body->SetVelocity(Vector2::zero());
            body->SetAngularVelocity(120.f);
        }
        // The pop scales the picture only: a collider shrunk to nothing would upset the simulation.
        if (Transform* picture = transform().childCount() > 0 ? transform().GetChild(0) : nullptr) {
            Tweens::KillTarget(*picture);
            picture->SetLocalScale({kStarSpriteScale, kStarSpriteScale, 1.f});
            Tweens::Scale(*picture, 0.f, 0.3f).From().SetEase(Ease::OutBack);
        }
        Invoke("ReturnToPool", kPhysicsDemoStarSeconds, [this] { Pools::Despawn(gameObject()); });
    }
};

// Drops a pooled star wherever the screen is tapped (not through UI).
class DemoStarDropper : public Component {
public:
    explicit DemoStarDropper(GameObject& starTemplate) : starTemplate_(&starTemplate) {}

    void OnActivate() override { Gestures::simpleTap() += {this, &DemoStarDropper::OnTap}; }
    void OnDeactivate() override { Gestures::simpleTap() -= {this, &DemoStarDropper::OnTap}; }

private:
    void OnTap(const Gesture& tap) {
        if (!starTemplate_ || EventSystem::IsPointerOverUI()) return;
        const Vector2 at = WorldOnPlane(tap.position);
        GameObject& star = Pools::Spawn(kPhysicsDemoStarPool, *starTemplate_, Vector3(at.x, at.y, 0.f));
        star.name = "Star";
    }

    Ref<GameObject> starTemplate_;
};

// Lets a finger carry a body: kinematic while held (it pushes the others aside), dynamic again on
// release, so it falls back down.
class DemoDraggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& e) override {
        Rigidbody2D* body = GetComponent<Rigidbody2D>();
        if (!body) return;
        body->SetBodyType(BodyType::Kinematic);
        body->SetVelocity(Vector2::zero());
        body->SetAngularVelocity(0.f);
        grabOffset_ = body->position() - WorldOnPlane(e.pressPosition);
    }
    void OnDrag(PointerEventData& e) override {
        Rigidbody2D* body = GetComponent<Rigidbody2D>();
        if (!body || body->bodyType() != BodyType::Kinematic) return;
        Vector2 target = WorldOnPlane(e.position) + grabOffset_;
        // Kept above the grass and on the screen, so a crate cannot be pushed into the ground.
        target.x = std::clamp(target.x, -8.f, 8.f);
        target.y = std::clamp(target.y, kPhysicsDemoGroundTop + 0.7f, 4.f);
        body->MovePosition(target);
    }
    void OnEndDrag(PointerEventData&) override {
        Rigidbody2D* body = GetComponent<Rigidbody2D>();
        if (!body) return;
        body->SetBodyType(BodyType::Dynamic);
        body->SetVelocity(Vector2::zero());
    }

private:
    Vector2 grabOffset_;
};

struct BodyPlacement {
    const char* name;
    const char* sprite;
    Vector2 position;  // where it starts falling
    float scale;
    float angle;       // degrees
    bool isCrate;
};

void BuildPhysicsDemo(Scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -kCameraDepth});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromHex("#8FD3FF");
    camera.SetOrthographicSize(5.f);

    GameObject::Create("EventSystem").AddComponent<EventSystem>();

    // Static scenery: a collider with no body. 18 x 1.2 units, its top at kPhysicsDemoGroundTop.
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0.f, kPhysicsDemoGroundTop - 0.6f, 0.f});
    ground.AddComponent<BoxCollider2D>(Vector2(18.f, 1.2f));
    AddSprite(ground, "Demo/ground", "Back", 0);

    // Spread out so each lands on the grass itself; the tilted crate tips flat on landing.
    const std::vector<BodyPlacement> bodies = {
        {"Crate0", "Demo/crate", {-6.f, 1.f}, 1.2f, 20.f, true},
        {"Crate1", "Demo/crate", {-1.5f, 3.5f}, 1.2f, 0.f, true},
        {"Crate2", "Demo/crate", {4.5f, 0.5f}, 1.2f, -10.f, true},
        {"Ball0", "Demo/ball_blue", {-3.8f, 2.5f}, 1.f, 0.f, false},
        {"Ball1", "Demo/ball_green", {1.5f, 0.f}, 1.f, 0.f, false},
        {"Ball2", "Demo/ball_blue", {7.f, 4.f}, 0.9f, 0.f, false},
    };
    int order = 0;
    for (const BodyPlacement& placement : bodies) {
        GameObject& go = GameObject::Create(placement.name);
        go.transform().SetPosition({placement.position.x, placement.position.y, 0.f});
        go.transform().SetLocalEulerAngles({0.f, 0.f, placement.angle});
        go.transform().SetLocalScale({placement.scale, placement.scale, 1.f});
        if (placement.isCrate) {
            go.AddComponent<BoxCollider2D>(Vector2(1.f, 1.f));
            go.AddComponent<Rigidbody2D>(BodyDef{.mass = 2.f});
            go.AddComponent<DemoDraggable>();
        } else {
            go.AddComponent<CircleCollider2D>(0.5f);
            go.AddComponent<Rigidbody2D>(BodyDef{.mass = 0.5f, .angularDrag = 0.5f});
        }
        AddSprite(go, placement.sprite, "Item", order++);
    }

    // The rocket's nose points up in its picture; turned a quarter right it looks along the
    // parent's x axis, which the path tween keeps on the route.
    GameObject& rocket = GameObject::Create("Rocket");
    rocket.transform().SetPosition({-7.f, 1.5f, 0.f});
    rocket.transform().SetLocalScale({0.5f, 0.5f, 1.f});
    GameObject& rocketPicture = GameObject::Create("Picture", &rocket.transform());
    rocketPicture.transform().SetLocalEulerAngles({0.f, 0.f, -90.f});
    AddSprite(rocketPicture, "Demo/rocket", "Item", 20);
    Sequence flight = Tweens::CreateSequence(&rocket);
    flight.Append(Tweens::Path(rocket.transform(), {{-3.f, 3.5f, 0.f}, {1.5f, 2.f, 0.f}, {6.5f, 3.8f, 0.f}}, 5.f,
                               PathType::CatmullRom, PathMode::TopDown2D)
                      .SetEase(Ease::InOutSine));
    flight.Join(Tweens::Scale(rocket.transform(), 0.8f, 2.5f).SetEase(Ease::InOutSine));
    flight.Insert(2.5f, Tweens::Scale(rocket.transform(), 0.5f, 2.5f).SetEase(Ease::InOutSine));
    flight.SetLoops(-1, LoopType::Yoyo);

    // The template stays inactive: only its pooled copies are ever seen.
    GameObject& starTemplate = GameObject::Create("StarTemplate");
    starTemplate.SetActive(false);
    starTemplate.AddComponent<CircleCollider2D>(0.45f);
    starTemplate.AddComponent<Rigidbody2D>(BodyDef{.mass = 0.2f});
    starTemplate.AddComponent<DemoStar>();
    GameObject& starPicture = GameObject::Create("Picture", &starTemplate.transform());
    starPicture.transform().SetLocalScale({kStarSpriteScale, kStarSpriteScale, 1.f});
    AddSprite(starPicture, "Demo/star", "Front", 0);

    GameObject::Create("StarDropper").AddComponent<DemoStarDropper>(starTemplate);
}

}  // namespace

void RegisterPhysicsDemo() { SceneManager::RegisterScene("PhysicsDemo", BuildPhysicsDemo); }

}  // namespace engine
