/*
 * Sets up a scene for trying the finger tutorials: four sprites as targets, a sample object with a
 * line and a trail, and a tester that holds the targets as its points. The builder only creates
 * and fills these objects; the tutorials themselves are run by the toolkit components placed on
 * them. The finger pool must be ready first, which a small setup component sees to through its
 * execution order.
 */
#include "demos/tutorial_demo.hpp"

#include "demos/demo_parts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lines/line_renderer.hpp"
#include "engine/render/lines/trail_renderer.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/event_system.hpp"
#include "toolkit/demonstration_components.hpp"
#include "toolkit/tutorials/finger_manager.hpp"

namespace {

using engine::Color;
using engine::GameObject;

// Sets up the finger pool before any tutorial of the scene is built.
class FingerSetup : public engine::Component {
public:
    // Negative, so that this OnCreate comes ahead of components with a higher order.
    int ExecutionOrder() const override { return -50; }
    void OnCreate() override { FingerManager::Init(); }
};

// The position is set in world space after parenting, so the given place holds whatever the
// parent's own place is.
GameObject& Target(const char* name, engine::Transform& parent, const char* sprite, engine::Vector3 at, float scale) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale({scale, scale, 1.f});
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::SpriteLibrary::Load(sprite));
    renderer.SetSortingLayerName("Item");
    return go;
}

void BuildTutorialDemo(engine::Scene) {
    demos::MainCamera(Color::FromHex("#1B2A5B"));
    // Made before the tutorial objects, so the scene has an event system when they come up.
    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    GameObject::Create("FingerSetup").AddComponent<FingerSetup>();

    GameObject& targets = GameObject::Create("Targets");
    GameObject& star = Target("Star", targets.transform(), "Demo/star", {-5.f, -1.5f, 0.f}, 1.2f);
    GameObject& planet = Target("Planet", targets.transform(), "Demo/planet", {0.f, 2.f, 0.f}, 1.2f);
    GameObject& rocket = Target("Rocket", targets.transform(), "Demo/rocket", {5.f, -1.5f, 0.f}, 0.9f);
    GameObject& spot = Target("SwipeSpot", targets.transform(), "Demo/star", {-2.5f, -3.5f, 0.f}, 0.6f);

    // A line from the sample's object to the finger, and a trail that follows the finger.
    GameObject& sample = GameObject::Create("Sample");
    auto& line = sample.AddComponent<engine::LineRenderer>();
    // Both ends start at the same point, so the line has no length until they are moved.
    line.SetPositions({{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}});
    line.startWidth = line.endWidth = 0.08f;
    line.startColor = line.endColor = Color::FromHex("#FFC83D");
    auto& trail = sample.AddComponent<engine::TrailRenderer>();
    trail.time = 0.6f;
    trail.startWidth = 0.25f;
    // The trail narrows from 0.25 to nothing while its end colour has alpha 0, so the oldest part,
    // 0.6 s back, fades out instead of ending in a hard edge.
    trail.endWidth = 0.f;
    trail.startColor = Color::FromHex("#8FD3FF");
    trail.endColor = Color(0.56f, 0.83f, 1.f, 0.f);
    // Added last, when the object already carries its line and trail.
    sample.AddComponent<SampleScript>();

    // Created inactive and filled before it starts, so its creation sees its points.
    GameObject& tester = GameObject::Create("Tester");
    tester.SetActive(false);
    auto& test = tester.AddComponent<Test>();
    // The order of the points is kept by the list: star, planet, rocket, from left to right. The
    // second list holds a single point lower down.
    test.array = {&star.transform(), &planet.transform(), &rocket.transform()};
    test.array2 = {&spot.transform()};
    tester.SetActive(true);
}

}  // namespace

void RegisterTutorialDemo() { engine::SceneManager::RegisterScene("TutorialDemo", BuildTutorialDemo); }
