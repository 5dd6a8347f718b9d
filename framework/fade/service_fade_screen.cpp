/*
 * Builds the overlay tree that ServiceFade fades, and registers the builder under the path
 * ServiceFade asks for. The root carries the canvas group and graphic that ServiceFade::OnCreate
 * looks up, and its child becomes the loading indicator.
 */
#include "framework/fade/service_fade_screen.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/fade/loading_spinner.hpp"

namespace Zorv {

engine::GameObject& BuildFadeScreen() {
    engine::RectTransform& root = engine::RectTransform::Create("FadeScreen");
    root.StretchToParent();
    engine::GameObject& overlay = root.gameObject();
    overlay.layer = 5;  // "UI"
    overlay.AddComponent<engine::CanvasGroup>().SetAlpha(0.f);
    engine::Image& background = overlay.AddComponent<engine::Image>();
    background.color = engine::Color::FromHex("#1B2A5B");

    // Must be a direct child of the root, since ServiceFade collects only that level for showing
    // and hiding.
    engine::RectTransform& indicator = engine::RectTransform::Create("LoadingIndicator", &root);
    indicator.gameObject().layer = 5;
    // In the middle of the screen, where it stays whatever the aspect.
    indicator.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Both anchors share one point, so the size delta is the whole size, 200 x 200, and not a
    // margin around the parent.
    indicator.SetSizeDelta({200.f, 200.f});
    indicator.SetAnchoredPosition({0.f, 0.f});
    engine::Image& planet = indicator.gameObject().AddComponent<engine::Image>();
    planet.sprite = engine::SpriteLibrary::Load("Framework/loading_planet");
    planet.preserveAspect = true;
    // The planet takes no pointer hits. Catching taps is left to the background image.
    planet.raycastTarget = false;
    indicator.gameObject().AddComponent<LoadingSpinner>();
    indicator.gameObject().SetActive(false);

    // Last, so its creation hook sees the finished tree when a copy is made.
    overlay.AddComponent<ServiceFadeScreen>();
    return overlay;
}

void RegisterFadeTemplates() { engine::Templates::Register(ServiceFade::kTemplatePath, BuildFadeScreen); }

}  // namespace Zorv
