/*
 * Builds the main menu's objects in code and registers the builder as a scene. BuildMainMenu makes
 * the camera, the event system and the controller first, then fills one canvas from back to front,
 * since later siblings are drawn over earlier ones. The controller has to exist before the rocket
 * and the Play button: AddRocket gives it the skeleton to animate, and AddPlayButton sends clicks
 * to its PlayClick.
 */
#include "map/main_menu_scene.hpp"

#include <string>
#include <vector>

#include "app_services/audio/audio_toggle.hpp"
#include "app_services/audio/button_click_sound.hpp"
#include "app_services/glue/settings_dialog.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_skeleton_graphic.hpp"
#include "framework/dialogs/dialogue_panel.hpp"
#include "framework/menus/quit_menu.hpp"
#include "app_services/devpanel/hidden_information.hpp"
#include "map/main_menu_controller.hpp"
#include "map/menu_rocket.hpp"
#include "toolkit/ui/rocket_play_button.hpp"

namespace Core {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottomRight{1.f, 0.f};
// This size also sets the hill's offset from the corner, and kPad is measured on the picture at
// this size, so a change here needs a new kPad.
constexpr Vector2 kHillSize{1100.f, 520.f};
// The pad's middle, from the bottom right corner (the hill picture's pad at 800, 258 of 1100 x 520).
constexpr Vector2 kPad{-300.f, 262.f};
constexpr int kStarCount = 26;

// Both anchors are the same point, so the size stays fixed and the position counts from that
// point. An object anchored at the bottom right keeps its distance from that corner when the
// canvas grows.
RectTransform& Place(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// Raycasts are off by default, so that scenery lying over a button does not swallow its taps; the
// things to be tapped ask for them.
engine::Image& Picture(RectTransform& rt, const char* sprite, bool raycast = false) {
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load(sprite);
    image.raycastTarget = raycast;
    return image;
}

// The sky's stars breathe in and out, each on its own slow beat (well under three times a second).
class TwinklingStars : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> stars;

    void OnBegin() override {
        for (std::size_t i = 0; i < stars.size(); ++i) {
            if (!stars[i]) continue;
            // Beats run from 1.2 to 2.1 s one way and delays from 0 to 0.88 s; star 8 gets 1.35 s
            // and 0.88 s. The remainders by 7 and 9 repeat as a pair only after 63 stars, so no
            // two of the 26 share both values.
            const float beat = 1.2f + 0.15f * static_cast<float>(i % 7);
            engine::Tweens::Fade(*stars[i], 0.3f, beat)
                .SetDelay(0.11f * static_cast<float>(i % 9))
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
};

void AddStars(RectTransform& root) {
    RectTransform& layer = RectTransform::Create("Stars", &root);
    layer.StretchToParent();
    auto& twinkle = layer.gameObject().AddComponent<TwinklingStars>();
    // A fixed seed gives the same sky at each start.
    unsigned seed = 20261227u;
    // A linear congruential generator whose unsigned arithmetic wraps by definition. The shift
    // binds tighter than the mask, so bits 8 to 23 are taken, leaving out the lowest bits, which
    // repeat soonest, and the division maps them to 0 to 1 with both ends included.
    const auto next = [&seed] { return static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8 & 0xffff) / 65535.f; };
    for (int i = 0; i < kStarCount; ++i) {
        // Each star has its own column, 1840 / 26 = about 70.8 wide, and moves within the first 80
        // % of it. Star 0 lands between -920 and about -863 and star 1 starts at about -849, so
        // neighbours stay at least 14 units apart across and the sky has no bare stretch.
        const float x = -920.f + 1840.f * (static_cast<float>(i) + next() * 0.8f) / static_cast<float>(kStarCount);
        // x, y and size are drawn in separate statements to fix their order. One more draw
        // anywhere in the loop would shift all the stars after it.
        const float y = -60.f + 560.f * next();
        const float size = 14.f + 16.f * next();
        RectTransform& star = Place("Star", layer, kCentre, {x, y}, {size, size});
        twinkle.stars.emplace_back(&Picture(star, "Effects/dot_star"));
    }
}

RectTransform& AddRocket(RectTransform& root, MainMenuController& menu) {
    RectTransform& rocket = Place("Rocket", root, kBottomRight, kPad, {360.f, 760.f});
    // The pivot is the middle of the bottom edge, so kPad is the point where the rocket's foot
    // stands and a change of its height leaves it on the pad.
    rocket.SetPivot({0.5f, 0.f});
    auto& skeleton = rocket.gameObject().AddComponent<engine::SkeletonAnimation>();
    skeleton.SetSkeletonData(BuildMenuRocketSkeleton());
    auto& graphic = rocket.gameObject().AddComponent<engine::UISkeletonGraphic>();
    graphic.raycastTarget = false;
    // The controller plays everything through this reference and skips the animations while it is
    // empty, so it has to be set before the controller begins.
    menu.playAnimations = &skeleton;
    return rocket;
}

void AddPlayButton(RectTransform& root, MainMenuController& menu) {
    RectTransform& play = Place("PlayButton", root, kCentre, {-160.f, -170.f}, {260.f, 260.f});
    Picture(play, "Menu/play_button", true);
    auto& button = play.gameObject().AddComponent<engine::Button>();
    engine::Ref<MainMenuController> controller(&menu);
    // The handler is bound to the controller and also checks its own reference, so a click after
    // the controller is gone does nothing.
    button.onClick += engine::Delegate<void()>::Bound(&menu, [controller] {
        if (controller) controller->PlayClick();
    });
    play.gameObject().AddComponent<Zorv::ButtonClickSound>();
    play.gameObject().AddComponent<RocketPlayButton>();
}

// Sound on and off for the whole game: a white tile with the loudspeaker; a red slash while off.
void AddSoundToggle(RectTransform& root) {
    RectTransform& tile = Place("SoundToggle", root, {0.f, 0.f}, {150.f, 150.f}, {170.f, 170.f});
    engine::Image& back = Picture(tile, "UI/rounded_panel", true);
    // Slicing keeps the 40-unit corners at their own size and stretches the parts between them, so
    // the rounding is not distorted on the 170-unit tile.
    back.type = engine::ImageType::Sliced;
    back.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    Picture(Place("Picture", tile, kCentre, {0.f, 0.f}, {130.f, 130.f}), "Audio/speaker").preserveAspect = true;
    engine::Image& slash = Picture(Place("Off", tile, kCentre, {0.f, 0.f}, {150.f, 150.f}), "Audio/off");
    auto& toggle = tile.gameObject().AddComponent<engine::Toggle>();
    // The slash is the toggle's own graphic, so the toggle's "on" state is the one that shows
    // sound as switched off.
    toggle.graphic = &slash;
    toggle.SetIsOnWithoutNotify(false);
    tile.gameObject().AddComponent<Zorv::ButtonClickSound>();
    tile.gameObject().AddComponent<Zorv::Audio::AudioToggle>(Zorv::Audio::AudioToggle::Toggles::Sounds);
}

void BuildMainMenu(engine::Scene) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::FromHex("#101838");
    // This is half the height of the view, so the camera sees 10 world units from bottom to top.
    camera.SetOrthographicSize(5.f);
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    auto& menu = engine::GameObject::Create("MainMenuController").AddComponent<MainMenuController>();

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    RectTransform& root = canvas.rectTransform();

    RectTransform& sky = RectTransform::Create("Sky", &root);
    sky.StretchToParent();
    Picture(sky, "Menu/night_sky");
    AddStars(root);
    Picture(Place("Planet", root, kCentre, {-640.f, 80.f}, {440.f, 300.f}), "Menu/ringed_planet");
    // An offset of half the size, 550 to the left and 260 up, sets the hill flush into the bottom
    // right corner.
    Picture(Place("Hill", root, kBottomRight, {-kHillSize.x / 2.f, kHillSize.y / 2.f}, kHillSize), "Menu/launch_hill");
    AddRocket(root, menu);

    RectTransform& title = Place("Title", root, kCentre, {-260.f, 380.f}, {1000.f, 180.f});
    auto& text = title.gameObject().AddComponent<engine::Text>();
    text.text = "StarPort";
    text.font = "DejaVuSans-Bold";
    text.fontSize = 120;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = Color::FromHex("#FFFFFF");
    text.raycastTarget = false;
    // --- developer panel carrier ---
    // Testers reach the developer panel by tapping the title six times, so the title takes taps.
    text.raycastTarget = true;
    title.gameObject().AddComponent<Zorv::HiddenInformation>();
    // --- end developer panel carrier ---

    AddPlayButton(root, menu);
    AddSoundToggle(root);

    // Escape asks whether to quit; the gear at the top right opens the settings (the language
    // among them), built last so its blocker covers the whole menu.
    root.gameObject().AddComponent<Zorv::QuitMenu>();
    engine::Button& gear = Zorv::GameDialogs::CornerButton(root, "SettingsButton", "UI/gear", "#FFFFFF", {-130.f, -130.f});
    Zorv::DialoguePanel& settings = Zorv::GameDialogs::BuildSettingsDialog(root);
    // The gear is made before the dialog so that the dialog covers it as well; its click can
    // therefore be connected only here, once the panel exists.
    gear.onClick += engine::Delegate<void()>(&settings, &Zorv::DialoguePanel::TogglePannel);
}

}  // namespace

void RegisterMainMenuScene() { engine::SceneManager::RegisterScene(kMainMenuScene, BuildMainMenu); }

}  // namespace Core
