/*
 * Shows the level result panel again and again over a simple backdrop. The builder makes the
 * camera, a canvas drawn through it, the ground strip and the control, then gives the canvas and
 * the control to a director. The director's one routine adds a fresh panel each round, waits for
 * its completion event, pauses and destroys it.
 */
#include "demos/result_demo.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/routine/waits.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "map/level_progress_panel.hpp"

namespace {

using engine::Color;

class ResultDirector : public engine::Component {
public:
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> control;

    void OnBegin() override { StartRoutine(Rounds()); }

private:
    engine::Routine Rounds() {
        // The star count cycles without end: 1 % 3 + 1 = 2, 2 % 3 + 1 = 3, 3 % 3 + 1 = 1.
        for (int stars = 1;; stars = stars % 3 + 1) {
            // Checked anew each round, so the routine ends if either reference is empty.
            if (!canvas || !control) co_return;
            // The panel's show moves the control away, so each round first puts it back.
            control->SetAnchoredPosition(kControlPlace);
            LevelProgress& panel = GameMap::AddLevelProgressPanel(*canvas, {control});
            bool done = false;
            // The flag lives in the coroutine's frame, which outlasts the yields, so the listener
            // can hold a reference to it. It is added before ShowPanel so that the completion
            // cannot be missed.
            panel.onComplete.AddListener(engine::Delegate<void()>::Bound(this, [&done] { done = true; }));
            panel.starsCount = stars;
            panel.ShowPanel();
            co_yield engine::WaitUntil{[&done] { return done; }};
            co_yield engine::WaitForSeconds{kResultDemoPause};
            // The panel component sits on a child object, so its parent is destroyed to take the
            // whole copy away.
            engine::Destroy(panel.transform().parent()->gameObject());
            co_yield nullptr;
        }
    }
    static constexpr engine::Vector2 kControlPlace{-820.f, 420.f};
};

void BuildResultDemo(engine::Scene) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = Color::FromHex("#8FD3FF");
    camera.SetOrthographicSize(5.f);

    engine::Canvas& canvas = engine::Canvas::Create("Canvas", engine::RenderMode::ScreenSpaceCamera);
    canvas.worldCamera = &camera;
    canvas.AddScaler();
    engine::RectTransform& root = canvas.rectTransform();

    auto& ground = engine::RectTransform::Create("Ground", &root);
    ground.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    ground.SetSizeDelta({0.f, 320.f});
    // Half the height of 320, so with a centred pivot the strip rests on the bottom edge.
    ground.SetAnchoredPosition({0.f, 160.f});
    ground.gameObject().AddComponent<engine::Image>().color = Color::FromHex("#7BC96F");

    auto& control = engine::RectTransform::Create("PauseButton", &root);
    control.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    control.SetSizeDelta({160.f, 160.f});
    auto& picture = control.gameObject().AddComponent<engine::Image>();
    picture.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    picture.color = Color::FromHex("#FF8C42");

    auto& director = engine::GameObject::Create("Director").AddComponent<ResultDirector>();
    director.canvas = &root;
    director.control = &control;
}

}  // namespace

void RegisterResultDemo() { engine::SceneManager::RegisterScene("ResultDemo", BuildResultDemo); }
