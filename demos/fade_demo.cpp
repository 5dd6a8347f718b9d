#include "demos/fade_demo.hpp"

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/routine/waits.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/fade/service_fade_screen.hpp"

namespace Zorv {
namespace {

// Runs the fade loop; real-time waits, like the fade itself.
class FadeDemoDriver : public engine::Component {
public:
    void OnBegin() override { StartRoutine(Loop()); }

private:
    engine::Routine Loop() {
        co_yield engine::WaitForSecondsRealtime{FadeDemoTiming::kStartDelay};
        while (true) {
            // Shared flags: the fade may call back after this routine died with its scene. The waits
            // capture plain pointers: a yielded temporary that owns a shared_ptr is destroyed twice
            // by GCC 12's coroutines.
            auto dark = std::make_shared<bool>(false);
            ServiceFade::FadeScreen(1.f, FadeDemoTiming::kFadeDuration, [dark] { *dark = true; });
            ServiceFade::ShowLoadingUI();  // after the fade made the overlay, on the first pass
            co_yield engine::WaitUntil{[flag = dark.get()] { return *flag; }};
            co_yield engine::WaitForSecondsRealtime{FadeDemoTiming::kHoldDark};
            auto visible = std::make_shared<bool>(false);
            ServiceFade::HideLoadingUI();
            ServiceFade::FadeScreen(0.f, FadeDemoTiming::kFadeDuration, [visible] { *visible = true; });
            co_yield engine::WaitUntil{[flag = visible.get()] { return *flag; }};
            co_yield engine::WaitForSecondsRealtime{FadeDemoTiming::kStartDelay};
        }
    }
};

engine::SpriteRenderer& AddSprite(const char* name, const char* sprite, engine::Vector3 position, float scale) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale({scale, scale, 1.f});
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::SpriteLibrary::Load(sprite));
    return renderer;
}

void BuildFadeDemo(engine::Scene) {
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex("#8FD3FF");

    AddSprite("Planet", "Demo/planet", {-4.f, 0.5f, 0.f}, 1.2f);
    AddSprite("Rocket", "Demo/rocket", {3.5f, -0.5f, 0.f}, 1.f);
    AddSprite("Star", "Demo/star", {0.f, 3.f, 0.f}, 0.8f);

    engine::GameObject::Create("FadeDemo").AddComponent<FadeDemoDriver>();
}

}  // namespace

void RegisterFadeDemo() {
    if (!engine::Templates::Has(ServiceFade::kTemplatePath)) RegisterFadeTemplates();
    engine::SceneManager::RegisterScene("FadeDemo", BuildFadeDemo);
}

}  // namespace Zorv
