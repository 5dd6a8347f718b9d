/*
 * Builds the result panel as a tree of objects in code, registers the builder under the panel's
 * path, and puts copies of the template into a game's canvas. Small helpers make centred boxes,
 * pictures and spark systems, and BuildPanelTemplate joins them and fills in the references that
 * LevelProgress and LevelResultButtons work through. Registration has to come before
 * AddLevelProgressPanel, which otherwise falls back to a bare LevelProgress. When onComplete runs,
 * Show brings up the two buttons that the template leaves inactive.
 */
#include "map/level_progress_panel.hpp"

#include <string>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_particle_system.hpp"
#include "toolkit/ui/restart_button.hpp"

namespace GameMap {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr float kButtonSize = 220.f;
constexpr float kStarRowY = 150.f;
// The outer places lie 50 units below the middle one (150 - 30 = 120 against 150 + 20 = 170),
// which bends the row into an arch. The star slots and the fireworks both read this table, so
// moving a place moves its star and its burst together.
const Vector2 kStarPlaces[3] = {{-320.f, kStarRowY - 30.f}, {0.f, kStarRowY + 20.f}, {320.f, kStarRowY - 30.f}};

// Both anchors sit at the parent's middle, so the size delta is the box's full size and the
// position is an offset from that middle, whatever size the parent has.
RectTransform& Box(const char* name, engine::Transform& parent, Vector2 position, Vector2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::Image& Picture(RectTransform& rt, const char* sprite) {
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load(sprite);
    // Decoration must not catch taps. The panel and PictureButton turn this on again through the
    // returned reference.
    image.raycastTarget = false;
    return image;
}

// One burst of sparks of one colour, in the panel's canvas units; they spread, shrink and fade out
// over about a second, so nothing flashes. No gravity: it would pull in world units, which differ
// from canvas to canvas.
engine::ParticleSystem& Sparks(RectTransform& rt, Color colour, int count, float speed) {
    engine::ParticleSystemDef def;
    def.duration = 1.2f;
    def.looping = false;
    def.playOnAwake = false;
    def.startLifetime = {0.8f, 1.2f};
    // The speed of each spark lies between 60 % of `speed` and `speed`: 312 to 520 for the yellow
    // ones. The spread of speeds fills the burst instead of drawing a thin ring.
    def.startSpeed = {speed * 0.6f, speed};
    def.startSize = {30.f, 50.f};
    def.startRotation = {0.f, 90.f};
    def.startColor = colour;
    // With no steady emission, the burst at time 0 is the sole source of sparks, so `count` is the
    // exact number for one Play.
    def.rateOverTime = 0.f;
    def.bursts = {{.time = 0.f, .count = count}};
    def.shape = {.type = engine::ParticleShapeType::Sphere, .radius = 12.f};
    // The keys are factors over a spark's life: one of size 40 starts at 24, reaches 40 after a
    // fifth of its life and ends at 12.
    def.sizeOverLifetime.keys = {{0.f, 0.6f}, {0.2f, 1.f}, {1.f, 0.3f}};
    def.colorOverLifetime.keys = {{0.f, Color(1.f, 1.f, 1.f, 1.f)}, {0.6f, Color(1.f, 1.f, 1.f, 0.9f)},
                                  {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    def.sprite = engine::SpriteLibrary::Load("Map/spark");
    auto& system = rt.gameObject().AddComponent<engine::ParticleSystem>(def);
    rt.gameObject().AddComponent<engine::UIParticleSystem>();
    return system;
}

// A firework over a star: yellow sparks with orange and white ones as child systems, so one Play
// fires all three.
engine::ParticleSystem& Firework(const std::string& name, engine::Transform& parent, Vector2 at) {
    RectTransform& root = Box(name.c_str(), parent, at, {10.f, 10.f});
    // The colours get falling top speeds, 520, 440 and 360, so yellow reaches furthest and white
    // stays nearest the star. One firework is 16 + 12 + 10 = 38 sparks.
    engine::ParticleSystem& main = Sparks(root, Color::FromHex("#FFC83D"), 16, 520.f);
    Sparks(Box("Orange", root, {0.f, 0.f}, {10.f, 10.f}), Color::FromHex("#FF8C42"), 12, 440.f);
    Sparks(Box("White", root, {0.f, 0.f}, {10.f, 10.f}), Color::FromHex("#FFFFFF"), 10, 360.f);
    return main;
}

engine::GameObject& PictureButton(const char* name, engine::Transform& parent, Vector2 at, const char* sprite) {
    RectTransform& rt = Box(name, parent, at, {kButtonSize, kButtonSize});
    // Picture switches raycasts off, and without them the button would get no clicks.
    Picture(rt, sprite).raycastTarget = true;
    rt.gameObject().AddComponent<engine::Button>();
    return rt.gameObject();
}

engine::GameObject& BuildPanelTemplate() {
    RectTransform& root = RectTransform::Create("LevelProgressPanel");
    root.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    root.SetSizeDelta({0.f, 0.f});

    // Made before the panel, so it lies beneath the panel and above what the game put into the
    // canvas earlier.
    RectTransform& blocker = RectTransform::Create("Blocker", &root);
    blocker.StretchToParent();
    auto& shade = blocker.gameObject().AddComponent<engine::Image>();
    shade.color = Color::FromHex("#24304F");
    shade.color.a = 0.45f;
    blocker.gameObject().SetActive(false);

    RectTransform& panel = Box("Panel", root, {0.f, kLevelProgressRestY}, {1100.f, 720.f});
    // The panel takes raycasts itself, so a tap between its buttons stops here and does not reach
    // what lies under it.
    Picture(panel, "Map/result_panel").raycastTarget = true;
    auto& progress = panel.gameObject().AddComponent<LevelProgress>();
    progress.blocker = &blocker.gameObject();

    const char* starNames[3] = {"Star0", "Star1", "Star2"};
    for (int i = 0; i < 3; ++i) {
        RectTransform& slot = Box(starNames[i], panel, kStarPlaces[i], {200.f, 200.f});
        Picture(slot, "Map/star_slot");
        // The gold star starts at zero size in a 200-unit slot. A star that was not earned
        // therefore leaves the pale slot in view, and an earned one, grown to 180, leaves a rim of
        // 10 units around it.
        RectTransform& star = Box("Gold", slot, {0.f, 0.f}, {0.f, 0.f});
        Picture(star, "Map/star_gold");
        progress.stars.emplace_back(&star);
    }
    Picture(Box("Rocket", panel, {0.f, -150.f}, {256.f, 320.f}), "Map/rocket_trophy");
    // A second loop, after the stars and the rocket, makes the fireworks later siblings, so the
    // sparks are drawn over them. Index i has to mean the same place here as in `stars`.
    for (int i = 0; i < 3; ++i) {
        progress.fireworks.emplace_back(&Firework("Firework" + std::to_string(i), panel, kStarPlaces[i]));
    }

    auto& buttons = panel.gameObject().AddComponent<LevelResultButtons>();
    engine::GameObject& map = PictureButton("MapButton", panel, {-340.f, -200.f}, "Map/button_map");
    map.AddComponent<RestartButton>()._scene = Zorv::Scenes::GameMap;
    engine::GameObject& replay = PictureButton("ReplayButton", panel, {340.f, -200.f}, "Map/button_replay");
    replay.AddComponent<RestartButton>();
    for (engine::GameObject* button : {&map, &replay}) {
        button->SetActive(false);
        buttons.buttons.emplace_back(button);
    }
    progress.onComplete.Bind(buttons, &LevelResultButtons::Show);
    return root.gameObject();
}

}  // namespace

void LevelResultButtons::Show() {
    for (const auto& button : buttons) {
        if (!button) continue;
        button->SetActive(true);
        // From makes 0 the starting value: the button grows from nothing to the scale it already
        // has, and OutBack carries it slightly past that before it settles.
        engine::Tweens::Scale(button->transform(), 0.f, 0.35f).From().SetEase(engine::Ease::OutBack);
    }
}

void RegisterLevelProgressPanel() { engine::Templates::Register(kLevelProgressPanelPath, BuildPanelTemplate); }

LevelProgress& AddLevelProgressPanel(RectTransform& parent, std::vector<engine::Ref<RectTransform>> objectToHide) {
    engine::GameObject* original = engine::Templates::Load(kLevelProgressPanelPath);
    if (!original) {
        engine::Log::Error(std::string("LevelProgress: there is no template \"") + kLevelProgressPanelPath +
                           "\"; the panel is empty");
        // The caller gets a usable LevelProgress in this case too and needs no null check. It has
        // no blocker, stars, fireworks or buttons, and its `objectToHide` is still set.
        RectTransform& empty = RectTransform::Create("LevelProgressPanel", &parent);
        auto& progress = empty.gameObject().AddComponent<LevelProgress>();
        progress.objectToHide = std::move(objectToHide);
        return progress;
    }
    engine::GameObject& copy = engine::Instantiate(*original, &parent);
    if (auto* rt = dynamic_cast<RectTransform*>(&copy.transform())) rt->StretchToParent();
    // LevelProgress sits on the "Panel" child, not on the copy's root, so it has to be searched
    // for below the root. A template registered under this path must therefore contain one.
    auto* progress = copy.GetComponentInChildren<LevelProgress>(true);
    progress->objectToHide = std::move(objectToHide);
    return *progress;
}

}  // namespace GameMap
