/*
 * Builds the rocket launch scene in code and registers it together with its two burst templates.
 * Small helpers make a placed object, a sprite renderer or a UI rectangle and return references,
 * which the Build functions use to wire the parts to one another. BuildMinigame6 calls them in an
 * order set by those references: the score bar comes before the rocket because the stages point at
 * it, and the launch panel comes before the sky collects its ground pictures. The controller is
 * held inactive until its references are filled in.
 */
#include "games/building/launch/minigame6_scene.hpp"

#include <string>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_particle_system.hpp"
#include "games/building/launch/camera_manager.hpp"
#include "games/building/launch/fokus.hpp"
#include "games/building/launch/launch_panel.hpp"
#include "games/building/launch/lounch_button.hpp"
#include "games/building/launch/minigame6_controller.hpp"
#include "games/building/launch/minigame6_scenery.hpp"
#include "games/building/launch/rocket_slider.hpp"
#include "games/building/launch/rocket_stage.hpp"
#include "games/building/launch/space_rocket.hpp"
#include "map/level_progress_panel.hpp"
#include "toolkit/effects/parallax_scrolling_background.hpp"

namespace Minigame6 {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kArt = "Minigame6/";
constexpr float kRocketX = -4.5f;
constexpr float kRocketY = 0.2f;
// Both the height of one stage and the distance between stage centres: BuildRocket stacks by it
// and BuildStage puts the flame point half of it below the centre.
constexpr float kStageHeight = 1.6f;
// Stage ids run from 1 to this count and name the art, plain and with the ending _cracked, so a
// higher count needs more pictures.
constexpr int kStages = 4;
constexpr float kPanelX = 3.8f;
// Resting height after the rise. BuildLaunchPanel starts the panel LaunchPanel::kShowRise lower,
// so both numbers decide where it waits.
constexpr float kPanelShownY = -2.6f;
constexpr float kTile = 24.f;          // repeat width of the stage-drop layers
constexpr float kCalmScroll = 15.f;
constexpr float kBurstStartScale = 0.3f;  // the explosion's picture as it appears

std::shared_ptr<engine::Sprite> Art(const std::string& name) { return engine::SpriteLibrary::Load(kArt + name); }

// Returns the renderer so that callers can tint it or keep a pointer. Within one layer the order
// decides what covers what; in Back the launch uses 1 for stars, 3 for clouds, 5 for flame sparks,
// 6 for the flame, 7 for the ground and 8 for the pad.
engine::SpriteRenderer& Sprite(GameObject& go, std::shared_ptr<engine::Sprite> sprite, const char* layer, int order) {
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingLayerName(layer);
    renderer.sortingOrder = order;
    return renderer;
}

// The position is relative to the parent, or a world position when the parent is null. The scale
// leaves z at 1, so small depth offsets of children such as -0.1 keep their size.
GameObject& Thing(const char* name, engine::Transform* parent, Vector3 local, float scale = 1.f) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(local);
    go.transform().SetLocalScale({scale, scale, 1.f});
    return go;
}

// A small fixed generator, so the scenery is the same in every run.
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed) {}
    // A linear congruential step: the unsigned state wraps on overflow, and bits 8 to 23 become a
    // number from 0 to 1. Seed 3 gives state 1018897798, then 47909, then about 0.731. The result
    // can be exactly 1, which is why SizeBetween multiplies by 2.999: with 3 the cast could yield
    // a fourth size.
    float Next() { return static_cast<float>((state_ = state_ * 1664525u + 1013904223u) >> 8 & 0xffff) / 65535.f; }
    float Between(float a, float b) { return a + (b - a) * Next(); }
    // One of three sizes from a to b: each size is one raster, however many things share it.
    float SizeBetween(float a, float b) { return a + (b - a) * static_cast<float>(static_cast<int>(Next() * 2.999f)) / 2.f; }

private:
    // Moves on with each draw, so adding or removing one draw shifts the scenery that comes after
    // it from the same seed.
    unsigned state_;
};

// A see-through copy of a picture that shows only later in the game (the broken stages, the burst):
// the scene's load rasterizes it with the rest and the renderer keeps that raster, so the moment
// it shows copies it instead of rasterizing it in that frame.
void KeepReady(const char* name, engine::Transform& parent, std::shared_ptr<engine::Sprite> sprite, float scale = 1.f) {
    // The scale has to be the one at which the picture first shows, since a raster serves one
    // size: the burst is kept at 0.3, where its Puff starts, and the broken stages at 1.
    Sprite(Thing(name, &parent, {0.f, 0.f, 0.f}, scale), std::move(sprite), "Item", 0).color.a = 0.f;
}

engine::ParticleSystem& Particles(GameObject& go, engine::ParticleSystemDef def) { return go.AddComponent<engine::ParticleSystem>(def); }

// Round things look the same turned or not; turned with the camera they are plain copies on screen
// rather than rotated draws, which keeps the tilted stage drop cheap.
void FaceTheTiltedCamera(GameObject& go) { go.transform().SetLocalEulerAngles({0.f, 0.f, SpaceRocket::kCameraTilt}); }

// --- templates ---

// A burst effect: a picture that grows and fades (`Puff`) over sparks flying out once.
struct BurstLook {
    const char* name;
    float startScale, endScale, growTime, fadeTime;
    const char* picture;
    const char* pictureName;
    const char* layer;
    int order;
    float pictureZ;
    const char* sparksName;
    engine::ParticleSystemDef sparks;
};

// Takes `look` by value because the caller gives the sparks' numbers and the settings common to
// both bursts are filled in here. Puff's four numbers are set on the component now and read in its
// OnBegin.
GameObject& BuildBurst(BurstLook look) {
    GameObject& root = GameObject::Create(look.name);
    auto& puff = root.AddComponent<Puff>();
    puff.startScale = look.startScale;
    puff.endScale = look.endScale;
    puff.growTime = look.growTime;
    puff.fadeTime = look.fadeTime;
    GameObject& picture = Thing(look.pictureName, &root.transform(), {0.f, 0.f, look.pictureZ});
    FaceTheTiltedCamera(picture);
    Sprite(picture, Art(look.picture), look.layer, look.order);
    engine::ParticleSystemDef& sparks = look.sparks;
    // With no looping and a rate of 0, the sparks come from the burst entries alone. They shrink
    // to nothing over their life because Puff fades sprite renderers, not particles, and world
    // space keeps sparks in flight independent of the root's growing scale.
    sparks.looping = false;
    sparks.rateOverTime = 0.f;
    sparks.shape.type = engine::ParticleShapeType::Sphere;
    sparks.sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    sparks.simulationSpace = engine::ParticleSimulationSpace::World;
    sparks.sortingLayerName = look.layer;
    Particles(Thing(look.sparksName, &root.transform(), {0.f, 0.f, 0.f}), sparks);
    return root;
}

GameObject& BuildExplosion() {
    engine::ParticleSystemDef debris;
    debris.duration = 0.5f;
    debris.bursts = {{0.f, 24}};
    debris.startLifetime = {0.8f, 1.4f};
    debris.startSpeed = {2.f, 5.f};
    debris.startSize = {0.15f, 0.35f};
    debris.startColor = {Color::FromHex("#FFC83D"), Color::FromHex("#FF8C42")};
    debris.shape.radius = 0.4f;
    debris.sortingOrder = 49;
    return BuildBurst({"Explosion", kBurstStartScale, 1.3f, 0.6f, 1.2f, "explosion", "Burst", "Front", 50, -0.5f, "Debris", debris});
}

// Lives 0.4 + 0.7 + 0.1 = 1.2 s, longer than the 0.7 s of its longest spark. Unlike the
// explosion's debris, the sparks are drawn over the picture (41 over 40).
GameObject& BuildDropPuff() {
    engine::ParticleSystemDef sparks;
    sparks.duration = 0.3f;
    sparks.bursts = {{0.f, 12}};
    sparks.startLifetime = {0.4f, 0.7f};
    sparks.startSpeed = {1.5f, 3.f};
    sparks.startSize = {0.1f, 0.2f};
    sparks.startColor = Color::FromHex("#FFC83D");
    sparks.shape.radius = 0.3f;
    sparks.sortingOrder = 41;
    return BuildBurst({"DropPuff", 0.4f, 1.3f, 0.4f, 0.7f, "puff", "Smoke", "Item", 40, -0.4f, "Sparks", sparks});
}

// --- the launch site ---

engine::Camera& BuildCamera() {
    GameObject& go = GameObject::Create("Main Camera");
    go.tag = "MainCamera";
    go.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = go.AddComponent<engine::Camera>();
    // The camera starts at y 0, so this is the colour SkyByHeight would choose there; it takes
    // over from its first Apply.
    camera.backgroundColor = SkyByHeight::SkyAt(0.f);
    camera.SetOrthographicSize(5.f);
    go.AddComponent<engine::AudioListener>();
    go.AddComponent<SkyByHeight>();
    return camera;
}

void BuildLaunchSite(engine::Camera& camera) {
    GameObject& site = GameObject::Create("LaunchSite");
    Sprite(Thing("Ground", &site.transform(), {0.f, -4.55f, 0.f}), Art("ground"), "Back", 7);
    // Pad and grass cover the flame while the rocket stands on the ground.
    Sprite(Thing("Pad", &site.transform(), {kRocketX, -4.05f, 0.f}), Art("pad"), "Back", 8);
    Sprite(Thing("Tower", &site.transform(), {kRocketX - 2.1f, -0.6f, 0.f}), Art("tower"), "Item", 0);
    // These positions must stay well below SkyByHeight::kSceneryUpTo, where the site's pictures
    // are switched off. At camera height 40 an upright view of size 5 begins at y 35, above the
    // centre of the highest cloud at 31; a cloud placed higher could vanish while in view.
    const Vector3 clouds[] = {{2.5f, 2.6f, 0.f}, {-1.5f, 9.f, 0.f}, {6.f, 15.f, 0.f}, {-6.f, 22.f, 0.f}, {2.f, 31.f, 0.f}};
    const float cloudScale[] = {0.9f, 1.3f, 1.1f, 1.4f, 1.f};
    // The count is written out, so it has to change together with both arrays above.
    for (int i = 0; i < 5; ++i) {
        Sprite(Thing("Cloud", &site.transform(), clouds[i], cloudScale[i]), engine::SpriteLibrary::Load("Effects/cloud"), "Back", 3);
    }

    // The far stars ride with the camera and come out as the sky darkens.
    GameObject& stars = GameObject::Create("FarStars");
    auto& follow = stars.AddComponent<CameraManager>();
    follow.target = &camera.transform();
    // The z of 10 is the opposite of the camera's z of -10, which places the stars on the plane of
    // the other scenery.
    follow.offset = {0.f, 0.f, 10.f};
    // BuildCamera adds this component, so the camera has to be built first.
    auto* sky = camera.gameObject().GetComponent<SkyByHeight>();
    Scatter scatter(29u);
    for (int i = 0; i < 28; ++i) {
        GameObject& star = Thing("Star", &stars.transform(), {scatter.Between(-11.f, 11.f), scatter.Between(-8.f, 8.f), 0.f},
                                 scatter.SizeBetween(0.5f, 1.1f));
        auto& renderer = Sprite(star, engine::SpriteLibrary::Load("Effects/dot_star"), "Back", 1);
        // The stars are made fully opaque. SkyByHeight hides them in its first Apply, where height
        // 0 gives alpha 0, and a star missing from this list would stay visible in the blue sky.
        sky->farStars.emplace_back(&renderer);
    }
}

// The id selects the art, so id 2 loads stage2 and stage2_cracked. `localY` is the centre of the
// stage within the rocket.
RocketStage& BuildStage(GameObject& rocket, int id, float localY) {
    const std::string art = "stage" + std::to_string(id);
    GameObject& go = Thing(("Stage" + std::to_string(id)).c_str(), &rocket.transform(), {0.f, localY, 0.f});
    Sprite(go, Art(art), "Item", 10);
    // A kinematic body is not pulled by gravity, so the stage keeps its place in the stack while
    // it belongs to the rocket.
    go.AddComponent<engine::Rigidbody2D>(engine::BodyDef{.type = engine::BodyType::Kinematic, .angularDrag = 0.3f});
    auto& stage = go.AddComponent<RocketStage>();
    stage.id = id;
    stage.crashSprite = Art(art + "_cracked");
    KeepReady("Broken", go.transform(), stage.crashSprite);
    stage.dropParticles = engine::Templates::Load(kDropPuffTemplate);
    // The bottom edge of the stage: half of 1.6 is 0.8 below its centre. BuildRocket reads the
    // first stage's point to place the flame.
    stage.flamePosl = &Thing("FlamePoint", &go.transform(), {0.f, -kStageHeight / 2.f, 0.f}).transform();
    return stage;
}

// The flame hangs on the rocket and not on a stage, so a stage that leaves does not take it along.
// Its local position here is provisional; BuildRocket moves it under the first stage once the
// stages exist.
GameObject& BuildFlame(GameObject& rocket) {
    GameObject& flame = Thing("Flame", &rocket.transform(), {0.f, 0.f, 0.1f});
    Sprite(Thing("Fire", &flame.transform(), {0.f, -0.8f, 0.f}), Art("flame"), "Back", 6);
    engine::ParticleSystemDef flicker;
    flicker.rateOverTime = 28.f;
    flicker.startLifetime = {0.3f, 0.5f};
    flicker.startSpeed = {2.f, 3.5f};
    flicker.startSize = {0.2f, 0.35f};
    flicker.startColor = {Color::FromHex("#FFC83D"), Color::FromHex("#FF8C42")};
    flicker.shape.type = engine::ParticleShapeType::Cone;
    flicker.shape.radius = 0.25f;
    flicker.shape.angle = 12.f;
    flicker.sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    flicker.colorOverLifetime.keys = {{0.f, Color::white()}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    // Emitted sparks stay where they were released instead of moving with the rocket, so a climb
    // leaves a trail.
    flicker.simulationSpace = engine::ParticleSimulationSpace::World;
    flicker.sortingLayerName = "Back";
    flicker.sortingOrder = 5;
    GameObject& sparks = Thing("Flicker", &flame.transform(), {0.f, -1.2f, 0.f});
    // Half a turn points the spark cone down, away from the rocket.
    sparks.transform().SetLocalEulerAngles({0.f, 0.f, 180.f});
    Particles(sparks, flicker);
    return flame;
}

// Stacks the stages from the bottom up, links each to the one above and closes the chain with a
// marker on top. The slider is needed because stages and marker alike get a pointer to the score
// bar.
SpaceRocket& BuildRocket(RocketSlider& slider) {
    GameObject& go = Thing("Rocket", nullptr, {kRocketX, kRocketY, 0.f});
    auto& rocket = go.AddComponent<SpaceRocket>();
    rocket.speed = 1.f;
    rocket.explotion = engine::Templates::Load(kExplosionTemplate);
    KeepReady("BurstReady", go.transform(), Art("explosion"), kBurstStartScale);
    // The centre of the lowest stage: -3.2 - 0.8 + 0.8 = -3.2. The four centres are then -3.2,
    // -1.6, 0 and 1.6, and the lowest edge is -4, which is y -3.8 in the world with the rocket at
    // 0.2.
    const float bottom = -(kStages * kStageHeight) / 2.f - 0.8f + kStageHeight / 2.f;
    std::vector<RocketStage*> chain;
    for (int i = 0; i < kStages; ++i) chain.push_back(&BuildStage(go, i + 1, bottom + kStageHeight * static_cast<float>(i)));
    // The top edge of the stack, -3.2 + 6.4 - 0.8 = 2.4, plus 0.75 up to the capsule's centre,
    // which gives 3.15. StagesEnd takes the 0.75 off again and so sits exactly on that edge.
    const float capsuleY = bottom + kStageHeight * kStages - kStageHeight / 2.f + 0.75f;
    Sprite(Thing("Capsule", &go.transform(), {0.f, capsuleY, 0.f}), Art("capsule"), "Item", 11);
    GameObject& end = Thing("StagesEnd", &go.transform(), {0.f, capsuleY - 0.75f, 0.f});
    // A RocketStage without sprite or body that ends the chain. It is its own flame point, so the
    // top stage's `nextStage` has a valid flame position like the real stages.
    auto& marker = end.AddComponent<RocketStage>();
    marker.id = RocketStage::kEndMarker;
    marker.flamePosl = &end.transform();
    chain.push_back(&marker);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i]->rocketSlider = &slider;
        if (i + 1 < chain.size()) chain[i]->nextStage = chain[i + 1];
        // The marker is last in the chain and stays out of `allStages`, which therefore holds the
        // four real stages. It also keeps a null `nextStage`, the end of the chain.
        if (i + 1 < chain.size()) rocket.allStages.emplace_back(chain[i]);
    }
    rocket.firstStage = chain.front();
    GameObject& flame = BuildFlame(go);
    // Set in world space because the flame point belongs to the stage and the flame to the rocket.
    // The first point lies at (-4.5, -3.8), and the extra z of 0.1 puts the flame behind the
    // stages.
    flame.transform().SetPosition(chain.front()->flamePosl->position() + Vector3(0.f, 0.f, 0.1f));
    rocket.flame = &flame;
    return rocket;
}

LaunchPanel& BuildLaunchPanel() {
    // Starts below its resting place by exactly the rise, so a move up by kShowRise ends at
    // kPanelShownY.
    GameObject& go = Thing("LaunchPanel", nullptr, {kPanelX, kPanelShownY - LaunchPanel::kShowRise, 0.f});
    auto& panel = go.AddComponent<LaunchPanel>();
    GameObject& body = Thing("Console", &go.transform(), {0.f, 0.f, 0.f});
    Sprite(body, Art("console"), "Item", 20);
    body.AddComponent<engine::BoxCollider2D>(Vector2{8.f, 3.6f});
    panel.touch = &body;

    // Index 0 is the off picture and index 1 the on picture. The lever starts with index 0, so the
    // order matters; the launch button's pair works the same way with up and pressed.
    panel.switcherState = {Art("switch_off"), Art("switch_on")};
    GameObject& lever = Thing("Switcher", &go.transform(), {-2.5f, -0.1f, -0.1f});
    panel.switcher = &Sprite(lever, panel.switcherState[0], "Item", 21);
    lever.AddComponent<engine::BoxCollider2D>(Vector2{1.4f, 1.8f});

    panel.launchButton = {Art("button_up"), Art("button_pressed")};
    GameObject& button = Thing("LaunchButton", &go.transform(), {1.7f, -0.15f, -0.1f});
    panel.launchBtn = &Sprite(button, panel.launchButton[0], "Item", 21);
    button.AddComponent<engine::CircleCollider2D>(0.9f);

    GameObject& glass = Thing("Glass", &go.transform(), {1.7f, -0.15f, -0.2f});
    Sprite(glass, Art("glass"), "Item", 22);
    // The 2 by 2 box covers the whole button circle of radius 0.9 beneath it. The glass is also
    // nearer to the camera (z -0.2 against -0.1) and drawn above the button.
    glass.AddComponent<engine::BoxCollider2D>(Vector2{2.f, 2.f});
    panel.glass = &glass.transform();

    // Unlit lamps stay in both places, and the lit pictures lie just in front of them. Switching a
    // lit object off therefore shows a dark lamp instead of a hole.
    Sprite(Thing("RedLedPlace", &go.transform(), {-0.6f, 1.2f, -0.1f}), Art("led_off"), "Item", 21);
    Sprite(Thing("GreenLedPlace", &go.transform(), {0.1f, 1.2f, -0.1f}), Art("led_off"), "Item", 21);
    GameObject& red = Thing("RedLed", &go.transform(), {-0.6f, 1.2f, -0.11f});
    Sprite(red, Art("led_red"), "Item", 22);
    GameObject& green = Thing("GreenLed", &go.transform(), {0.1f, 1.2f, -0.11f});
    Sprite(green, Art("led_green"), "Item", 22);
    // The panel starts with the red lamp lit and the green one dark.
    green.SetActive(false);
    panel.redLed = &red;
    panel.greenLed = &green;
    return panel;
}

// --- the stage drop ---


void ScatterLayer(GameObject& layer, unsigned seed, int count, const char* sprite, float minScale, float maxScale, float alpha,
                  int order) {
    // Divides the tile into `count` equal cells and puts one item in the first 80 percent of each,
    // which avoids clumps and keeps the items inside the tile. With seed 3 and 36 items the first
    // draw is 0.731, so the first x is -12 + 24 * 0.585 / 36, about -11.61; the last item cannot
    // pass 11.87.
    Scatter scatter(seed);
    for (int i = 0; i < count; ++i) {
        const float x = -kTile / 2.f + kTile * (static_cast<float>(i) + scatter.Next() * 0.8f) / static_cast<float>(count);
        GameObject& item = Thing("Item", &layer.transform(), {x, scatter.Between(-8.5f, 8.5f), 0.f},
                                 scatter.SizeBetween(minScale, maxScale));
        FaceTheTiltedCamera(item);
        Sprite(item, engine::SpriteLibrary::Load(sprite), "Back", order).color.a = alpha;
    }
}

// Builds three layers at the height of the stage drop, hands their scroller to the rocket and
// returns the star rain for the caller to attach. Each layer root starts one tile to the right, so
// its items lie between x 12 and 36.
engine::ParticleSystem& BuildStageDropSpace(SpaceRocket& rocket) {
    const float y = SpaceRocket::kStageDropHeight;
    GameObject& far = Thing("FarSpace", nullptr, {kTile, y, 0.f});
    ScatterLayer(far, 3u, 36, "Effects/dot_star", 0.5f, 1.f, 0.7f, 0);
    GameObject& nebula = Thing("Nebula", nullptr, {kTile, y, 0.f});
    const Vector3 clouds[] = {{-6.f, 3.f, 0.f}, {5.f, -3.5f, 0.f}};
    for (const Vector3& at : clouds) {
        GameObject& cloud = Thing("Cloud", &nebula.transform(), at, 0.6f);
        FaceTheTiltedCamera(cloud);
        Sprite(cloud, Art("nebula"), "Back", 1);
    }
    GameObject& near = Thing("NearSpace", nullptr, {kTile, y, 0.f});
    // A different seed from the far layer's, so the two star fields do not repeat one pattern.
    // Fewer and brighter items in a higher order make this layer look nearer.
    ScatterLayer(near, 17u, 10, "Demo/star", 0.12f, 0.22f, 0.9f, 2);
    const Vector3 planets[] = {{-5.f, -5.5f, 0.f}, {6.f, 5.8f, 0.f}};
    const float planetScale[] = {0.6f, 0.4f};
    const char* planetColour[] = {"#2BB5A8", "#FF8C42"};
    for (int i = 0; i < 2; ++i) {
        GameObject& planet = Thing("Planet", &near.transform(), planets[i], planetScale[i]);
        FaceTheTiltedCamera(planet);
        Sprite(planet, engine::SpriteLibrary::Load("Demo/planet"), "Back", 3).color = Color::FromHex(planetColour[i]);
    }

    auto& sky = GameObject::Create("SpaceScroll").AddComponent<ParallaxScrollingBackground>();
    sky.scrollSpeed = kCalmScroll;
    // The last number doubles from layer to layer, so the near one moves four times as fast as the
    // far one, which gives the depth. The width must equal the tile that ScatterLayer filled, or
    // the repeat would show gaps or overlaps.
    sky.layers = {{&far.transform(), kTile, 0.04f}, {&nebula.transform(), kTile, 0.08f}, {&near.transform(), kTile, 0.16f}};
    rocket.parallax = &sky;

    engine::ParticleSystemDef rain;
    rain.looping = false;
    // Stays silent until it is played. One run then gives 20 stars at once and about 60 * 0.6 = 36
    // more over its duration.
    rain.playOnAwake = false;
    rain.duration = 0.6f;
    rain.rateOverTime = 60.f;
    rain.bursts = {{0.f, 20}};
    rain.startLifetime = {0.6f, 0.9f};
    rain.startSpeed = {22.f, 30.f};
    rain.startSize = {0.12f, 0.25f};
    rain.startColor = Color::white();
    rain.shape.type = engine::ParticleShapeType::Box;
    rain.shape.boxSize = {16.f, 0.5f};
    rain.simulationSpace = engine::ParticleSimulationSpace::World;
    rain.sprite = Art("sparkle");
    rain.sortingLayerName = "Back";
    rain.sortingOrder = 4;
    GameObject& starRain = Thing("StarRain", nullptr, {10.f, y, 0.f});
    // A quarter turn stands the 16 wide emitter box upright, so the rain starts from a tall column
    // at x 10. A star covers between 22 * 0.6 = 13.2 and 30 * 0.9 = 27 units.
    starRain.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    return Particles(starRain, rain);
}

// --- UI ---

RectTransform& Rect(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 size, Vector2 at) {
    // Both anchors are the same point, so `size` is the real size and `at` is the distance from
    // that point of the parent.
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return rt;
}

// Follows the size of its parent, less `inset` on each side: an inset of 10 in the 900 by 56 score
// bar leaves 880 by 36.
RectTransform& Stretched(const char* name, engine::Transform& parent, float inset = 0.f) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt.SetOffsetMin({inset, inset});
    rt.SetOffsetMax({-inset, -inset});
    return rt;
}

// Pictures ignore touches unless `hits` is set. Here the drop button sets it, so the focus ring
// drawn above the button does not take its clicks.
engine::Image& Picture(RectTransform& rt, std::shared_ptr<engine::Sprite> sprite, bool hits = false) {
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = hits;
    return image;
}

// Sizes and speeds are in canvas units, hence the large numbers beside the world effects. The
// system waits for RocketSlider to play it when the score reaches the mark it sits on.
engine::ParticleSystem& Sparkles(RectTransform& at) {
    engine::ParticleSystemDef def;
    def.looping = false;
    def.playOnAwake = false;
    def.duration = 0.4f;
    def.rateOverTime = 0.f;
    def.bursts = {{0.f, 14}};
    def.startLifetime = {0.6f, 1.f};
    def.startSpeed = {120.f, 260.f};
    def.startSize = {22.f, 40.f};
    def.startColor = {Color::FromHex("#FFC83D"), Color::white()};
    def.shape.type = engine::ParticleShapeType::Sphere;
    def.shape.radius = 20.f;
    def.sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    def.sprite = Art("sparkle");
    RectTransform& rt = Rect("Sparkles", at, {0.5f, 0.5f}, {10.f, 10.f}, {0.f, 0.f});
    auto& system = rt.gameObject().AddComponent<engine::ParticleSystem>(def);
    rt.gameObject().AddComponent<engine::UIParticleSystem>();
    return system;
}

RocketSlider& BuildScoreBar(RectTransform& canvas) {
    // Top left, clear of the banner this scene shows at the top right.
    RectTransform& bar = Rect("ScoreBar", canvas, {0.f, 1.f}, {900.f, 56.f}, {490.f, -80.f});
    Picture(Stretched("Track", bar), Art("score_track"));
    RectTransform& area = Stretched("FillArea", bar, 10.f);
    RectTransform& fill = Stretched("Fill", area);
    Picture(fill, nullptr).color = Color::FromHex("#FFC83D");
    auto& slider = bar.gameObject().AddComponent<engine::Slider>();
    slider.fillRect = &fill;
    // The bar shows the score and must not be dragged: RocketSlider awards stars from the slider's
    // value, whatever moved it.
    slider.SetInteractable(false);
    slider.SetValue(0.f);
    auto& score = bar.gameObject().AddComponent<RocketSlider>();
    score.slider = &slider;
    const float marks[] = {RocketSlider::kTwoStars, RocketSlider::kThreeStars};
    for (int i = 0; i < 2; ++i) {
        // The horizontal anchor is the star threshold itself, taken as a share of the bar's width,
        // so a changed threshold moves its mark along.
        RectTransform& mark = Rect(i == 0 ? "TwoStarsMark" : "ThreeStarsMark", bar, {marks[i], 0.5f}, {84.f, 84.f}, {0.f, 0.f});
        Picture(mark, Art("star_mark"));
        (i == 0 ? score.twoStars : score.threeStars).emplace_back(&Sparkles(mark));
    }
    return score;
}

// The button and its `showPos` marker share the bottom right corner as anchor, so their anchored
// positions can be compared directly. The button starts at y -320; being 300 high, its top is at
// -170, below the screen.
LounchButton& BuildDropButton(RectTransform& canvas) {
    const Vector2 corner{1.f, 0.f};
    const Vector2 shown{-230.f, 230.f};
    RectTransform& showPos = Rect("DropButtonShowPos", canvas, corner, {10.f, 10.f}, shown);
    RectTransform& rt = Rect("DropButton", canvas, corner, {300.f, 300.f}, {shown.x, -320.f});
    auto& image = Picture(rt, Art("drop_button"), true);
    auto& control = rt.gameObject().AddComponent<engine::Button>();
    control.targetGraphic = &image;
    // A child of the button, so it moves with it. Centred 450 to the left and 520 wide, it ends
    // 190 from the button's centre, 40 clear of its edge.
    RectTransform& bar = Rect("FillBar", rt, {0.5f, 0.5f}, {520.f, 70.f}, {-450.f, 0.f});
    Picture(bar, Art("fill_bar_empty"));
    auto& fill = Picture(Stretched("Fill", bar), Art("fill_bar_full"));
    // Filled mode shows a share of the picture from the left, so the bar grows without being
    // squeezed. It starts empty.
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = static_cast<int>(engine::FillOrigin::Left);
    fill.SetFillAmount(0.f);
    auto& button = rt.gameObject().AddComponent<LounchButton>();
    button.showPos = &showPos;
    button.fill = &fill;
    button.timeToFill = 3.f;
    control.onClick += {&button, &LounchButton::Click};
    return button;
}

Fokus& BuildFokus(RectTransform& canvas) {
    RectTransform& ring = Rect("Fokus", canvas, {1.f, 0.f}, {460.f, 460.f}, {-230.f, 230.f});
    // Starts at scale 0 and so invisible, matching `hideData`. Showing and hiding differ in scale
    // alone; the position repeats the drop button's shown place and has to change with it.
    ring.SetLocalScale({0.f, 0.f, 1.f});
    Picture(ring, Art("fokus_ring"));
    auto& fokus = ring.gameObject().AddComponent<Fokus>();
    fokus.fokusImg = &ring;
    fokus.showData = {{-230.f, 230.f}, {1.f, 1.f, 1.f}};
    fokus.hideData = {{-230.f, 230.f}, {0.f, 0.f, 1.f}};
    return fokus;
}

// Builds the parts and then joins them. A part that others point at has to exist before them.
void BuildMinigame6(engine::Scene) {
    engine::Camera& camera = BuildCamera();
    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    BuildLaunchSite(camera);

    engine::Canvas& canvas = engine::Canvas::Create("Canvas", engine::RenderMode::ScreenSpaceCamera);
    canvas.worldCamera = &camera;
    canvas.planeDistance = 5.f;
    canvas.SetSortingLayerName("Front");
    canvas.AddScaler();
    RocketSlider& score = BuildScoreBar(canvas.rectTransform());
    LounchButton& dropButton = BuildDropButton(canvas.rectTransform());
    // The ring draws over the button it points at.
    dropButton.fokus = &BuildFokus(canvas.rectTransform());

    SpaceRocket& rocket = BuildRocket(score);
    rocket.lounchPanel = &BuildLaunchPanel();
    auto* sky = camera.gameObject().GetComponent<SkyByHeight>();
    for (const char* ground : {"LaunchSite", "LaunchPanel"}) {
        // Passing true includes inactive objects; without it the dark green lamp would be missed.
        // The panel has to be built before this search, and the far stars stay out because they
        // have a root of their own.
        for (auto* picture : GameObject::Find(ground)->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            sky->groundScenery.emplace_back(picture);
        }
    }
    rocket.lounchButton = &dropButton;
    // Also sets `rocket.parallax` on the way, so the rocket must exist by now.
    rocket.starRain = &BuildStageDropSpace(rocket);

    GameObject& managerObject = GameObject::Create("Minigame6Controller");
    // Inactive while it is put together, so its start-up hooks do not run before the rocket,
    // slider and result panel are set. Activating it is the last step, when the scene is complete.
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<Minigame6Controller>();
    manager.rocket = &rocket;
    manager.slider = &score;
    // The score bar and the drop button fly away when the result shows.
    manager.levelProgress = &GameMap::AddLevelProgressPanel(
        canvas.rectTransform(), {dynamic_cast<RectTransform*>(&score.transform()), dynamic_cast<RectTransform*>(&dropButton.transform())});
    managerObject.SetActive(true);
}

}  // namespace

// Must run before the scene is loaded: BuildRocket and BuildStage load both templates by name
// while the scene is being built.
void RegisterMinigame6() {
    engine::Templates::Register(kExplosionTemplate, BuildExplosion);
    engine::Templates::Register(kDropPuffTemplate, BuildDropPuff);
    engine::SceneManager::RegisterScene(kSceneName, BuildMinigame6);
}

}  // namespace Minigame6
