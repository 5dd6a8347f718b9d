/*
 * Builds the dialog in code and registers the scene, the template and the offer that lead to it.
 * BuildRateMeDialog lays out one widget tree for both the scene and the template, so a layout
 * change reaches both. RegisterRateMe hands over builder functions rather than building anything
 * itself. The scene's builder also makes a camera and an event system, since it starts from
 * nothing.
 */
#include "app_services/rate_me/rate_me_scene.hpp"

#include <memory>
#include <string>

#include "app_services/rate_me/rate_me_controls.hpp"
#include "app_services/rate_me/rate_me_module.hpp"
#include "app_services/rate_me/rate_me_offer.hpp"
#include "app_services/rate_me/rate_me_panel.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace RateMeDialogue {
namespace {

// Both anchors sit at the parent's centre, so position is an offset from there and size is the
// full size; a resized parent does not stretch the child.
engine::RectTransform& Place(const char* name, engine::Transform& parent, engine::Vector2 position,
                             engine::Vector2 size) {
    auto& rt = engine::RectTransform::Create(name, &parent);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::Image& Picture(engine::RectTransform& rt, const char* sprite, engine::Color colour = engine::Color::white()) {
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load(sprite);
    image.preserveAspect = true;
    image.color = colour;
    return image;
}

engine::Image& RoundedPanel(engine::RectTransform& rt, engine::Color colour) {
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    image.type = engine::ImageType::Sliced;
    // Sliced drawing keeps the 40 unit borders unstretched, so the corners look the same on the
    // large box and the small button.
    image.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    image.color = colour;
    return image;
}

// A positive or negative star; the stars' flags are the dialog's own data.
constexpr bool kPositiveStars[] = {false, false, false, true, true};

}  // namespace

void BuildRateMeDialog(engine::Transform& canvasRoot) {
    auto& panelRt = engine::RectTransform::Create("Panel", &canvasRoot);
    panelRt.StretchToParent();
    auto& dim = panelRt.gameObject().AddComponent<engine::Image>();
    // Starts clear; PanelScript raises the alpha. The Image goes on before the script, whose
    // OnCreate looks it up, and the text, stars and rate button below keep the same order.
    dim.color = engine::Color(0.05f, 0.08f, 0.2f, 0.f);
    auto& panel = panelRt.gameObject().AddComponent<PanelScript>();
    panel.order = 10;

    auto& box = Place("Box", panelRt, {0.f, -20.f}, {1320.f, 860.f});
    RoundedPanel(box, engine::Color::white());

    Picture(Place("Face", box, {0.f, 290.f}, {220.f, 220.f}), "RateMe/face");

    auto& textRt = Place("Text", box, {0.f, 95.f}, {1160.f, 180.f});
    auto& text = textRt.gameObject().AddComponent<engine::Text>();
    text.font = "DejaVuSans-Bold";
    text.fontSize = 60;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = engine::Color::FromHex("#24304F");
    text.raycastTarget = false;
    textRt.gameObject().AddComponent<TextScript>();

    auto& stars = Place("Stars", box, {0.f, -95.f}, {1100.f, 200.f});
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        // The centres run -440, -220, 0, 220, 440, leaving 20 between stars 200 wide. The left to
        // right order matters, as StarScript lights by position: a tap on the fourth lights four,
        // and it is the first with a positive flag.
        auto& starRt = Place(name.c_str(), stars, {-440.f + 220.f * static_cast<float>(i), 0.f}, {200.f, 200.f});
        Picture(starRt, "RateMe/star");
        starRt.gameObject().AddComponent<StarScript>().positive = kPositiveStars[i];
    }

    auto& rateRt = Place("RateButton", box, {0.f, -320.f}, {520.f, 170.f});
    auto& rateImage = RoundedPanel(rateRt, engine::Color::FromHex("#4CC76A"));
    auto& rateButton = rateRt.gameObject().AddComponent<engine::Button>();
    rateButton.targetGraphic = &rateImage;
    rateRt.gameObject().AddComponent<RateButtonScript>();
    auto& tick = Place("Tick", rateRt, {0.f, 0.f}, {140.f, 140.f});
    // The tick lies over the button, so it is taken out of hit testing and the tap reaches the
    // button's own image.
    Picture(tick, "RateMe/rate").raycastTarget = false;

    // The box reaches 660 by 430 from its centre and this square 680 by 450, so the close button
    // hangs over the top right corner by 20 each way.
    auto& closeRt = Place("CloseButton", box, {600.f, 370.f}, {160.f, 160.f});
    Picture(closeRt, "RateMe/close");
    closeRt.gameObject().AddComponent<CloseButton>();
}

void RegisterRateMe() {
    engine::SceneManager::RegisterScene(kRateMeScene, [](engine::Scene) {
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        cameraObject.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex("#2B3A78");
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        engine::Canvas& canvas = engine::Canvas::Create("Canvas");
        canvas.AddScaler();
        BuildRateMeDialog(canvas.rectTransform());
    });
    engine::Templates::Register(RateMeModule::kTemplatePath, []() -> engine::GameObject& {
        engine::Canvas& canvas = engine::Canvas::Create("RateMeCanvas");
        canvas.AddScaler();
        // Lifts the dialog above canvases with a lower order in the scene it covers. No camera or
        // event system is made here, so taps rely on that scene's own.
        canvas.sortingOrder = 500;
        BuildRateMeDialog(canvas.rectTransform());
        return canvas.gameObject();
    });
    Zorv::SceneManagement::SceneLoaderBase::RegisterSceneOffer(
        "RateMeDialogue.RateMeOffer", []() -> std::shared_ptr<Zorv::ISceneOffer> { return std::make_shared<RateMeOffer>(); });
}

}  // namespace RateMeDialogue
