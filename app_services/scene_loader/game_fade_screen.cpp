/*
 * Builds the loading overlay by taking the framework's fade screen and adding a ring, a bar and a
 * percentage text under its root, then registers that builder under the fade service's template
 * path. Each addition pairs a rectangle with a graphic and a component from loading_widgets.hpp.
 * The ring and text components look up the graphic on their own object when created, so it is
 * added before them. All three start inactive, and activating them is what subscribes them to the
 * load progress.
 */
#include "app_services/scene_loader/game_fade_screen.hpp"

#include "app_services/scene_loader/loading_widgets.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/math/vector4.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/fade/service_fade_screen.hpp"

namespace Zorv::SceneManagement {

namespace {

// Both anchors sit on the same point, so the size delta is the full size and the position is an
// offset from that point. For the bar, anchor (0.5, 0) with position (0, 140) means 140 units up
// from the middle of the bottom edge.
engine::RectTransform& Centred(const char* name, engine::Transform& parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
    rt.gameObject().layer = 5;  // "UI"
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// Shared by the track and its fill so that both have the same rounded corners. Slicing keeps the
// 40-unit borders from stretching with the width, which matters for a fill that changes width all
// the time.
engine::Image& RoundedBar(engine::RectTransform& rt, const char* colour) {
    engine::Image& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    image.type = engine::ImageType::Sliced;
    image.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    image.color = engine::Color::FromHex(colour);
    image.raycastTarget = false;
    return image;
}

engine::GameObject& BuildGameFadeScreen() {
    engine::GameObject& overlay = BuildFadeScreen();
    engine::Transform& root = overlay.transform();

    engine::RectTransform& ring = Centred("LoadingRing", root, {0.5f, 0.5f}, {0.f, 0.f}, {360.f, 360.f});
    engine::Image& ringImage = ring.gameObject().AddComponent<engine::Image>();
    ringImage.sprite = engine::SpriteLibrary::Load("Framework/progress_ring");
    ringImage.type = engine::ImageType::Filled;
    ringImage.fillMethod = engine::FillMethod::Radial360;
    ringImage.fillOrigin = 2;  // from the top, clockwise
    ringImage.raycastTarget = false;
    ring.gameObject().AddComponent<LoadingIndicator>();
    ring.gameObject().SetActive(false);

    engine::RectTransform& bar = Centred("LoadingBar", root, {0.5f, 0.f}, {0.f, 140.f}, {900.f, 44.f});
    RoundedBar(bar, "#0F1A3D");
    engine::RectTransform& fill = engine::RectTransform::Create("Fill", &bar);
    fill.gameObject().layer = 5;
    // The anchors start with no width between them at the left edge and span the track's full
    // height. As the size delta is zero, the width comes from the anchors alone: an upper anchor
    // of 0.25 on the 900-unit track gives a fill 225 units wide.
    fill.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    fill.SetPivot({0.f, 0.5f});
    fill.SetSizeDelta({0.f, 0.f});
    fill.SetAnchoredPosition({0.f, 0.f});
    RoundedBar(fill, "#FFC83D");
    // Sits on the fill and not on the track, because the component moves the anchor of its own
    // object's rectangle.
    fill.gameObject().AddComponent<LoadingProgressRect>();
    // Hiding the track hides the fill with it, so showing the track is enough to activate the
    // progress component.
    bar.gameObject().SetActive(false);

    // The ring reaches 180 units below the centre and this box is 90 high around -250, so its top
    // edge at -205 leaves a gap of 25 units.
    engine::RectTransform& percent = Centred("LoadingPercent", root, {0.5f, 0.5f}, {0.f, -250.f}, {500.f, 90.f});
    engine::Text& label = percent.gameObject().AddComponent<engine::Text>();
    label.font = "DejaVuSans-Bold";
    label.fontSize = 64;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = engine::Color::FromHex("#FFFFFF");
    label.raycastTarget = false;
    percent.gameObject().AddComponent<LoadingPercent>();
    percent.gameObject().SetActive(false);
    return overlay;
}

}  // namespace

void RegisterGameFadeTemplate() { engine::Templates::Register(ServiceFade::kTemplatePath, BuildGameFadeScreen); }

}  // namespace Zorv::SceneManagement
