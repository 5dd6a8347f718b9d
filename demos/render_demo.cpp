/*
 * Builds a still scene of sprites and one line of world text, where the draw order comes from
 * sorting layer and order because they all lie at z 0. Registration only hands the builder to the
 * scene manager under a name. The builder makes the camera first, then passes each sprite through
 * one helper that creates, places and sorts its object. No object gets a script, so nothing moves
 * once the scene is built.
 */
#include "demos/render_demo.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text/text_mesh.hpp"

namespace engine {
namespace {

// Returns the renderer so that a caller can go on to tilt the object or change its material. One
// scale serves both x and y, which keeps the picture's proportions.
SpriteRenderer& AddSprite(const std::string& name, const std::string& sprite, Vector3 position, float scale,
                          const char* layer, int order) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale({scale, scale, 1.f});
    auto& renderer = go.AddComponent<SpriteRenderer>();
    renderer.SetSprite(SpriteLibrary::Load(sprite));
    renderer.SetSortingLayerName(layer);
    renderer.sortingOrder = order;
    return renderer;
}

void BuildRenderDemo(Scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    // The sprites lie at z 0, so the camera stands back at z -10 to have them in front of it.
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromHex("#101838");
    camera.SetOrthographicSize(5.f);

    AddSprite("Planet", "Demo/planet", {-3.5f, 0.5f, 0.f}, 2.f, "Back", 0);
    // The rocket overlaps the planet and sits on a higher layer, so it must draw on top.
    auto& rocket = AddSprite("Rocket", "Demo/rocket", {-1.5f, -0.8f, 0.f}, 1.5f, "Item", 0);
    rocket.transform().SetLocalEulerAngles({0.f, 0.f, -20.f});
    const Vector3 starPlaces[] = {{4.5f, 3.f, 0.f}, {6.5f, -2.5f, 0.f}, {2.5f, -3.5f, 0.f}, {-7.f, 3.5f, 0.f}};
    int order = 0;
    for (const Vector3& place : starPlaces) {
        // The index gives the name, the size and the sorting order together: Star0 has scale 1 and
        // order 0, Star3 has scale 1 + 0.25 * 3 = 1.75 and order 3.
        AddSprite("Star" + std::to_string(order), "Demo/star", place, 1.f + 0.25f * order, "Front", order);
        ++order;
    }
    // World-space text in two scripts, on top.
    GameObject& title = GameObject::Create("Title");
    title.transform().SetPosition({0.f, 4.f, 0.f});
    TextMesh& label = title.AddComponent<TextMesh>();
    label.text = "Привет, космос! Hello, space!";
    label.fontSize = 64;
    label.characterSize = 0.1f;
    label.bold = true;
    label.anchor = TextAnchor::MiddleCenter;
    label.alignment = TextAlignment::Center;
    label.color = Color::white();
    label.SetSortingLayerName("Front");
    // Order 20 puts the text above the other "Front" sprites, which use 0 to 3 and 10.
    label.sortingOrder = 20;

    // An outlined star in front of everything shows the outline effect.
    auto& outlined = AddSprite("OutlinedStar", "Demo/star", {5.f, 0.5f, 0.f}, 2.f, "Front", 10);
    outlined.material().SetFloat("_OutLineSpreadX", 0.04f);
    outlined.material().SetFloat("_OutLineSpreadY", 0.04f);
    outlined.material().SetColor("_Color", Color::white());
}

}  // namespace

void RegisterRenderDemo() { SceneManager::RegisterScene("RenderDemo", BuildRenderDemo); }

}  // namespace engine
