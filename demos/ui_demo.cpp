/*
 * Builds one panel of sample widgets in code and registers the builder under the scene name
 * "UiDemo". Child places a rect at one anchor point and AddImage gives it a picture; BuildUiDemo
 * nests these calls from the canvas down, because each rect is created under a parent that must
 * already exist. The interactive widgets are then given the addresses of the rects and images made
 * for them: check mark, fill, handles, scroll content, viewport and bar. The button colours are
 * used again for the stickers.
 */
#include "demos/ui_demo.hpp"

#include "engine/ui/text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {
namespace {

// A null sprite skips the library and leaves the component's own default, so tracks, fills and the
// viewport pass only a colour. The returned reference lets the caller go on to set the type,
// border or aspect.
Image& AddImage(RectTransform& rt, const char* sprite, Color color) {
    auto& image = rt.gameObject().AddComponent<Image>();
    if (sprite) image.sprite = SpriteLibrary::Load(sprite);
    image.color = color;
    return image;
}

// Both anchors are the same point, so `size` is the rect's own size and not a difference from the
// parent's. Rects that have to stretch with their parent are made with RectTransform::Create
// instead.
RectTransform& Child(const char* name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

void BuildUiDemo(Scene) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromHex("#1B2A5B");

    GameObject::Create("EventSystem").AddComponent<EventSystem>();

    Canvas& canvas = Canvas::Create("Canvas");
    canvas.AddScaler();
    RectTransform& root = canvas.rectTransform();

    // At the 1920 x 1080 reference size the centred panel leaves (1920 - 1500) / 2 = 210 units at
    // each side and 110 above and below.
    auto& panel = Child("Panel", root, {0.5f, 0.5f}, {0.f, 0.f}, {1500.f, 860.f});
    Image& panelImage = AddImage(panel, "UI/rounded_panel", Color::FromHex("#8FD3FF"));
    // Slicing keeps the rounded corners undistorted while the middle stretches, so the same sprite
    // serves both the wide panel and the small buttons.
    panelImage.type = ImageType::Sliced;
    panelImage.border = Vector4(40.f, 40.f, 40.f, 40.f);

    // A row of three buttons laid out by a horizontal group.
    auto& row = Child("Buttons", panel, {0.5f, 1.f}, {0.f, -170.f}, {1200.f, 220.f});
    // The group decides the button sizes, which is why the loop below sets none. Without padding
    // each button gets (1200 - 2 * 60) / 3 = 360 units of width.
    auto& layout = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 60.f;
    layout.childControlWidth = layout.childControlHeight = true;
    layout.childForceExpandWidth = layout.childForceExpandHeight = true;
    const char* names[] = {"Red", "Yellow", "Green"};
    const char* colours[] = {"#E8463C", "#FFC83D", "#4CC76A"};
    // `names`, `colours` and `labels` are read with the same index, so a fourth button needs an
    // entry in all three and a new loop limit.
    for (int i = 0; i < 3; ++i) {
        auto& rt = RectTransform::Create(names[i], &row);
        Image& image = AddImage(rt, "UI/rounded_panel", Color::FromHex(colours[i]));
        image.type = ImageType::Sliced;
        image.border = Vector4(40.f, 40.f, 40.f, 40.f);
        rt.gameObject().AddComponent<Button>();
        auto& label = RectTransform::Create("Label", &rt);
        // The label follows the button's rect, so its centred text stays in the middle whatever
        // width the group gives the button.
        label.StretchToParent();
        Text& text = label.gameObject().AddComponent<Text>();
        const char* labels[] = {"Старт", "Hello", "Go!"};
        text.text = labels[i];
        text.font = "DejaVuSans-Bold";
        text.fontSize = 64;
        text.alignment = TextAnchor::MiddleCenter;
        text.color = Color::FromHex("#24304F");
    }

    // A title with a colour tag and an outline, in two scripts.
    auto& title = Child("Title", panel, {0.5f, 0.5f}, {0.f, 90.f}, {1300.f, 120.f});
    Text& titleText = title.gameObject().AddComponent<Text>();
    titleText.text = "Привет, <color=#E8463C>ракета</color>! Hello, <b>rocket</b>!";
    titleText.fontSize = 60;
    titleText.alignment = TextAnchor::MiddleCenter;
    // The best-fit range of 30 to 72 lies around the nominal size of 60, which lets a longer title
    // shrink to stay in its 1300 x 120 box.
    titleText.resizeTextForBestFit = true;
    titleText.resizeTextMinSize = 30;
    titleText.resizeTextMaxSize = 72;
    titleText.color = Color::FromHex("#24304F");
    title.gameObject().AddComponent<Outline>().effectColor = Color::white();

    // A toggle: box with a check mark.
    auto& toggleBox = Child("Toggle", panel, {0.f, 0.f}, {260.f, 300.f}, {180.f, 180.f});
    AddImage(toggleBox, "UI/rounded_panel", Color::white());
    auto& toggle = toggleBox.gameObject().AddComponent<Toggle>();
    auto& check = Child("Checkmark", toggleBox, {0.5f, 0.5f}, {0.f, 0.f}, {140.f, 140.f});
    // The check mark is linked before SetIsOn, so it is already known when the initial state is
    // applied.
    toggle.graphic = &AddImage(check, "UI/check", Color::white());
    toggle.SetIsOn(true);

    // A slider: track, fill and knob.
    auto& sliderRt = Child("Slider", panel, {0.5f, 0.f}, {100.f, 300.f}, {700.f, 60.f});
    AddImage(sliderRt, nullptr, Color::FromHex("#24304F"));
    auto& slider = sliderRt.gameObject().AddComponent<Slider>();
    auto& fill = RectTransform::Create("Fill", &sliderRt);
    fill.SetSizeDelta({0.f, 0.f});
    AddImage(fill, nullptr, Color::FromHex("#FF8C42"));
    auto& handle = RectTransform::Create("Handle", &sliderRt);
    handle.SetSizeDelta({100.f, 40.f});
    handle.SetAnchoredPosition({0.f, 0.f});
    AddImage(handle, "UI/knob", Color::FromHex("#FFC83D")).preserveAspect = true;
    // Both rects are linked before SetValue, so the starting value has something to move; 0.6 of
    // the 700-unit track is 420 units.
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.SetValue(0.6f);

    // A radial fill, like a timer.
    auto& timer = Child("Timer", panel, {1.f, 0.f}, {-200.f, 300.f}, {200.f, 200.f});
    Image& timerImage = AddImage(timer, "UI/knob", Color::FromHex("#8E6CEF"));
    timerImage.type = ImageType::Filled;
    timerImage.fillMethod = FillMethod::Radial360;
    // `fillOrigin` takes a plain int, hence the cast. With 0.7 filled, 0.3 * 360 = 108 degrees of
    // the circle stay open.
    timerImage.fillOrigin = static_cast<int>(RadialOrigin::Top);
    timerImage.SetFillAmount(0.7f);

    // A strip of stickers wider than the panel: drag it sideways, or drag the bar under it.
    auto& strip = Child("Stickers", panel, {0.5f, 0.f}, {0.f, 100.f}, {1300.f, 160.f});
    AddImage(strip, nullptr, Color::FromHex("#24304F"));
    auto& stripView = RectTransform::Create("Viewport", &strip);
    stripView.StretchToParent();
    // The bottom inset makes room for the scrollbar, which covers heights 10 to 26 of the strip,
    // plus a gap of 8. The view is left with 1300 - 20 = 1280 by 160 - 34 - 10 = 116 units.
    stripView.SetOffsetMin({10.f, 34.f});
    stripView.SetOffsetMax({-10.f, -10.f});
    AddImage(stripView, nullptr, Color::FromHex("#5FB8F0"));
    stripView.gameObject().AddComponent<Mask>();
    constexpr int kStickers = 16;
    auto& stripContent = RectTransform::Create("Content", &stripView);
    // Anchored to the left edge over the full height, with the pivot on the left too, so the width
    // set below extends to the right only.
    stripContent.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    stripContent.SetPivot({0.f, 0.5f});
    // 20 + 140 * 16 = 2260 units against a view of 1280, which leaves 980 to scroll. The height
    // difference of 0 keeps the content as tall as the view.
    stripContent.SetSizeDelta({20.f + 140.f * kStickers, 0.f});
    stripContent.SetAnchoredPosition({0.f, 0.f});
    for (int i = 0; i < kStickers; ++i) {
        // Centres are 140 apart and stickers 100 wide, so the gaps are 40. The first covers 30 to
        // 130 and the last ends at 2230, giving a margin of 30 at both ends of the content.
        auto& sticker = Child("Sticker", stripContent, {0.f, 0.5f}, {80.f + 140.f * i, 0.f}, {100.f, 100.f});
        AddImage(sticker, "UI/rounded_panel", Color::FromHex(colours[i % 3]));
    }
    auto& barRt = RectTransform::Create("Scrollbar", &strip);
    barRt.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    barRt.SetPivot({0.5f, 0.f});
    // Stretched across the strip less 20 units, so the bar is 1280 wide and lines up with the
    // viewport above it.
    barRt.SetSizeDelta({-20.f, 16.f});
    barRt.SetAnchoredPosition({0.f, 10.f});
    AddImage(barRt, nullptr, Color::FromHex("#1B2A5B"));
    auto& barHandle = RectTransform::Create("Handle", &barRt);
    barHandle.SetSizeDelta({0.f, 0.f});
    auto& bar = barRt.gameObject().AddComponent<Scrollbar>();
    bar.handleRect = &barHandle;
    bar.targetGraphic = &AddImage(barHandle, nullptr, Color::FromHex("#FFC83D"));
    auto& scroll = strip.gameObject().AddComponent<ScrollRect>();
    scroll.content = &stripContent;
    scroll.viewport = &stripView;
    scroll.vertical = false;
    // The bar is attached last, when its handle and the content and viewport it works with have
    // all been set.
    scroll.SetHorizontalScrollbar(&bar);
}

}  // namespace

void RegisterUiDemo() { SceneManager::RegisterScene("UiDemo", BuildUiDemo); }

}  // namespace engine
