/*
 * Builds the shared scene parts in code, each helper returning the new component by reference so
 * that a demo can go on adjusting it.
 */
#include "demos/demo_parts.hpp"

#include "engine/render/sprite_library.hpp"

namespace demos {

engine::Camera& MainCamera(engine::Color background) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = background;
    // This is half the visible height: the camera shows 10 world units from bottom to top.
    camera.SetOrthographicSize(5.f);
    return camera;
}

engine::SpriteRenderer& AddSprite(engine::GameObject& go, const char* sprite, const char* layer, int order) {
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::SpriteLibrary::Load(sprite));
    renderer.SetSortingLayerName(layer);
    renderer.sortingOrder = order;
    return renderer;
}

}  // namespace demos
