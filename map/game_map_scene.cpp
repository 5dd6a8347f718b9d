/*
 * Builds the level map in code: BuildGameMap, handed to the scene manager by RegisterGameMap,
 * creates the camera, scenery, level badges, rocket, ticket counter and controllers, then joins
 * them by references. The camera comes before the counter, which is parented to it, and the levels
 * come before the map controller, which takes over their queue. The space side lies 20 units above
 * the ground side, and on both sides the dotted way starts beside the rocket's resting place.
 * gDecorations is kept between builds and is called last, once everything else stands.
 */
#include "map/game_map_scene.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app_services/scene_loader/switch_back_to_scene.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text/text_mesh.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "map/coming_soon_scene.hpp"
#include "map/level_badge.hpp"
#include "map/level_switcher.hpp"
#include "map/map_button_to_menu.hpp"
#include "map/map_camera_controller.hpp"
#include "map/map_controller.hpp"
#include "map/map_item.hpp"
#include "map/map_item_play_for_video.hpp"
#include "map/map_levels.hpp"
#include "map/map_play_button.hpp"
#include "map/map_rocket.hpp"
#include "map/map_sky_colour.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/map_ticket_inform_panel.hpp"
#include "map/ticket_obj_controller.hpp"
#include "toolkit/input/swipe.hpp"

namespace GameMap {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Zorv::Scenes;

// Where the camera waits when the map opens; it settles on the ground view in 1.5 s.
constexpr Vector3 kCameraStart{0.f, 0.8f, -10.f};
// The launch pad and the start of the ground way take only x from here; their heights are written
// out separately, so a change of y has to be repeated there. kRocketSpace follows by itself: with
// the views 20 apart in y it comes to (-7.3, 17.4).
constexpr Vector3 kRocketGround{-7.3f, -2.6f, 0.f};
// The camera rides on the rocket at the offset it has from it on the ground view, so the rocket
// stops where that offset puts the camera on the space view.
constexpr Vector3 kRocketSpace{kRocketGround.x + kSpaceView.x - kGroundView.x,
                               kRocketGround.y + kSpaceView.y - kGroundView.y, 0.f};

// --- map decorations ---
DecorationsBuilder gDecorations = nullptr;
// --- end map decorations ---

struct LevelPlace {
    // The key for PlaceOf. Play order comes from MapLevels(), so reordering kPlaces changes
    // nothing on the map.
    Scenes scene;
    Vector3 at;
};

// The way winds from the launch pad along the runway, back over the hills, and on in space.
const LevelPlace kPlaces[] = {
    {Scenes::Minigame6, {-3.6f, -3.0f, 0.f}},      {Scenes::Minigame1_part1, {-0.9f, -2.7f, 0.f}},
    {Scenes::Minigame14, {1.8f, -3.2f, 0.f}},      {Scenes::Minigame1_part2, {4.5f, -2.8f, 0.f}},
    {Scenes::Minigame2, {7.3f, -2.9f, 0.f}},       {Scenes::Minigame5Intro, {6.2f, 0.4f, 0.f}},
    {Scenes::Minigame4_Intro, {3.0f, 1.4f, 0.f}},  {Scenes::Minigame11, {-0.8f, 0.6f, 0.f}},
    {Scenes::Minigame10, {-4.4f, 1.5f, 0.f}},      {Scenes::Minigame7, {-3.f, 15.f, 0.f}},
    {Scenes::Minigame8, {3.5f, 18.5f, 0.f}},       {Scenes::Minigame12, {10.f, 15.f, 0.f}},
    {Scenes::Minigame13, {12.f, 23.f, 0.f}},       {Scenes::Minigame9, {4.f, 25.f, 0.f}},
};

// The first entry with the scene wins. A scene without an entry gets the world origin and no
// error, so a level added to MapLevels() needs a place in kPlaces too.
Vector3 PlaceOf(Scenes scene) {
    for (const LevelPlace& place : kPlaces) {
        if (place.scene == scene) return place.at;
    }
    return {};
}

// The order ranks pictures within one layer. In "Front" the smoke is 4, the rocket 5, its play
// button 6, the flying ticket 20 and its sparkle 21.
engine::SpriteRenderer& Sprite(GameObject& go, const std::string& sprite, const char* layer, int order) {
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::SpriteLibrary::Load(sprite));
    renderer.SetSortingLayerName(layer);
    renderer.sortingOrder = order;
    return renderer;
}

// The position is set after parenting and is a world position, so the callers' numbers hold
// wherever the parent stands.
GameObject& Art(const char* name, const std::string& sprite, Vector3 at, int order, engine::Transform* parent,
                const char* layer = "Back") {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetPosition(at);
    Sprite(go, sprite, layer, order);
    return go;
}

// Higher orders cover lower ones, from the hills at 2 to the launch pad at 6, which has to stay in
// front of the runway it stands beside.
void BuildGround(engine::Transform& root) {
    Art("Hills", "Map/hills", {0.f, -2.1f, 0.f}, 2, &root);
    Art("Bay", "Map/bay", {-2.4f, 0.8f, 0.f}, 3, &root);
    Art("Observatory", "Map/observatory", {4.7f, 2.6f, 0.f}, 3, &root);
    Art("Terminal", "Map/terminal", {-2.3f, -1.2f, 0.f}, 4, &root);
    Art("Tower", "Map/tower", {0.7f, -0.8f, 0.f}, 4, &root);
    Art("Hangar", "Map/hangar", {5.6f, -1.3f, 0.f}, 4, &root);
    Art("Runway", "Map/runway", {3.2f, -4.3f, 0.f}, 5, &root);
    Art("LaunchPad", "Map/launch_pad", {kRocketGround.x, -4.25f, 0.f}, 6, &root);
}

// Space: the sky itself is the camera's background (MapSkyColour); stars, the nebula, the Earth's
// curve and the Moon stand in front of it.
void BuildSpace(engine::Transform& root) {
    // A fixed seed gives the same star field on every build.
    unsigned seed = 20261227u;
    // A linear congruential generator: the unsigned product wraps around, which is well defined,
    // and the shift drops the lowest 8 bits, which repeat in short cycles. Dividing 16 bits by
    // 65535 gives 0 to 1 with both ends included.
    const auto next = [&seed] { return static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8 & 0xffff) / 65535.f; };
    for (int i = 0; i < 70; ++i) {
        // Braces evaluate left to right, so x takes the first draw and y the second. The stars
        // span x -18 to 18 and y 9 to 31, one unit more above and below than the space view shows
        // at size 10 around y 20.
        const Vector3 at{-18.f + 36.f * next(), 9.f + 22.f * next(), 0.f};
        // Every third star is fully opaque and the rest are at 0.6, which gives 24 bright stars
        // out of 70.
        Art("Star", "Map/space_star", at, 0, &root).GetComponent<engine::SpriteRenderer>()->color =
            Color(1.f, 1.f, 1.f, i % 3 == 0 ? 1.f : 0.6f);
    }
    Art("Nebula", "Map/nebula", {9.f, 25.f, 0.f}, 2, &root);
    Art("Earth", "Map/earth_curve", {0.f, 11.2f, 0.f}, 3, &root);
    Art("Moon", "Map/moon", {-12.5f, 25.5f, 0.f}, 3, &root);
}

// Three to six dots from the place before to the level.
std::vector<Vector3> WayTo(Vector3 from, float gapFrom, Vector3 to, float badge) {
    const Vector3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // One dot per 1.6 units on the way to a space badge, per 0.7 to a ground badge, rounded down
    // and then limited. From (-6.4, -3.9) to (-3.6, -3.0) the length is about 2.94, and 2.94 / 0.7
    // = 4.2 gives 4 dots.
    const int count = std::clamp(static_cast<int>(length / (badge > kGroundBadgeSize ? 1.6f : 0.7f)), 3, 6);
    // Half the badge plus 0.35 keeps the last dot outside the pad's rim.
    return WayBetween(from, to, gapFrom, badge / 2.f + 0.35f, count);
}

std::vector<engine::Ref<Varnok::Map::MapItem>> BuildLevels(engine::Transform& root) {
    std::vector<engine::Ref<Varnok::Map::MapItem>> queue;
    // The first way starts at (-6.4, -3.9), to the right of the launch pad's centre.
    Vector3 from{kRocketGround.x + 0.9f, -3.9f, 0.f};
    float gapFrom = 0.2f;
    Side side = Side::ground;
    for (const MapLevelInfo& info : MapLevels()) {
        const float size = info.side == Side::space ? kSpaceBadgeSize : kGroundBadgeSize;
        // Fires when the side changes from one level to the next, so the levels of a side must be
        // adjacent in MapLevels(); otherwise the way would start at the space rocket again.
        if (info.side != side) {
            from = {kRocketSpace.x + 1.2f, kRocketSpace.y, 0.f};  // the space way starts at the rocket
            gapFrom = 0.4f;
            side = info.side;
        }
        const Vector3 at = PlaceOf(info.scene);
        Varnok::Map::MapItem& level = BuildLevelBadge(
            {.scene = info.scene, .side = info.side, .position = at, .size = size, .way = WayTo(from, gapFrom, at, size),
             .parent = &root});
        if (info.scene == Scenes::Minigame12) level.gameObject().AddComponent<MapItem_PlayForVideo>();
        // The queue keeps the order of MapLevels(), and MapController receives it in that order.
        queue.emplace_back(&level);
        // The next way leaves from this badge with the same clearance it was reached with: 1.15
        // for a ground badge, 1.85 for a space badge.
        from = at;
        gapFrom = size / 2.f + 0.35f;
    }
    return queue;
}

// At 16 puffs a second living 1.6 s at most, each of the rocket's two systems has about 26 puffs
// alive at once.
engine::ParticleSystemDef SmokePuffs() {
    engine::ParticleSystemDef def;
    def.duration = 1.f;
    def.startLifetime = {1.f, 1.6f};
    def.startSpeed = {0.6f, 1.4f};
    // One size and one colour per effect, unchanged over life: the renderer keeps a copy of the
    // picture per drawn size and per tint, so a particle that grows or fades makes a new one a frame.
    def.startSize = 0.8f;
    def.startColor = Color::FromHex("#F4F6FA");
    def.rateOverTime = 16.f;
    def.shape = {.type = engine::ParticleShapeType::Circle, .radius = 0.3f, .arc = 180.f, .emitFromEdge = true};
    def.sprite = engine::SpriteLibrary::Load("Map/smoke_puff");
    def.sortingLayerName = "Front";
    def.sortingOrder = 4;
    def.playOnAwake = false;
    // In world space the puffs stay where they were emitted while the rocket flies on; in local
    // space they would travel with it.
    def.simulationSpace = engine::ParticleSimulationSpace::World;
    return def;
}

MapRocket& BuildRocket() {
    // Both marks are root objects and not children of the rocket, so they stay in place while it
    // moves between them.
    GameObject& groundPos = GameObject::Create("GroundPos");
    groundPos.transform().SetPosition(kRocketGround);
    GameObject& spacePos = GameObject::Create("SpacePos");
    spacePos.transform().SetPosition(kRocketSpace);

    GameObject& go = GameObject::Create("MapRocket");
    go.transform().SetPosition(kRocketGround);
    Sprite(go, "Map/map_rocket", "Front", 5);
    // Wider than the picture, so it is a big target on the space side too.
    go.AddComponent<engine::BoxCollider2D>(engine::Vector2{2.4f, 3.2f});

    GameObject& smoke = GameObject::Create("Smoke", &go.transform());
    smoke.transform().SetLocalPosition({0.f, -1.45f, 0.f});
    smoke.transform().SetLocalEulerAngles({0.f, 0.f, 180.f});
    for (const char* name : {"PuffsLeft", "PuffsRight"}) {
        GameObject& puffs = GameObject::Create(name, &smoke.transform());
        // The character at index 5 is the L or R after "Puffs". The parent is turned by 180
        // degrees, which mirrors x, so the left puffs need a positive local x to come out on the
        // left.
        puffs.transform().SetLocalPosition({name[5] == 'L' ? 0.25f : -0.25f, 0.f, 0.f});
        puffs.AddComponent<engine::ParticleSystem>(SmokePuffs());
    }
    auto& rocketSmoke = smoke.AddComponent<MapRocketSmoke>();

    GameObject& play = GameObject::Create("PlayButton", &go.transform());
    play.transform().SetLocalPosition({1.95f, -0.85f, 0.f});
    Sprite(play, "Map/play_button", "Front", 6);
    // The circle reaches inwards to x 1.95 - 0.7 = 1.25, just beyond the rocket box's half width
    // of 1.2, so a tap lands on either the button or the rocket and not on both.
    play.AddComponent<engine::CircleCollider2D>(0.7f);
    play.AddComponent<MapPlayButton>();

    auto& rocket = go.AddComponent<MapRocket>();
    rocket.trGroundPos = &groundPos.transform();
    rocket.trSpacePos = &spacePos.transform();
    rocket.mapRocketSmoke = &rocketSmoke;
    rocket.goButtonPlay = &play;
    return rocket;
}

// Used for the white number and for each of its outline copies, so they share font, size and
// anchor and line up exactly. The right anchor makes longer numbers grow to the left, away from
// the ticket picture.
engine::TextMesh& CountText(GameObject& go, Color colour, int order) {
    auto& text = go.AddComponent<engine::TextMesh>();
    text.SetFont("DejaVuSans-Bold");
    text.fontSize = 56;
    text.characterSize = 0.1f;
    text.anchor = engine::TextAnchor::MiddleRight;
    text.alignment = engine::TextAlignment::Right;
    text.color = colour;
    text.SetSortingLayerName("UI");
    text.sortingOrder = order;
    return text;
}

// The ticket counter rides on the camera, in front of it, top right.
engine::Transform& BuildCounter(engine::Transform& camera) {
    GameObject& counter = GameObject::Create("TicketCounter", &camera);
    // A world position that becomes an offset of (7.9, 4.3) from the camera. This works because
    // the camera already stands at kCameraStart; building the counter after a camera move would
    // shift it on screen.
    counter.transform().SetPosition({kCameraStart.x + 7.9f, kCameraStart.y + 4.3f, 0.f});
    GameObject& ticket = GameObject::Create("Ticket", &counter.transform());
    ticket.transform().SetLocalPosition({0.f, 0.f, 0.f});
    Sprite(ticket, "Map/ticket", "UI", 1);

    GameObject& count = GameObject::Create("Count", &counter.transform());
    count.transform().SetLocalPosition({-0.82f, -0.02f, 0.f});
    auto& panel = counter.AddComponent<MapTicketInformPanel>();
    panel.cornerOffset = {0.3f + 0.65f, 0.3f + 0.4f};
    const float o = 0.035f;
    // Eight shifts, four straight and four diagonal. The dark copies at order 2 show around the
    // white text at order 3 as an outline.
    const Vector3 offsets[] = {{-o, 0.f, 0.f}, {o, 0.f, 0.f}, {0.f, -o, 0.f}, {0.f, o, 0.f},
                               {-o, -o, 0.f},  {o, o, 0.f},  {-o, o, 0.f},  {o, -o, 0.f}};
    for (const Vector3& offset : offsets) {
        GameObject& ink = GameObject::Create("Outline", &count.transform());
        ink.transform().SetLocalPosition(offset);
        // The panel keeps a reference to each copy, since the outline matches the number only
        // while all of them hold the same text.
        panel.outline.emplace_back(&CountText(ink, Color::FromHex("#24304F"), 2));
    }
    panel.textTicketCounter = &CountText(count, Color::white(), 3);
    panel.goObj = &ticket;
    return ticket.transform();
}

// Builds one ticket as a template and gives the controller the counter's ticket as the place on
// the panel.
TicketObjController& BuildTickets(engine::Transform& counterTicket) {
    GameObject& go = GameObject::Create("Tickets");
    auto& tickets = go.AddComponent<TicketObjController>();
    GameObject& flying = GameObject::Create("FlyingTicket", &go.transform());
    Sprite(flying, "Map/ticket", "Front", 20);
    GameObject& sparkle = GameObject::Create("Sparkle", &flying.transform());
    engine::ParticleSystemDef def;
    def.duration = 0.5f;
    def.looping = false;
    def.playOnAwake = false;
    def.startLifetime = {0.5f, 0.9f};
    def.startSpeed = {1.5f, 3.f};
    def.startSize = 0.3f;
    def.startColor = Color::FromHex("#FFE58A");
    def.rateOverTime = 0.f;
    // With a rate of 0 and no looping, one play gives this single burst of 14 sparkles and nothing
    // more.
    def.bursts = {{.time = 0.f, .count = 14}};
    def.shape = {.type = engine::ParticleShapeType::Sphere, .radius = 0.2f};
    def.sprite = engine::SpriteLibrary::Load("Map/sparkle");
    def.sortingLayerName = "Front";
    def.sortingOrder = 21;
    auto& effect = sparkle.AddComponent<engine::ParticleSystem>(def);
    auto& ticket = flying.AddComponent<MapTicketObj>();
    ticket.effect = &effect;
    // Switched off once it is fully assembled, so the template itself does not show on the map.
    flying.SetActive(false);
    tickets.srcTicketObj = &ticket;
    tickets.ticketPanelPos = &counterTicket;
    return tickets;
}

void BuildHomeButton() {
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    auto& rt = engine::RectTransform::Create("HomeButton", &canvas.rectTransform());
    // Both anchors sit in the top left corner, so the offset below is measured from there. With a
    // centred pivot, 115 less half of 150 leaves a margin of 40 on both edges.
    rt.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    rt.SetSizeDelta({150.f, 150.f});
    rt.SetAnchoredPosition({115.f, -115.f});
    rt.gameObject().AddComponent<engine::Image>().sprite = engine::SpriteLibrary::Load("Map/house_button");
    rt.gameObject().AddComponent<engine::Button>();
    rt.gameObject().AddComponent<MapButtonToMenu>();
    canvas.gameObject().AddComponent<Zorv::SceneManagement::SwitchBackToScene>().target_scene = Scenes::MainMenu;
}

// The scene argument is unused; objects are made through GameObject::Create.
void BuildGameMap(engine::Scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition(kCameraStart);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::FromHex("#8FD3FF");
    // Half the visible height, so the ground view shows 10 units from top to bottom.
    // view._orthoSize below repeats this value, which means the opening move does not zoom.
    camera.SetOrthographicSize(5.f);
    cameraObject.AddComponent<engine::AudioListener>();
    cameraObject.AddComponent<MapCameraController>();
    cameraObject.AddComponent<MapSkyColour>();

    GameObject::Create("Swipe").AddComponent<Varnok::Swipe>();

    GameObject& space = GameObject::Create("Space");
    BuildSpace(space.transform());
    GameObject& ground = GameObject::Create("Ground");
    BuildGround(ground.transform());
    GameObject& spaceDecorations = GameObject::Create("SpaceDecorations");
    GameObject& groundDecorations = GameObject::Create("GroundDecorations");

    GameObject& levels = GameObject::Create("Levels");
    std::vector<engine::Ref<Varnok::Map::MapItem>> queue = BuildLevels(levels.transform());

    MapRocket& rocket = BuildRocket();
    engine::Transform& counterTicket = BuildCounter(cameraObject.transform());
    BuildTickets(counterTicket);

    GameObject& groundView = GameObject::Create("GroundView");
    groundView.transform().SetPosition(kGroundView);
    auto& view = groundView.AddComponent<MapCameraTargetParams>();
    view._orthoSize = 5.f;
    view._orthoSizeDuration = 1.5f;
    // Equal to the zoom time, so both end together.
    view._moveDuration = 1.5f;

    GameObject& mapObject = GameObject::Create("Map");
    auto& tickets = mapObject.AddComponent<MapTicketController>();
    // The ticket controller and the switcher both start on the ground side, matching the rocket's
    // place and the startup camera view; change them together.
    tickets.currentSide = Side::ground;
    tickets.mapRocket = &rocket;
    auto& switcher = mapObject.AddComponent<LevelSwitcher>();
    switcher.ticketController = &tickets;
    switcher.timeToStart = kTimeToStart;
    switcher.side = Side::ground;
    auto& map = mapObject.AddComponent<Varnok::Map::MapController>();
    map.list_MapItemsQueue = std::move(queue);
    map.levelSwitcher = &switcher;
    map.startupGroundCamParams = &view;
    // The switcher and the map controller refer to each other, so this link can be set only after
    // both exist.
    switcher.mapController = &map;

    BuildHomeButton();
    // --- map decorations ---
    if (gDecorations) gDecorations(groundDecorations.transform(), spaceDecorations.transform());
    // --- end map decorations ---
}

}  // namespace

// --- map decorations ---
void SetDecorationsBuilder(DecorationsBuilder builder) { gDecorations = builder; }
// Null while no builder is set. A new builder takes effect at the next build of the map, not on
// one already standing.
DecorationsBuilder CurrentDecorationsBuilder() { return gDecorations; }
// --- end map decorations ---

void RegisterGameMap() {
    // Only registers the builder; no map object is created here.
    engine::SceneManager::RegisterScene(kGameMapScene, BuildGameMap);
    RegisterComingSoonScenes();
}

}  // namespace GameMap
