/*
 * Builds a minimal scene under the map's name: a camera with a sky colour, a strip of field and a
 * house button on a canvas. The button and the back handler on the canvas root both lead to the
 * main menu.
 */
#include "map/game_map_stand_in.hpp"

#include "app_services/scene_loader/go_to_scene_button.hpp"
#include "app_services/scene_loader/switch_back_to_scene.hpp"
#include "app_services/scenes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace GameMap {
namespace {

void BuildStandIn(engine::Scene) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex("#8FD3FF");
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    engine::RectTransform& root = canvas.rectTransform();
    root.gameObject().AddComponent<Zorv::SceneManagement::SwitchBackToScene>().target_scene = Zorv::Scenes::MainMenu;

    auto& field = engine::RectTransform::Create("Field", &root);
    // Stretched between the bottom corners, so a width delta of 0 means the full canvas width.
    // With a centred pivot, the y of 210 is half the height of 420 and puts the lower edge on the
    // bottom of the screen.
    field.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    field.SetSizeDelta({0.f, 420.f});
    field.SetAnchoredPosition({0.f, 210.f});
    field.gameObject().AddComponent<engine::Image>().color = engine::Color::FromHex("#7BC96F");

    // Created after the field, so it is drawn over it where they meet.
    auto& home = engine::RectTransform::Create("HomeButton", &root);
    home.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    home.SetSizeDelta({260.f, 260.f});
    auto& picture = home.gameObject().AddComponent<engine::Image>();
    picture.sprite = engine::SpriteLibrary::Load("Map/button_home");
    home.gameObject().AddComponent<Zorv::SceneManagement::GoToSceneButton>().target = Zorv::Scenes::MainMenu;
}

}  // namespace

// Takes the same scene name as the map, so code that loads "GameMap" needs no change.
void RegisterGameMapStandIn() { engine::SceneManager::RegisterScene("GameMap", BuildStandIn); }

}  // namespace GameMap
