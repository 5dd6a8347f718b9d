/*
 * Registration and building are two separate steps. RegisterComingSoonScenes walks a fixed list of
 * games and hands the scene manager one lambda per game, so no object is created until a scene is
 * opened. BuildComingSoon then makes the camera, the pictures, the voice and the canvas in one
 * pass, and the game's value decides just the picture on the pad. Both ways out, the button and
 * the component on the canvas, target Scenes::GameMap.
 */
#include "map/coming_soon_scene.hpp"

#include <array>
#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/scene_loader/go_to_scene_button.hpp"
#include "app_services/scene_loader/switch_back_to_scene.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "map/map_levels.hpp"

namespace GameMap {

namespace {

using Zorv::Scenes;

// The size is part of the type: a fifteenth game without raising 14 fails to compile, while
// removing one without lowering it leaves a zero-valued Scenes entry that would be registered too.
constexpr std::array<Scenes, 14> kComingSoon = {
    Scenes::Minigame6,      Scenes::Minigame1_part1, Scenes::Minigame14, Scenes::Minigame1_part2, Scenes::Minigame2,
    Scenes::Minigame5Intro, Scenes::Minigame4_Intro, Scenes::Minigame11, Scenes::Minigame10,      Scenes::Minigame7,
    Scenes::Minigame8,      Scenes::Minigame12,      Scenes::Minigame13, Scenes::Minigame9,
};

// Says what the scene is for, once it has begun.
class ComingSoonVoice : public engine::Component {
public:
    void OnBegin() override {
        Zorv::AudioHandlerExtensions::Group(Zorv::Audio::AudioControllerBase::Play("coming-soon"),
                                            Zorv::StreamGroup::VOICE)
            .Start();
    }
};

// Every sprite made here shares the "Item" layer, so `order` alone decides what covers what:
// ground 0, crane 1, pad 2, picture 3.
engine::GameObject& Art(const char* name, const std::string& sprite, engine::Vector3 at, float scale, int order) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale({scale, scale, 1.f});
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::SpriteLibrary::Load(sprite));
    renderer.SetSortingLayerName("Item");
    renderer.sortingOrder = order;
    return go;
}

void BuildComingSoon(Scenes game) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = engine::Color::FromHex("#8FD3FF");
    // Half the view's height, so y from -5 to 5 is visible, and the ground at -3.9 sits near the
    // lower edge.
    camera.SetOrthographicSize(5.f);
    cameraObject.AddComponent<engine::AudioListener>();

    Art("Ground", "Map/coming_soon_ground", {0.f, -3.9f, 0.f}, 1.f, 0);
    Art("Crane", "Map/crane", {-3.6f, 0.2f, 0.f}, 1.f, 1);
    Art("Pad", "Map/badge_pad", {2.4f, 0.6f, 0.f}, 2.6f, 2);
    // Same place and scale as the pad but one order higher, so the picture lies on it.
    Art("Picture", LevelPicture(game), {2.4f, 0.6f, 0.f}, 2.6f, 3);
    engine::GameObject::Create("Voice").AddComponent<ComingSoonVoice>();

    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    auto& rt = engine::RectTransform::Create("MapButton", &canvas.rectTransform());
    rt.SetAnchors({1.f, 0.f}, {1.f, 0.f});
    rt.SetSizeDelta({220.f, 220.f});
    rt.SetAnchoredPosition({-170.f, 170.f});
    rt.gameObject().AddComponent<engine::Image>().sprite = engine::SpriteLibrary::Load("Map/map_button");
    rt.gameObject().AddComponent<Zorv::SceneManagement::GoToSceneButton>().target = Scenes::GameMap;
    canvas.gameObject().AddComponent<Zorv::SceneManagement::SwitchBackToScene>().target_scene = Scenes::GameMap;
}

}  // namespace

// The span points into the constant array, which lives as long as the program, so callers may keep
// it.
std::span<const Scenes> ComingSoonGames() { return kComingSoon; }

void RegisterComingSoonScenes() {
    for (Scenes game : kComingSoon) {
        const std::string name = Zorv::ToString(game);
        if (engine::SceneManager::IsInBuild(name)) continue;
        // `game` is captured by value because the lambda runs after this loop has ended.
        engine::SceneManager::RegisterScene(name, [game](engine::Scene) { BuildComingSoon(game); });
    }
}

}  // namespace GameMap
