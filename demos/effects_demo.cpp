/*
 * Builds a night sky that shows the toolkit's effects side by side: scrolling stars, orbiting
 * planets, pulsing stars, comets with sparkles, a painted path and clouds on a canvas. The builder
 * creates the objects and wires them together by pointer, and most effects then run on their own
 * components. The reveal, the clouds and the painter are instead driven by EffectsDirector, whose
 * repeating timers call them in turn. Comets, sparkles and the pen are inactive templates that
 * other components refer to, so each is switched off once it is built.
 */
#include "demos/effects_demo.hpp"

#include <memory>
#include <vector>

#include "demos/demo_parts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lines/trail_renderer.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "toolkit/effects/circle_rotation.hpp"
#include "toolkit/effects/cloud.hpp"
#include "toolkit/effects/effects_controller.hpp"
#include "toolkit/effects/path_renderer.hpp"
#include "toolkit/effects/parallax_scrolling_background.hpp"
#include "toolkit/effects/pulses.hpp"
#include "toolkit/effects/show_up_animation.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Width of one star tile in world units. StarLayer spreads its stars over it and the scrolling
// background receives the same width per layer, so both must use this one value.
constexpr float kTile = 18.f;
// The wavy flight the painter traces again and again in the upper left of the sky.
const std::vector<Vector3> kPaintedPath{{-8.5f, 2.6f, 0.f}, {-6.8f, 3.6f, 0.f}, {-5.1f, 2.6f, 0.f},
                                        {-3.4f, 3.6f, 0.f}, {-1.7f, 2.6f, 0.f}};
// It must clear the cloud's whole height: a cloud placed 200 above the bottom edge hides with its
// centre at -500, and half its height of 270 puts its top at -365, still below the screen.
constexpr float kCloudDrop = 700.f;  // canvas units below its place where a hidden cloud waits  // a little wider than the screen (17.8 units at 16:9)

// The position is in world space and is set after parenting, so children are also given world
// coordinates; only the scale is relative to the parent.
GameObject& Thing(const char* name, engine::Transform* parent, Vector3 at, float scale) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale({scale, scale, 1.f});
    return go;
}

// A layer of stars spread over one tile, centred on the layer's own x.
GameObject& StarLayer(const char* name, const char* sprite, int count, float scale, float alpha, int order, unsigned seed) {
    GameObject& layer = GameObject::Create(name);
    layer.transform().SetPosition({kTile, 0.f, 0.f});
    unsigned s = seed;
    // A small linear congruential generator: the unsigned state wraps on overflow, and bits 8 to
    // 23 become a number from 0 to 1. The same seed gives the same sky on every run.
    const auto next = [&s] { return static_cast<float>((s = s * 1664525u + 1013904223u) >> 8 & 0xffff) / 65535.f; };
    for (int i = 0; i < count; ++i) {
        // Each star gets its own slot and moves at random within the first 80 percent of it, so
        // stars spread evenly without looking regular. With 18 stars a slot is 1 unit wide, and
        // star 0 lands between -9 and -8.2.
        const float x = -kTile / 2.f + kTile * (static_cast<float>(i) + next() * 0.8f) / static_cast<float>(count);
        // The layer stands at x = kTile and Thing takes world positions, so kTile is added to
        // bring the star back to x within the layer.
        GameObject& star = Thing("Star", &layer.transform(), {kTile + x, -4.5f + 9.f * next(), 0.f}, scale);
        demos::AddSprite(star, sprite, "Back", order).color = Color(1.f, 1.f, 1.f, alpha);
    }
    return layer;
}

// The clouds drift up into view and sink away again: a move, so the picture is drawn at one size.
std::shared_ptr<engine::AnimatorController> CloudController() {
    using engine::AnimationClip;
    // The keys move the child named Body, not the cloud object itself, so one set of clips fits
    // clouds placed anywhere on the canvas.
    const Vector3 below{0.f, -kCloudDrop, 0.f};
    const Vector3 up{0.f, 24.f, 0.f};
    const Vector3 home{0.f, 0.f, 0.f};
    // Two equal keys hold the body still below the screen for the length of the clip.
    std::shared_ptr<const AnimationClip> hidden =
        AnimationClip::Build("Hidden", 0.1f).Position("Body", {{0.f, below}, {0.1f, below}}).Done();
    // The body rises from -700 to 24 above its place in 0.5 s, then settles back to 0 by 0.7 s.
    std::shared_ptr<const AnimationClip> show =
        AnimationClip::Build("Show", 0.7f).Position("Body", {{0.f, below}, {0.5f, up}, {0.7f, home}}).Done();
    // A short lift to 24 in the first 0.15 s comes before the long drop to -700.
    std::shared_ptr<const AnimationClip> hide =
        AnimationClip::Build("Hide", 0.6f).Position("Body", {{0.f, home}, {0.15f, up}, {0.6f, below}}).Done();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Show", engine::AnimatorParameterType::Trigger)
        .AddParameter("Hide", engine::AnimatorParameterType::Trigger)
        .AddState("Hidden", hidden)
        .AddState("Shown", show)
        .AddState("Gone", hide)
        .AddTransition({.from = "", .to = "Shown", .conditions = {{"Show"}}, .canTransitionToSelf = false})
        .AddTransition({.from = "", .to = "Gone", .conditions = {{"Hide"}}, .canTransitionToSelf = false});
    return controller;
}

// Takes turns: reveal and hide the four stars, show and hide the clouds.
class EffectsDirector : public engine::Component {
public:
    // These references are filled in by the builder after the component is added, so the timers
    // test each one when they fire.
    engine::Ref<ShowUpAnimation> reveal;
    std::vector<engine::Ref<Cloud>> clouds;
    engine::Ref<PathRenderer> painter;

    // Starts three independent timers. The reveal and the clouds have no initial delay, while the
    // painter waits 0.5 s; each then repeats at its own interval.
    void OnBegin() override {
        InvokeRepeating("Paint", 0.5f, kEffectsPaintEvery, [this] {
            if (painter) painter->SetLineRenderer(kPaintedPath);
        });
        InvokeRepeating("Reveal", 0.f, kEffectsRevealEvery, [this] {
            // The current value is passed before it is flipped, so successive calls receive false,
            // true, false and so on.
            if (reveal) reveal->InvokeAnimation(revealed_);
            revealed_ = !revealed_;
        });
        InvokeRepeating("Clouds", 0.f, kEffectsCloudsEvery, [this] {
            for (const auto& cloud : clouds) {
                if (!cloud) continue;
                if (cloudsShown_) {
                    cloud->Hide();
                } else {
                    cloud->Show();
                }
            }
            // Flipped once after the loop, so all clouds of a round go the same way; as it starts
            // false, the first round shows them.
            cloudsShown_ = !cloudsShown_;
        });
    }

private:
    bool revealed_ = false;
    bool cloudsShown_ = false;
};

// A soft trail that thins to nothing and fades out.
engine::TrailRenderer& SoftTrail(GameObject& go, float seconds, float width, Color head, Color tail) {
    auto& trail = go.AddComponent<engine::TrailRenderer>();
    // A point of the trail lives this many seconds, so a faster object draws a longer trail.
    trail.time = seconds;
    trail.minVertexDistance = 0.05f;
    trail.startWidth = width;
    trail.endWidth = 0.f;
    trail.startColor = head;
    trail.endColor = tail;
    trail.numCapVertices = 4;
    trail.SetSortingLayerName("Item");
    trail.sortingOrder = 14;  // over the stars, under the comet's head
    return trail;
}

// The templates the spawner copies: inactive objects of the scene (their copies are switched on).
void BuildComets(engine::Transform& sky) {
    GameObject& comet = Thing("CometTemplate", nullptr, {0.f, 0.f, 0.f}, 0.8f);
    demos::AddSprite(comet, "Effects/comet", "Item", 15);
    SoftTrail(comet, 0.9f, 0.4f, Color::FromHex("#FFC83D"), Color(1.f, 0.55f, 0.26f, 0.f));
    auto& trace = comet.AddComponent<TraceController>();
    // Switched off only after its components are in place; the spawner keeps a pointer to the
    // template's TraceController.
    comet.SetActive(false);

    engine::ParticleSystemDef sparkle;
    sparkle.duration = 0.6f;
    // One burst of 14 particles at time 0 and no loop. Lifetimes reach 1.1 s, so the last
    // particles outlive the 0.6 s duration.
    sparkle.looping = false;
    sparkle.startLifetime = {0.6f, 1.1f};
    sparkle.startSpeed = {0.6f, 1.6f};
    sparkle.startSize = {0.08f, 0.16f};
    sparkle.startColor = {Color::FromHex("#FFC83D"), Color::white()};
    sparkle.bursts = {{.time = 0.f, .count = 14}};
    sparkle.shape.type = engine::ParticleShapeType::Circle;
    sparkle.shape.radius = 0.2f;
    GameObject& burst = Thing("SparkleTemplate", nullptr, {0.f, 0.f, 0.f}, 1.f);
    auto& particles = burst.AddComponent<engine::ParticleSystem>(sparkle);
    particles.SetSortingLayerName("Item");
    particles.sortingOrder = 6;
    burst.AddComponent<Particle>();
    burst.SetActive(false);

    GameObject& spawnerObject = GameObject::Create("Comets");
    // Kept inactive while its fields are filled, so the spawner does not begin with empty
    // templates and routes; it is switched on at the end of the function.
    spawnerObject.SetActive(false);
    auto& spawner = spawnerObject.AddComponent<EffectsController>();
    spawner.trails = {&trace};
    spawner.particles = {&particles};
    spawner.time = kEffectsCometSeconds;
    // Creates one empty object per point under the sky object and returns their transforms, so a
    // route consists of scene objects, not bare coordinates.
    const auto points = [&sky](const char* name, std::vector<Vector3> at) {
        TransformList list;
        for (const Vector3& p : at) list.emplace_back(&Thing(name, &sky, p, 1.f).transform());
        return list;
    };
    // The start at x = -9.5 and each route's last point at 9.5 lie outside the visible half width
    // of about 8.9 at 16:9, so comets enter and leave out of sight.
    spawner.spawnPosition = &Thing("CometStart", &sky, {-9.5f, 3.6f, 0.f}, 1.f).transform();
    spawner.trailOne = points("TrailOne", {{-4.f, 4.2f, 0.f}, {2.f, 3.2f, 0.f}, {9.5f, 1.2f, 0.f}});
    spawner.trailTwo = points("TrailTwo", {{-5.f, 2.4f, 0.f}, {1.f, 0.9f, 0.f}, {9.5f, -0.4f, 0.f}});
    spawner.trailThree = points("TrailThree", {{-2.f, 4.6f, 0.f}, {4.f, 4.4f, 0.f}, {9.5f, 4.8f, 0.f}});
    spawner.particlePositions = {&Thing("SparkleA", &sky, {3.6f, 2.4f, 0.f}, 1.f).transform(),
                                 &Thing("SparkleB", &sky, {-6.2f, -2.8f, 0.f}, 1.f).transform(),
                                 &Thing("SparkleC", &sky, {6.4f, -3.6f, 0.f}, 1.f).transform()};
    spawnerObject.SetActive(true);
}

// The pen is a template with a 3 s trail; the painter is given its TrailRenderer and lives on an
// object of its own, which stays active.
PathRenderer& BuildPainter() {
    GameObject& pen = Thing("PenTemplate", nullptr, {0.f, 0.f, 0.f}, 1.f);
    SoftTrail(pen, 3.f, 0.16f, Color::FromHex("#8FD3FF"), Color(0.17f, 0.71f, 0.66f, 0.f));
    pen.SetActive(false);
    auto& painter = GameObject::Create("PathPainter").AddComponent<PathRenderer>();
    painter.trailRenderer = pen.GetComponent<engine::TrailRenderer>();
    return painter;
}

void BuildEffectsDemo(engine::Scene) {
    demos::MainCamera(Color::FromHex("#101838"));

    // The two layers use different seeds so their patterns do not match, and the near one has
    // fewer, brighter stars drawn in front.
    GameObject& far = StarLayer("FarStars", "Effects/dot_star", 18, 0.8f, 0.6f, 0, 7u);
    GameObject& near = StarLayer("NearStars", "Demo/star", 7, 0.22f, 0.9f, 1, 11u);
    auto& sky = GameObject::Create("Sky").AddComponent<ParallaxScrollingBackground>();
    sky.scrollSpeed = 2.f;
    sky.layers = {{&far.transform(), kTile, 0.25f}, {&near.transform(), kTile, 0.6f}};

    const Vector3 sunAt{-3.f, -0.3f, 0.f};
    GameObject& sun = Thing("Sun", nullptr, sunAt, 1.f);
    demos::AddSprite(sun, "Effects/sun", "Item", 5);

    // Three orbits: about the sun in the world, in a pivot's space, and from where it starts.
    GameObject& planetA = Thing("PlanetA", nullptr, {sunAt.x + 2.2f, sunAt.y, 0.f}, 0.28f);
    demos::AddSprite(planetA, "Demo/planet", "Item", 6).color = Color::FromHex("#2BB5A8");
    auto& orbitA = planetA.AddComponent<CircleRotation>();
    orbitA.isMoveEnabled = true;
    orbitA.radius = 2.2f;
    orbitA.speed = 0.9f;
    orbitA.cachedCenter = {sunAt.x, sunAt.y};

    GameObject& pivot = Thing("Orbit", nullptr, sunAt, 1.f);
    // The pivot stands on the sun, so this world position is (0, 3.4) in the pivot's space, again
    // matching the radius. Its speed has the opposite sign to the first planet's, so it circles
    // the other way.
    GameObject& planetB = Thing("PlanetB", &pivot.transform(), {sunAt.x, sunAt.y + 3.4f, 0.f}, 0.4f);
    demos::AddSprite(planetB, "Demo/planet", "Item", 7).color = Color::FromHex("#FF8C42");
    auto& orbitB = planetB.AddComponent<CircleRotation>();
    orbitB.isMoveEnabled = true;
    orbitB.isLocalMovement = true;
    orbitB.radius = 3.4f;
    orbitB.speed = -0.45f;

    GameObject& planetC = Thing("PlanetC", nullptr, {sunAt.x + 4.4f, sunAt.y, 0.f}, 0.22f);
    demos::AddSprite(planetC, "Demo/planet", "Item", 8).color = Color::FromHex("#8E6CEF");
    auto& orbitC = planetC.AddComponent<CircleRotation>();
    orbitC.isMoveEnabled = true;
    // This orbit gets no centre; it takes its circle from the planet's own starting position, 4.4
    // to the right of the sun.
    orbitC.isStartRotateFromCurrentPos = true;
    orbitC.radius = 0.9f;
    orbitC.speed = 1.6f;

    // Three stars pulse: one breathes (Pulsation), two swell and shrink (Pulse).
    const char* pulseNames[] = {"BreathingStar", "PulseStar0", "PulseStar1"};
    const Vector3 pulseAt[] = {{1.2f, 3.2f, 0.f}, {7.4f, 0.8f, 0.f}, {6.8f, -1.6f, 0.f}};
    for (int i = 0; i < 3; ++i) {
        GameObject& star = Thing(pulseNames[i], nullptr, pulseAt[i], 1.f);
        // The sprite sits on a child at the same point, so its own scale of 0.5 is kept apart from
        // the parent's scale of 1, where the pulse component is attached.
        GameObject& picture = Thing("Picture", &star.transform(), pulseAt[i], 0.5f);
        demos::AddSprite(picture, "Demo/star", "Item", 9);
        if (i == 0) {
            star.AddComponent<Pulsation>();
        } else {
            star.AddComponent<Pulse>();
        }
    }

    GameObject& revealRoot = Thing("Reveal", nullptr, {5.f, 3.1f, 0.f}, 1.f);
    auto& reveal = revealRoot.AddComponent<ShowUpAnimation>();
    reveal.baseTime = 0.25f;
    const char* names[] = {"Star0", "Star1", "Star2", "Star3"};
    for (int i = 0; i < 4; ++i) {
        // World positions: x runs 3.3, 4.5, 5.7, 6.9 while y alternates between 2.9 and 3.6, a
        // zigzag around the root.
        GameObject& star = Thing(names[i], &revealRoot.transform(), {3.3f + 1.2f * i, 3.1f + (i % 2 ? 0.5f : -0.2f), 0.f}, 0.55f);
        engine::SpriteRenderer& renderer = demos::AddSprite(star, "Demo/star", "Item", 10 + i);
        // Fully transparent at first, so the stars stay unseen until the reveal changes them.
        // Their orders 10 to 13 keep them under the comet trails at 14.
        renderer.color = Color(1.f, 1.f, 1.f, 0.f);
        reveal.sprites.emplace_back(&renderer);
    }

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    // Both clouds share this one controller, while each has an Animator of its own.
    const auto controller = CloudController();
    BuildComets(GameObject::Create("Trajectories").transform());
    auto& director = GameObject::Create("Director").AddComponent<EffectsDirector>();
    director.reveal = &reveal;
    director.painter = &BuildPainter();
    const float cloudX[] = {-560.f, 420.f};
    const char* cloudNames[] = {"Cloud0", "Cloud1"};
    for (int i = 0; i < 2; ++i) {
        auto& rt = engine::RectTransform::Create(cloudNames[i], &canvas.rectTransform());
        // Anchored to the middle of the bottom edge, so the clouds keep their height above it on
        // any screen shape; they stand at 200 and 260.
        rt.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        rt.SetSizeDelta({480.f, 270.f});
        rt.SetAnchoredPosition({cloudX[i], 200.f + 60.f * i});
        // The name must match the one used in the clips, or the animation would not find this
        // object.
        auto& body = engine::RectTransform::Create("Body", &rt);
        body.SetSizeDelta({480.f, 270.f});
        // Starts where the Hidden clip holds it, so the cloud does not flash in its place before
        // the animator first runs.
        body.SetLocalPosition({0.f, -kCloudDrop, 0.f});
        auto& image = body.gameObject().AddComponent<engine::Image>();
        image.sprite = engine::SpriteLibrary::Load("Effects/cloud");
        rt.gameObject().AddComponent<engine::Animator>().SetController(controller);
        auto& cloud = rt.gameObject().AddComponent<Cloud>();
        cloud.spriteRenderer = &image;
        director.clouds.emplace_back(&cloud);
    }
}

}  // namespace

void RegisterEffectsDemo() { engine::SceneManager::RegisterScene("EffectsDemo", BuildEffectsDemo); }
