/*
 * Builds the map's moving decorations and registers what they need. RegisterMapDecorations adds
 * the car, meteor and firework templates, a demo scene, and DecorateGameMap as the builder for the
 * real map. The demo and the map share BuildGroundDecorations and BuildSpaceDecorations; the demo
 * adds its own camera, backdrop, clouds and switch button. Objects are put together from Piece,
 * and the animation clips reach their children by name, so a clip's path and the child's name have
 * to change together.
 */
#include "map/decor/map_decor_content.hpp"

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "map/decor/map_cars.hpp"
#include "map/decor/map_meteors.hpp"
#include "map/decor/map_rotatables.hpp"
#include "map/decor/map_view_switch.hpp"
#include "map/decor/map_wanderers.hpp"
#include "map/game_map_scene.hpp"
#include "map/map_sky_colour.hpp"

namespace GameMap {

namespace {

using engine::AnimationClip;
using engine::AnimatorParameterType;
using engine::Color;
using engine::ConditionMode;
using engine::GameObject;
using engine::Vector3;
using namespace Varnok::Map;

// `local` is relative to the parent, and `scale` also applies to whatever is later hung below the
// piece. With an empty sprite the piece is a bare holder without a renderer, and `order` and
// `layer` are ignored.
GameObject& Piece(const std::string& name, engine::Transform* parent, Vector3 local, const std::string& sprite = {},
                  int order = 0, const char* layer = "Back", float scale = 1.f) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(local);
    go.transform().SetLocalScale({scale, scale, 1.f});
    if (!sprite.empty()) {
        auto& renderer = go.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(engine::SpriteLibrary::Load(sprite));
        renderer.SetSortingLayerName(layer);
        renderer.sortingOrder = order;
    }
    return go;
}

// This merely calls `build`. The single run comes from the function-local static at each call
// site, which C++ initialises on first use and keeps from then on.
template <class Build>
std::shared_ptr<const engine::AnimatorController> Once(Build build) {
    return build();
}

// ---- cars ----

// Facing: the left facings mirror the picture, the up facings tilt it up the road a little.
std::shared_ptr<const engine::AnimatorController> CarAnimator() {
    static const auto controller = Once([] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("move", AnimatorParameterType::Bool).AddParameter("side", AnimatorParameterType::Int);
        // Both arrays are indexed by MapCar::Side: right_up, left_up, left_down, right_down. The
        // tilt's sign has to account for the mirroring: with positive angles counter-clockwise, 8
        // lifts a nose that points right but lowers one that points left, so left_up needs -8 and
        // left_down 8.
        const float tilt[4] = {8.f, -8.f, 8.f, -8.f};
        const float flip[4] = {1.f, -1.f, -1.f, 1.f};
        for (int side = 0; side < 4; ++side) {
            const Vector3 s{flip[side], 1.f, 1.f};
            const std::string n = std::to_string(side);
            // Standing also keys the position, so a car that stops in the middle of a bounce
            // settles back to height 0.
            auto stand = AnimationClip::Build("Stand" + n, 0.1f)
                             .Scale("Body", {{0.f, s}})
                             .RotationZ("Body", {{0.f, tilt[side]}})
                             .Position("Body", {{0.f, {0.f, 0.f, 0.f}}})
                             .Done();
            // The body rises 0.06 units by the middle of the clip and is back at 0.36 s. The first
            // and last keys are equal, so the loop has no jump.
            auto drive = AnimationClip::Build("Drive" + n, 0.36f)
                             .Scale("Body", {{0.f, s}})
                             .RotationZ("Body", {{0.f, tilt[side]}})
                             .Position("Body", {{0.f, {0.f, 0.f, 0.f}}, {0.18f, {0.f, 0.06f, 0.f}}, {0.36f, {0.f, 0.f, 0.f}}})
                             .Loop()
                             .Done();
            c->AddState("Stand" + n, stand).AddState("Drive" + n, drive);
            const float t = static_cast<float>(side);
            // Without a `from` state the transition applies from whichever state is current, so a
            // turn needs no path between particular facings. The conditions stay true during the
            // whole drive, and canTransitionToSelf = false keeps them from restarting the clip
            // over and over.
            c->AddTransition({.to = "Drive" + n,
                              .conditions = {{"move"}, {"side", ConditionMode::Equals, t}},
                              .canTransitionToSelf = false});
            c->AddTransition({.to = "Stand" + n,
                              .conditions = {{"move", ConditionMode::IfNot}, {"side", ConditionMode::Equals, t}},
                              .canTransitionToSelf = false});
        }
        c->SetDefaultState("Stand3");
        return std::shared_ptr<const engine::AnimatorController>(c);
    });
    return controller;
}

// The root carries the collider and the movement, while the sprite sits on the child "Body" that
// the clips animate. Bounce, tilt and mirroring therefore never disturb the position that MapCar
// steers.
GameObject& BuildCar(const char* name, const char* sprite, float speed) {
    GameObject& root = GameObject::Create(name);
    root.transform().SetLocalScale({0.87f, 0.87f, 1.f});  // 1.3 units long
    GameObject& body = Piece("Body", &root.transform(), {}, sprite, 7);
    (void)body;
    // Measured before the root's scale: 1.5 by 1.2 becomes about 1.3 by 1.04 units in the world.
    root.AddComponent<engine::BoxCollider2D>(engine::Vector2{1.5f, 1.2f});
    // The Animator goes on before MapCar, whose OnCreate looks one up when none has been assigned.
    root.AddComponent<engine::Animator>().SetController(CarAnimator());
    root.AddComponent<MapCar>().speed = speed;
    return root;
}

// ---- meteors and their explosion ----

engine::ParticleSystemDef SmokeTrail() {
    // At 14 puffs a second, each living 0.6 to 1 second, roughly 8 to 14 puffs are alive at once.
    // Each one shrinks to a fifth of its size and fades out, so none vanishes abruptly.
    engine::ParticleSystemDef def;
    def.startLifetime = {0.6f, 1.f};
    def.startSpeed = {0.1f, 0.4f};
    def.startSize = {0.4f, 0.8f};
    def.startColor = {Color(1.f, 1.f, 1.f, 0.7f), Color::FromHex("#D9DEE8")};
    def.rateOverTime = 14.f;
    def.shape = {.type = engine::ParticleShapeType::Circle, .radius = 0.3f};
    def.sizeOverLifetime = {{{0.f, 1.f}, {1.f, 0.2f}}};
    def.colorOverLifetime = {{{0.f, Color::white()}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}}};
    def.sprite = engine::SpriteLibrary::Load("Map/smoke_puff");
    def.sortingLayerName = "Back";
    def.sortingOrder = 5;
    // Puffs stay where they were emitted while the meteor flies on, which is what draws the trail.
    // In local space they would travel along with it.
    def.simulationSpace = engine::ParticleSimulationSpace::World;
    return def;
}

// The picture sits on its own "Rotor" child, so it can turn without turning the root, its collider
// or the smoke. Rotor has order 6 and the smoke 5, so the trail stays behind the rock.
GameObject& BuildMeteor(const char* name, const char* sprite) {
    GameObject& root = GameObject::Create(name);
    Piece("Rotor", &root.transform(), {}, sprite, 6);
    GameObject& smoke = Piece("Smoke", &root.transform(), {});
    smoke.AddComponent<engine::ParticleSystem>(SmokeTrail());
    root.AddComponent<engine::CircleCollider2D>(1.2f, engine::Vector2{}, true);
    // With gravity scale 0 the dynamic body does not fall, so it keeps whatever course it is
    // given.
    root.AddComponent<engine::Rigidbody2D>(engine::BodyDef{.type = engine::BodyType::Dynamic, .gravityScale = 0.f});
    auto& meteor = root.AddComponent<MapMeteorObj>();
    meteor.defaultSpeed = 60.f;
    return root;
}

// One burst of 24 stars at time 0 and nothing after it, since the rate is 0 and the system does
// not loop. The last star is gone after at most 1.2 seconds, which is later than the 0.6 second
// duration. It starts by itself, so whoever creates a copy need not call play.
GameObject& BuildFirework() {
    GameObject& root = GameObject::Create("2D_Firework_01");
    engine::ParticleSystemDef def;
    def.duration = 0.6f;
    def.looping = false;
    def.startLifetime = {0.7f, 1.2f};
    def.startSpeed = {2.5f, 5.f};
    def.startSize = {0.35f, 0.7f};
    def.startRotation = {0.f, 360.f};
    def.rotationOverLifetime = {-120.f, 120.f};
    def.startColor = {Color::FromHex("#FFC83D"), Color::FromHex("#FFF6C8")};
    def.rateOverTime = 0.f;
    def.bursts = {{.time = 0.f, .count = 24}};
    def.shape = {.type = engine::ParticleShapeType::Circle, .radius = 0.3f};
    // Stars keep at least 80 percent of their size for the first 70 percent of their life, then
    // shrink to nothing.
    def.sizeOverLifetime = {{{0.f, 1.f}, {0.7f, 0.8f}, {1.f, 0.f}}};
    def.sprite = engine::SpriteLibrary::Load("Map/Decor/star_spark");
    def.sortingLayerName = "Front";
    def.sortingOrder = 10;
    def.playOnAwake = true;
    root.AddComponent<engine::ParticleSystem>(def);
    return root;
}

// ---- ground decorations ----

std::shared_ptr<const engine::AnimatorController> WaveAnimator() {
    // Idle sways the line and keeps the crest hidden. The "Action" trigger plays Crest once, and
    // its exit time leads back to Idle without any further call.
    static const auto controller = Once([] {
        auto idle = AnimationClip::Build("Idle", 2.f)
                        .Position("Line", {{0.f, {0.f, 0.f, 0.f}}, {1.f, {0.12f, 0.03f, 0.f}}, {2.f, {0.f, 0.f, 0.f}}})
                        .Active("Crest", {{0.f, false}})
                        .Loop()
                        .Done();
        auto crest = AnimationClip::Build("Crest", 0.9f)
                         .Active("Crest", {{0.f, true}, {0.89f, false}})
                         .Scale("Crest", {{0.f, {0.2f, 0.2f, 1.f}}, {0.35f, {1.1f, 1.1f, 1.f}}, {0.9f, {0.3f, 0.3f, 1.f}}})
                         .Position("Crest", {{0.f, {0.f, 0.f, 0.f}}, {0.35f, {0.f, 0.35f, 0.f}}, {0.9f, {0.f, 0.f, 0.f}}})
                         .Done();
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("Action", AnimatorParameterType::Trigger)
            .AddState("Idle", idle)
            .AddState("Crest", crest)
            .AddTransition({.from = "Idle", .to = "Crest", .conditions = {{"Action"}}})
            .AddTransition({.from = "Crest", .to = "Idle", .hasExitTime = true});
        return std::shared_ptr<const engine::AnimatorController>(c);
    });
    return controller;
}

// A cycle of four states driven by the bool "enable". Opening and Closing can only be left by
// their exit time, so changing "enable" halfway through a movement takes effect after that
// movement has finished. Each clip starts with the shutter width at which the previous one ended,
// so the shutter does not jump.
std::shared_ptr<const engine::AnimatorController> TelescopeAnimator() {
    static const auto controller = Once([] {
        auto closed = AnimationClip::Build("Closed", 0.1f)
                          .Scale("Shutter", {{0.f, {1.f, 1.f, 1.f}}})
                          .Active("Glint", {{0.f, false}})
                          .Done();
        auto opening = AnimationClip::Build("Opening", 0.8f)
                           .Scale("Shutter", {{0.f, {1.f, 1.f, 1.f}}, {0.8f, {0.05f, 1.f, 1.f}}})
                           .Active("Glint", {{0.f, false}})
                           .Done();
        // The glint turns 90 degrees per loop and then snaps back to 0. It does so at scale 0.3,
        // its smallest, where the snap shows least.
        auto open = AnimationClip::Build("Open", 1.6f)
                        .Scale("Shutter", {{0.f, {0.05f, 1.f, 1.f}}})
                        .Active("Glint", {{0.f, true}})
                        .Scale("Glint", {{0.f, {0.3f, 0.3f, 1.f}}, {0.6f, {1.f, 1.f, 1.f}}, {1.6f, {0.3f, 0.3f, 1.f}}})
                        .RotationZ("Glint", {{0.f, 0.f}, {1.6f, 90.f}})
                        .Loop()
                        .Done();
        auto closing = AnimationClip::Build("Closing", 0.8f)
                           .Scale("Shutter", {{0.f, {0.05f, 1.f, 1.f}}, {0.8f, {1.f, 1.f, 1.f}}})
                           .Active("Glint", {{0.f, false}})
                           .Done();
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("enable", AnimatorParameterType::Bool)
            .AddParameter("offset", AnimatorParameterType::Float)
            .AddState("Closed", closed)
            .AddState("Opening", opening)
            .AddState("Open", open)
            .AddState("Closing", closing)
            .AddTransition({.from = "Closed", .to = "Opening", .conditions = {{"enable"}}})
            .AddTransition({.from = "Opening", .to = "Open", .hasExitTime = true})
            .AddTransition({.from = "Open", .to = "Closing", .conditions = {{"enable", ConditionMode::IfNot}}})
            .AddTransition({.from = "Closing", .to = "Closed", .hasExitTime = true});
        return std::shared_ptr<const engine::AnimatorController>(c);
    });
    return controller;
}

std::shared_ptr<const engine::AnimatorController> AlienAnimator() {
    static const auto controller = Once([] {
        // `hidden` equals the local position that BuildGroundDecorations gives the alien, so the
        // first evaluated frame does not move it. Change both together.
        const Vector3 hidden{0.1f, -0.15f, 0.f};
        const Vector3 up{0.1f, 0.55f, 0.f};
        auto idle = AnimationClip::Build("Idle", 0.1f).Position("Alien", {{0.f, hidden}}).Done();
        // The alien rises 0.7 units in 0.35 s, stays up until 2 s and is down again at 2.4 s. The
        // hand is back at 0 degrees by 2 s, before the alien sinks. Its path is "Alien/Hand"
        // because it hangs below the alien.
        auto wave = AnimationClip::Build("Wave", 2.4f)
                        .Position("Alien", {{0.f, hidden}, {0.35f, up}, {2.f, up}, {2.4f, hidden}})
                        .RotationZ("Alien/Hand", {{0.f, 0.f}, {0.5f, 30.f}, {0.8f, -20.f}, {1.1f, 30.f}, {1.4f, -20.f},
                                                  {1.7f, 30.f}, {2.f, 0.f}})
                        .Done();
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("Action", AnimatorParameterType::Trigger)
            .AddState("Idle", idle)
            .AddState("Wave", wave)
            .AddTransition({.from = "Idle", .to = "Wave", .conditions = {{"Action"}}})
            .AddTransition({.from = "Wave", .to = "Idle", .hasExitTime = true});
        return std::shared_ptr<const engine::AnimatorController>(c);
    });
    return controller;
}

// Numbers start at 1 and follow the order of `points`; MapCarWay sorts by those numbers, so the
// list's order is the driving direction. The positions are world positions, whatever the parent's
// place.
void Road(engine::Transform& parent, int n, std::initializer_list<Vector3> points) {
    GameObject& road = GameObject::Create("Road (" + std::to_string(n) + ")", &parent);
    int i = 1;
    for (const Vector3& p : points) {
        GameObject& point = GameObject::Create("Point (" + std::to_string(i++) + ")", &road.transform());
        point.transform().SetPosition(p);
    }
    // Added last because MapCarWay's OnCreate collects the descendants, so the points have to
    // exist by then.
    road.AddComponent<MapCarWay>();
}

}  // namespace

// The builders run when a template is asked for, not here. A car is available to MapCarController
// because its key lies under "Map/Cars", so a new car needs only another registration there. On a
// 13.5 unit lane an untapped fuel truck needs about 6.8 seconds, the bus 8.4 and the baggage cart
// 5.6.
void RegisterMapDecorTemplates() {
    engine::Templates::Register("Map/Cars/FuelTruck", []() -> GameObject& { return BuildCar("FuelTruck", "Map/Decor/car_fuel", 2.f); });
    engine::Templates::Register("Map/Cars/Bus", []() -> GameObject& { return BuildCar("Bus", "Map/Decor/car_bus", 1.6f); });
    engine::Templates::Register("Map/Cars/BaggageCart",
                                []() -> GameObject& { return BuildCar("BaggageCart", "Map/Decor/car_baggage", 2.4f); });
    engine::Templates::Register("Map/Meteors/Rock (1)", []() -> GameObject& { return BuildMeteor("Rock (1)", "Map/Decor/meteor_1"); });
    engine::Templates::Register("Map/Meteors/Rock (2)", []() -> GameObject& { return BuildMeteor("Rock (2)", "Map/Decor/meteor_2"); });
    engine::Templates::Register("Map/Meteors/Rock (3)", []() -> GameObject& { return BuildMeteor("Rock (3)", "Map/Decor/meteor_3"); });
    // The key is MapMeteorObj's own constant, so the two cannot drift apart.
    engine::Templates::Register(MapMeteorObj::kExplosionPath, []() -> GameObject& { return BuildFirework(); });
}

// Pieces are placed relative to `root`, but the road points and the rocket's target are set in
// world units. The two agree when `root` stands at the origin without scale or rotation; moving it
// before the build would shift the buildings away from the roads.
void BuildGroundDecorations(engine::Transform& root) {
    auto& group = root.gameObject().AddComponent<MapDecoration>();
    group.curDecType = DecorType::ground;

    // The radar dish on the terminal's roof, by the tower.
    GameObject& radar = Piece("Radar", &root, {-3.35f, -0.05f, 0.f}, "Map/Decor/radar_base", 5);
    Piece("Rotor", &radar.transform(), {0.f, 0.05f, 0.f}, "Map/Decor/radar_dish", 6);
    radar.AddComponent<engine::CircleCollider2D>(0.7f);
    radar.AddComponent<MapBaseRotatable>();

    // Two lanes on the runway and the hangar's drive down to it.
    GameObject& cars = GameObject::Create("Cars", &root);
    // Road 1 runs left to right; road 2 runs right to left, 0.4 units higher. Road 3 comes down
    // from the hangar and finishes along road 2's line.
    Road(cars.transform(), 1, {{-3.f, -4.45f, 0.f}, {10.5f, -4.45f, 0.f}});
    Road(cars.transform(), 2, {{10.5f, -4.05f, 0.f}, {-3.f, -4.05f, 0.f}});
    Road(cars.transform(), 3, {{5.6f, -1.9f, 0.f}, {6.1f, -3.3f, 0.f}, {6.1f, -4.05f, 0.f}, {-3.f, -4.05f, 0.f}});
    // One car for each of the three roads, as a road takes one car at a time.
    cars.AddComponent<MapCarController>().maxCarsCount = 3;

    // Four waves in the bay.
    GameObject& bay = GameObject::Create("Water", &root);
    const Vector3 waves[] = {{-3.9f, 1.2f, 0.f}, {-2.3f, 0.3f, 0.f}, {-2.4f, 1.35f, 0.f}, {-4.2f, 0.35f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& wave = Piece("WaterWave (" + std::to_string(i + 1) + ")", &bay.transform(), waves[i]);
        // Replaces the scale of 1 set by Piece, and shrinks the line and the crest with it.
        wave.transform().SetLocalScale({0.7f, 0.7f, 1.f});
        Piece("Line", &wave.transform(), {}, "Map/Decor/wave", 4);
        // Starts inactive to match the Idle clip, so no crest shows before the animator first
        // runs.
        Piece("Crest", &wave.transform(), {}, "Map/Decor/crest", 5).SetActive(false);
        wave.AddComponent<engine::Animator>().SetController(WaveAnimator());
    }
    bay.AddComponent<MapWater>();

    // The observatory's dome opens now and then and its lens glints.
    GameObject& telescope = Piece("Telescope", &root, {4.82f, 3.2f, 0.f});
    Piece("Shutter", &telescope.transform(), {0.f, 0.f, 0.f}, "Map/Decor/dome_shutter", 4);
    Piece("Glint", &telescope.transform(), {0.55f, 0.5f, 0.f}, "Map/Decor/glint", 5).SetActive(false);
    telescope.AddComponent<engine::Animator>().SetController(TelescopeAnimator());
    telescope.AddComponent<MapTelescope>();

    // A crashed saucer on the far hill; its friendly alien pops up and waves when tapped.
    GameObject& ufo = Piece("UfoSmashed", &root, {-7.3f, 0.35f, 0.f}, {}, 0, "Back", 0.94f);
    // Order 4 against the saucer's 5, so the saucer covers the alien while it is down. The hand is
    // the alien's child and rises with it.
    GameObject& alien = Piece("Alien", &ufo.transform(), {0.1f, -0.15f, 0.f}, "Map/Decor/alien", 4);
    Piece("Hand", &alien.transform(), {0.38f, 0.1f, 0.f}, "Map/Decor/alien_hand", 4);
    Piece("Saucer", &ufo.transform(), {}, "Map/Decor/ufo_crashed", 5);
    ufo.AddComponent<engine::BoxCollider2D>(engine::Vector2{1.7f, 1.5f});
    ufo.AddComponent<engine::Animator>().SetController(AlienAnimator());
    ufo.AddComponent<MapUfoSmashed>();

    // A spare rocket on its pad car; it drives off over the hill once the ground is done.
    GameObject& pad = Piece("RocketArea", &root, {-5.4f, -1.5f, 0.f});
    Piece("PadRocket", &pad.transform(), {0.f, 0.95f, 0.f}, "Map/Decor/pad_rocket", 4);
    GameObject& padCar = Piece("PadCar", &pad.transform(), {0.f, 0.f, 0.f});
    // The sprite goes on a child named "Body" because the shared car animator keys that name. This
    // car is given no road and is not a template, so MapCarController does not send it.
    Piece("Body", &padCar.transform(), {}, "Map/Decor/pad_car", 5);
    padCar.AddComponent<engine::Animator>().SetController(CarAnimator());
    padCar.AddComponent<MapCar>();
    // The target hangs on `root` rather than on the pad; as the pad's child it would move away as
    // the pad approached. At x = -10.5 it is beyond the left edge of a 16:9 view of half-height 5,
    // which ends near -8.9.
    GameObject& away = GameObject::Create("RocketAreaTarget", &root);
    away.transform().SetPosition({-10.5f, 0.6f, 0.f});
    pad.AddComponent<RocketArea>().targetPos = &away.transform();
}

// These pieces lie around y = 20, the height of the demo's spaceCamPos, and are again relative to
// `root`. The meteor edges are world positions, so here too the root belongs at the origin.
void BuildSpaceDecorations(engine::Transform& root) {
    auto& group = root.gameObject().AddComponent<MapDecoration>();
    group.curDecType = DecorType::space;

    // The globe is a child named "Rotor" while the collider stays on the parent, the same split as
    // for the radar and the sputniks.
    GameObject& earth = Piece("MapEarth", &root, {-13.2f, 13.6f, 0.f});
    Piece("Rotor", &earth.transform(), {}, "Map/Decor/earth_globe", 4);
    earth.AddComponent<engine::CircleCollider2D>(2.5f);
    earth.AddComponent<MapEarth>().defaultSpeed = 20.f;

    const Vector3 sputniks[] = {{-9.5f, 23.5f, 0.f}, {14.f, 18.f, 0.f}};
    for (int i = 0; i < 2; ++i) {
        GameObject& sputnik = Piece("Sputnik (" + std::to_string(i + 1) + ")", &root, sputniks[i]);
        Piece("Rotor", &sputnik.transform(), {}, "Map/Decor/sputnik", 5);
        sputnik.AddComponent<engine::CircleCollider2D>(1.3f);
        sputnik.AddComponent<MapSputnik>();
    }

    // Meteors come in at one edge and leave at another.
    GameObject& meteors = GameObject::Create("Meteors", &root);
    // Makes a named marker at a world position and returns its transform, whose address goes into
    // the pairs below. The markers belong to "Meteors", so they last as long as that object does.
    auto edge = [&meteors](const char* name, Vector3 p) -> engine::Transform& {
        GameObject& go = GameObject::Create(name, &meteors.transform());
        go.transform().SetPosition(p);
        return go.transform();
    };
    auto& controller = meteors.AddComponent<MapMeteorController>();
    // Each pair is the two ends of one edge, and `horizontal` tells whether it runs along x. For
    // the upright edges `left` holds the lower end and `right` the upper one. With the demo camera
    // at y = 20 the view spans y 15 to 25, so the edges at 31.5 and 8.5, like those at x = -19 and
    // 19, lie outside it.
    controller.list_PosPairs = {
        {.horizontal = false, .left = &edge("LeftLow", {-19.f, 12.f, 0.f}), .right = &edge("LeftHigh", {-19.f, 28.f, 0.f})},
        {.horizontal = false, .left = &edge("RightLow", {19.f, 12.f, 0.f}), .right = &edge("RightHigh", {19.f, 28.f, 0.f})},
        {.horizontal = true, .left = &edge("TopLeft", {-15.f, 31.5f, 0.f}), .right = &edge("TopRight", {15.f, 31.5f, 0.f})},
        {.horizontal = true, .left = &edge("BottomLeft", {-15.f, 8.5f, 0.f}), .right = &edge("BottomRight", {15.f, 8.5f, 0.f})},
    };

    GameObject& ufo = Piece("UfoSpace", &root, {6.f, 27.f, 0.f}, "Map/Decor/ufo_space", 6);
    auto& wanderer = ufo.AddComponent<MapUfoSpace>();
    wanderer.isMove = true;
    // The saucer is built after the meteors because it needs the controller's address.
    wanderer.meteors = &controller;
}

namespace {

std::shared_ptr<const engine::AnimatorController> CloudAnimator() {
    static const auto controller = Once([] {
        // Banks slide in from both sides; `cover` is how far each moves to meet the others.
        auto hidden = AnimationClip::Build("Hidden", 0.1f).Active("Banks", {{0.f, false}}).Done();
        // Each bank group travels 15.5 units, from 20 to 4.5 off the centre. Shown then holds
        // exactly these end positions, so the clouds stay closed until "FadeOut" is triggered.
        auto show = AnimationClip::Build("ShowUp", 1.8f)
                        .Active("Banks", {{0.f, true}})
                        .Position("Banks/Left", {{0.f, {-20.f, 0.f, 0.f}}, {1.8f, {-4.5f, 0.f, 0.f}}}, engine::Interpolation::Linear)
                        .Position("Banks/Right", {{0.f, {20.f, 0.f, 0.f}}, {1.8f, {4.5f, 0.f, 0.f}}})
                        .Done();
        auto shown = AnimationClip::Build("Shown", 0.1f)
                         .Active("Banks", {{0.f, true}})
                         .Position("Banks/Left", {{0.f, {-4.5f, 0.f, 0.f}}})
                         .Position("Banks/Right", {{0.f, {4.5f, 0.f, 0.f}}})
                         .Done();
        auto fade = AnimationClip::Build("FadeOut", 1.5f)
                        .Active("Banks", {{0.f, true}, {1.49f, false}})
                        .Position("Banks/Left", {{0.f, {-4.5f, 0.f, 0.f}}, {1.5f, {-20.f, 0.f, 0.f}}})
                        .Position("Banks/Right", {{0.f, {4.5f, 0.f, 0.f}}, {1.5f, {20.f, 0.f, 0.f}}})
                        .Done();
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("ShowUp", AnimatorParameterType::Trigger)
            .AddParameter("FadeOut", AnimatorParameterType::Trigger)
            .AddState("Hidden", hidden)
            .AddState("ShowUp", show)
            .AddState("Shown", shown)
            .AddState("FadeOut", fade)
            .AddTransition({.to = "ShowUp", .conditions = {{"ShowUp"}}})
            .AddTransition({.from = "ShowUp", .to = "Shown", .hasExitTime = true})
            .AddTransition({.to = "FadeOut", .conditions = {{"FadeOut"}}})
            .AddTransition({.from = "FadeOut", .to = "Hidden", .hasExitTime = true});
        return std::shared_ptr<const engine::AnimatorController>(c);
    });
    return controller;
}

void BuildClouds(engine::Transform& camera) {
    // The camera stands at z = -10, so a local z of 10 puts the clouds at world z = 0. As its
    // child they follow the camera wherever it moves.
    GameObject& clouds = Piece("Clouds", &camera, {0.f, 0.f, 10.f});
    // The clips switch "Banks" on and off, not "Clouds", so the object with the animator stays
    // active and can still receive the next trigger.
    GameObject& banks = Piece("Banks", &clouds.transform(), {});
    const Vector3 places[] = {{-2.2f, 3.f, 0.f}, {-2.2f, -3.f, 0.f}, {-2.6f, 0.f, 0.f}, {1.6f, 1.6f, 0.f}, {1.6f, -1.6f, 0.f}};
    for (const char* side : {"Left", "Right"}) {
        // The right half negates x, so the two sides mirror each other. With the halves closed at
        // -4.5 and 4.5, the first bank ends up at -6.7 on the left and 6.7 on the right.
        const float mirror = side[0] == 'L' ? 1.f : -1.f;
        GameObject& half = Piece(side, &banks.transform(), {mirror * -20.f, 0.f, 0.f});
        int n = 1;
        for (const Vector3& p : places) {
            // Numbers 1 to 5 give orders 42 to 46, so overlapping banks within a half have a fixed
            // order.
            const int number = n++;
            Piece("Bank (" + std::to_string(number) + ")", &half.transform(), {mirror * p.x, p.y, 0.f},
                  "Map/Decor/cloud_bank", 41 + number, "UI", 1.2f);
        }
    }
    banks.SetActive(false);
    clouds.AddComponent<engine::Animator>().SetController(CloudAnimator());
    clouds.AddComponent<MapClouds>();
}

void BuildSwitchButton() {
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    auto& holder = engine::RectTransform::Create("ViewSwitch", &canvas.rectTransform());
    // Stretched over the whole canvas with no margin, so the button's anchors at (1, 0) mean the
    // canvas's bottom right corner.
    holder.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    holder.SetSizeDelta({0.f, 0.f});
    auto& rt = engine::RectTransform::Create("Button", &holder);
    rt.SetAnchors({1.f, 0.f}, {1.f, 0.f});
    rt.SetSizeDelta({160.f, 160.f});
    rt.SetAnchoredPosition({-130.f, 130.f});
    rt.gameObject().AddComponent<engine::Image>().sprite = engine::SpriteLibrary::Load("Map/Decor/switch_earth");
    rt.gameObject().AddComponent<engine::Button>();
    // As large as the button and drawn over its own image, so this is the picture the player sees.
    auto& raw = engine::RectTransform::Create("ImageRaw", &rt);
    raw.SetSizeDelta({160.f, 160.f});
    auto& image = raw.gameObject().AddComponent<engine::Image>();
    // Lets the tap through to the button below; otherwise this image would catch it first.
    image.raycastTarget = false;
    auto& button = holder.gameObject().AddComponent<MapButtonSwitch>();
    button.sUp = engine::SpriteLibrary::Load("Map/Decor/switch_planet");
    button.sDown = engine::SpriteLibrary::Load("Map/Decor/switch_earth");
    image.sprite = button.sUp;
}

// The two camera places are 20 units apart while the view is 10 units high, so the ground (y -5 to
// 5) and space (y 15 to 25) never show together.
void BuildDecorDemo(engine::Scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::FromHex("#8FD3FF");
    camera.SetOrthographicSize(5.f);
    cameraObject.AddComponent<MapSkyColour>();  // day over the ground, deep space above
    GameObject::Create("groundCamPos").transform().SetPosition({0.f, 0.f, 0.f});
    GameObject::Create("spaceCamPos").transform().SetPosition({0.f, 20.f, 0.f});

    // The backdrop shares the layer "Back" with the decorations, so the orders have to interleave:
    // the bay at 3 lies under the waves at 4, the observatory at 3 under its shutter at 4, and the
    // runway at 5 under the cars at 7.
    GameObject& back = GameObject::Create("Backdrop");
    Piece("Hills", &back.transform(), {0.f, -2.1f, 0.f}, "Map/hills", 2);
    Piece("Bay", &back.transform(), {-2.4f, 0.8f, 0.f}, "Map/bay", 3);
    Piece("Observatory", &back.transform(), {4.7f, 2.6f, 0.f}, "Map/observatory", 3);
    Piece("Terminal", &back.transform(), {-2.3f, -1.2f, 0.f}, "Map/terminal", 4);
    Piece("Runway", &back.transform(), {3.2f, -4.3f, 0.f}, "Map/runway", 5);
    Piece("Nebula", &back.transform(), {5.f, 22.f, 0.f}, "Map/nebula", 2);
    Piece("Moon", &back.transform(), {-5.5f, 22.5f, 0.f}, "Map/moon", 3);

    BuildGroundDecorations(GameObject::Create("GroundDecorations").transform());
    BuildSpaceDecorations(GameObject::Create("SpaceDecorations").transform());
    BuildClouds(cameraObject.transform());
    BuildSwitchButton();
}

// The caller supplies both roots. Camera, backdrop, clouds and switch button are left out here, as
// only the demo builds its own.
void DecorateGameMap(engine::Transform& ground, engine::Transform& space) {
    BuildGroundDecorations(ground);
    BuildSpaceDecorations(space);
}

}  // namespace

// Call this before a scene with these decorations begins: without the templates MapCarController
// finds no cars, logs an error and sends nothing.
void RegisterMapDecorations() {
    RegisterMapDecorTemplates();
    engine::SceneManager::RegisterScene(kDecorDemoScene, BuildDecorDemo);
    SetDecorationsBuilder(&DecorateGameMap);
}

}  // namespace GameMap
