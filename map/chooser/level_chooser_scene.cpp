/*
 * Builds the chooser screen in code when the scene manager opens the registered scene.
 * BuildLevelChooser lays two full-screen pictures under one fading group, puts the level points on
 * them as children, and adds the cloud overlay and the switch button. A press on that button runs
 * SwitchMap, which fires the overlay's animator triggers and exchanges the pictures' positions
 * while the clouds are shut. The clip lengths here and the waits in SwitchMap therefore have to be
 * changed together.
 */
#include "map/chooser/level_chooser_scene.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_particle_system.hpp"
#include "map/chooser/map_start.hpp"
#include "map/map_levels.hpp"
#include "map/point_on_map.hpp"

namespace GameMap {

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

constexpr int kEarthPoints = 9;  // points 1 to 9 on the Earth picture, 10 to 14 in space

// Canvas units from the picture's centre, along the road and the orbit path.
const Vector2 kPlaces[PointOnMap::maxLevelOrder] = {
    {-800.f, -360.f}, {-420.f, -330.f}, {-380.f, -20.f}, {0.f, 60.f},    {280.f, -140.f}, {500.f, -300.f},
    {760.f, -120.f},  {660.f, 160.f},   {120.f, 250.f},  {-760.f, 40.f}, {-380.f, -260.f}, {260.f, -250.f},
    {720.f, 60.f},    {260.f, 330.f},
};

RectTransform& Rect(const std::string& name, RectTransform& parent, Vector2 size, Vector2 at) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return rt;
}

// Returns the image so that callers can turn off raycastTarget. Only the point and the switch
// button keep the default, because they are the parts meant to take presses.
engine::Image& Picture(RectTransform& rt, const std::string& sprite) {
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load(sprite);
    return image;
}

engine::ParticleSystemDef SparkleRing() {
    engine::ParticleSystemDef def;
    def.duration = 2.f;
    def.startLifetime = {0.8f, 1.2f};
    def.startSpeed = {4.f, 12.f};
    def.startSize = {16.f, 30.f};
    def.startRotation = {0.f, 90.f};
    def.startColor = {Color::FromHex("#FFF6C8"), Color::FromHex("#FFC83D")};
    def.rateOverTime = 10.f;
    // The point picture is 150 units wide, so its edge lies 75 from the centre and the sparkles
    // appear 13 units outside it.
    def.shape = {.type = engine::ParticleShapeType::Circle, .radius = 88.f, .emitFromEdge = true};
    // A sparkle of start size 30 appears at 6, reaches 30 after 0.3 of its life and shrinks to
    // nothing at the end.
    def.sizeOverLifetime.keys = {{0.f, 0.2f}, {0.3f, 1.f}, {1.f, 0.f}};
    def.sprite = engine::SpriteLibrary::Load("Map/sparkle");
    // The ring stays quiet until it is started through the point's lightTouchParticle.
    def.playOnAwake = false;
    return def;
}

// The order must lie between 1 and maxLevelOrder: it is the number shown and, less one, the index
// into kPlaces. Point 1 takes entry 0 and point 14 takes entry 13.
void BuildPoint(int order, Zorv::Scenes scene, RectTransform& picture) {
    RectTransform& rt = Rect("Point (" + std::to_string(order) + ")", picture, {150.f, 150.f},
                             kPlaces[static_cast<std::size_t>(order - 1)]);
    Picture(rt, "Map/Chooser/point");
    rt.gameObject().AddComponent<engine::Button>();

    RectTransform& sparkle = Rect("Sparkle", rt, {150.f, 150.f}, {});
    auto& ring = sparkle.gameObject().AddComponent<engine::ParticleSystem>(SparkleRing());
    sparkle.gameObject().AddComponent<engine::UIParticleSystem>();

    RectTransform& number = Rect("Number", rt, {150.f, 150.f}, {0.f, 0.f});
    auto& text = number.gameObject().AddComponent<engine::Text>();
    text.text = std::to_string(order);
    text.font = "DejaVuSans-Bold";
    text.fontSize = 64;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = Color::white();
    text.raycastTarget = false;

    // Added after the number so that it lies over it; with raycastTarget off it does not catch the
    // press itself.
    RectTransform& cover = Rect("Locked", rt, {150.f, 150.f}, {});
    Picture(cover, "Map/Chooser/point_locked").raycastTarget = false;

    RectTransform& starsBox = Rect("Stars", rt, {200.f, 60.f}, {0.f, 100.f});
    auto& point = rt.gameObject().AddComponent<PointOnMap>();
    for (int i = 0; i < 3; ++i) {
        // The stars sit at x = -60, 0 and 60, the middle one raised by 12 to form a shallow arch.
        // They are stored from left to right.
        RectTransform& star = Rect("Star (" + std::to_string(i + 1) + ")", starsBox, {56.f, 56.f},
                                   {(i - 1) * 60.f, i == 1 ? 12.f : 0.f});
        Picture(star, "Map/star_gold").raycastTarget = false;
        star.gameObject().SetActive(false);
        point.stars.emplace_back(&star.gameObject());
    }
    starsBox.gameObject().SetActive(false);
    point.levelOrder = order;
    point.startScene = scene;
    point.starsContainer = &starsBox.gameObject();
    point.lightTouchParticle = &ring;
    point.lockedCover = &cover.gameObject();
}

// The overlay's clouds close in from both sides, hold while the pictures trade places and part.
std::shared_ptr<const engine::AnimatorController> OverlayAnimator() {
    // Built on the first call and then shared, so reopening the scene does not build the clips
    // again.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        // Only the x scale differs: at 0 a cloud half is squeezed flat against its pivot, at 1 it
        // has its full width.
        const Vector3 open{0.f, 1.f, 1.f}, shut{1.f, 1.f, 1.f};
        auto hidden = AnimationClip::Build("Hidden", 0.1f).Active("Clouds", {{0.f, false}}).Done();
        auto show = AnimationClip::Build("ShowUp", 0.45f)
                        .Active("Clouds", {{0.f, true}})
                        .Scale("Clouds/Left", {{0.f, open}, {0.45f, shut}})
                        .Scale("Clouds/Right", {{0.f, open}, {0.45f, shut}})
                        .Done();
        // The clouds stay shut for the first 1.8 s because SwitchMap exchanges the pictures 1.7 s
        // after this trigger. Counted from the button press, the trigger comes at 0.5 s, the
        // exchange at 2.2 s, and the clouds start to part at 2.3 s.
        auto fade = AnimationClip::Build("FadeOut", 2.6f)
                        .Active("Clouds", {{0.f, true}, {2.59f, false}})
                        .Scale("Clouds/Left", {{0.f, shut}, {1.8f, shut}, {2.6f, open}})
                        .Scale("Clouds/Right", {{0.f, shut}, {1.8f, shut}, {2.6f, open}})
                        .Done();
        auto c = std::make_shared<engine::AnimatorController>();
        // ShowUp has no timed exit, so the clouds stay shut until the FadeOut trigger arrives.
        // FadeOut returns to Hidden by itself when its clip has played.
        c->AddParameter("ShowUp", engine::AnimatorParameterType::Trigger)
            .AddParameter("FadeOut", engine::AnimatorParameterType::Trigger)
            .AddState("Hidden", hidden)
            .AddState("ShowUp", show)
            .AddState("FadeOut", fade)
            .AddTransition({.to = "ShowUp", .conditions = {{"ShowUp"}}})
            .AddTransition({.to = "FadeOut", .conditions = {{"FadeOut"}}})
            .AddTransition({.from = "FadeOut", .to = "Hidden", .hasExitTime = true});
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

RectTransform& BuildOverlay(RectTransform& root) {
    RectTransform& overlay = Rect("Overlay", root, {1920.f, 1080.f}, {});
    RectTransform& clouds = Rect("Clouds", overlay, {1920.f, 1080.f}, {});
    for (const char* side : {"Left", "Right"}) {
        const float s = side[0] == 'L' ? -1.f : 1.f;
        RectTransform& half = Rect(side, clouds, {960.f, 1080.f}, {s * 480.f, 0.f});
        // The pivot goes to the outer edge so that the x scale grows each half inward. The
        // position then has to name that edge: the left half starts at -960 and ends at 0, the
        // right half runs from 960 back to 0.
        half.SetPivot({side[0] == 'L' ? 0.f : 1.f, 0.5f});
        half.SetAnchoredPosition({s * 960.f, 0.f});
        for (int i = 0; i < 3; ++i) {
            // The banks stand at heights 360, 0 and -360; being 600 tall, neighbours overlap by
            // 240 and leave no gap. The middle one is shifted 120 outward to break up the straight
            // edge.
            RectTransform& bank = Rect("Bank (" + std::to_string(i + 1) + ")", half, {1000.f, 600.f},
                                       {s * -480.f + s * (i == 1 ? 120.f : 0.f), 360.f - i * 360.f});
            Picture(bank, "Map/Decor/cloud_bank").raycastTarget = false;
        }
    }
    // Off from the start, matching the Hidden state, so no clouds show before the first switch.
    clouds.gameObject().SetActive(false);
    overlay.gameObject().AddComponent<engine::Animator>().SetController(OverlayAnimator());
    return overlay;
}

void BuildLevelChooser(engine::Scene) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::FromHex("#1B2A5B");
    camera.SetOrthographicSize(5.f);
    cameraObject.AddComponent<engine::AudioListener>();

    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();

    RectTransform& chooser = Rect("Chooser", canvas.rectTransform(), {0.f, 0.f}, {});
    // Anchors at opposite corners with a zero size delta make the group fill the canvas at any
    // size.
    chooser.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    auto& group = chooser.gameObject().AddComponent<engine::CanvasGroup>();
    // Starts invisible; MapStart fades this group in to 1.
    group.SetAlpha(0.f);

    RectTransform& earth = Rect("EarthMap", chooser, {1920.f, 1080.f}, {});
    Picture(earth, "Map/Chooser/earth_map").raycastTarget = false;
    // Parked below the screen: its top edge is at -1400 + 540 = -860, while the Earth picture ends
    // at -540. The switch exchanges the two positions, and the points move along as children.
    RectTransform& space = Rect("SpaceMap", chooser, {1920.f, 1080.f}, {0.f, -1400.f});
    Picture(space, "Map/Chooser/space_map").raycastTarget = false;
    int order = 1;
    for (const MapLevelInfo& level : MapLevels()) {
        // kPlaces has no entry beyond this order, so further levels get no point; a shorter level
        // list simply leaves places empty.
        if (order > PointOnMap::maxLevelOrder) break;
        BuildPoint(order, level.scene, order <= kEarthPoints ? earth : space);
        ++order;
    }

    // Created after the pictures and before the switch button, so the clouds cover the maps but
    // not the button.
    RectTransform& overlay = BuildOverlay(chooser);

    RectTransform& button = Rect("SwitchButton", chooser, {160.f, 160.f}, {0.f, 0.f});
    // Anchored to the bottom right corner, so the position is set again as an offset from it: 130
    // units in from each side, which leaves a margin of 50 around the 160-unit button.
    button.SetAnchors({1.f, 0.f}, {1.f, 0.f});
    button.SetAnchoredPosition({-130.f, 130.f});
    Picture(button, "Map/Decor/switch_planet");
    RectTransform& earthIcon = Rect("EarthIcon", button, {80.f, 80.f}, {-40.f, -40.f});
    Picture(earthIcon, "Map/Decor/switch_earth").raycastTarget = false;
    auto& click = button.gameObject().AddComponent<engine::Button>();

    auto& switcher = chooser.gameObject().AddComponent<SwitchMap>();
    switcher.EarthMap = &earth;
    switcher.SpaceMap = &space;
    switcher.animator = overlay.gameObject().GetComponent<engine::Animator>();
    click.onClick += engine::Delegate<void()>::Bound(&switcher, [&switcher] { switcher.MapSwitcher(); });

    chooser.gameObject().AddComponent<MapStart>().mapGroup = &group;
}

}  // namespace

// Stores the builder under the scene's name, so it has to run before that scene is opened.
void RegisterLevelChooser() { engine::SceneManager::RegisterScene(kLevelChooserScene, BuildLevelChooser); }

}  // namespace GameMap
