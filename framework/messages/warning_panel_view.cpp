/*
 * Builds the template tree for the warning panel and keeps each live copy laid out.
 * BuildWarningPanelTemplate assembles backdrop, box, parts and animator through the small helpers,
 * then attaches the view and hands it references to the pieces. On a copy, OnCreate fills in the
 * button words and Arrange places the shown parts; LateTick repeats Arrange, so showing or hiding
 * a part is enough to reflow the box. Each part's vertical place comes from its size delta, so
 * heights set in the builder are layout input as well as looks.
 */
#include "framework/messages/warning_panel_view.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector4.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/messages/message_style.hpp"

namespace Zorv {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Anchors and pivot both sit at the top centre, which Arrange relies on: it places a part by its
// distance below the top edge of the box. Because the anchors meet in one point, the size delta is
// the real size, and Arrange reads its height back. No position is set here.
RectTransform& Part(const char* name, RectTransform& parent, Vector2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.gameObject().layer = MessageStyle::kUiLayer;
    rt.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rt.SetPivot({0.5f, 1.f});
    rt.SetSizeDelta(size);
    return rt;
}

// A null sprite leaves a plain image that shows only the colour, as the backdrop and the toggle's
// hit area need.
engine::Image& AddImage(RectTransform& rt, const char* sprite, Color color = Color::white()) {
    engine::Image& image = rt.gameObject().AddComponent<engine::Image>();
    if (sprite) image.sprite = engine::SpriteLibrary::Load(sprite);
    image.color = color;
    return image;
}

// The given size is both the normal and the largest size, so best fit can only shrink a long text,
// down to kMinTextSize. Texts ignore raycasts so that a tap reaches the control beneath them.
engine::Text& AddText(RectTransform& rt, int size, bool bold, Color color, engine::TextAnchor alignment) {
    engine::Text& text = rt.gameObject().AddComponent<engine::Text>();
    text.font = bold ? MessageStyle::kBoldFont : MessageStyle::kFont;
    text.fontSize = size;
    text.color = color;
    text.alignment = alignment;
    text.raycastTarget = false;
    text.resizeTextForBestFit = true;
    text.resizeTextMaxSize = size;
    text.resizeTextMinSize = MessageStyle::kMinTextSize;
    return text;
}

// Points at components that belong to their game objects; the struct owns nothing.
struct BigButton {
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
};

// Makes a hidden button centred in the row and moved sideways by x. The x given by the template is
// for a pair; Arrange moves a button to the middle when it is shown alone.
BigButton MakeButton(const char* name, RectTransform& row, const char* sprite, const char* icon, float x) {
    RectTransform& rt = RectTransform::Create(name, &row);
    rt.gameObject().layer = MessageStyle::kUiLayer;
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta({MessageStyle::kButtonWidth, MessageStyle::kButtonHeight});
    rt.SetAnchoredPosition({x, 0.f});
    engine::Image& body = AddImage(rt, sprite);
    body.type = engine::ImageType::Sliced;
    // The sliced border keeps the corners in shape while the middle of the sprite stretches to the
    // button size.
    body.border = engine::Vector4(44.f, 44.f, 44.f, 44.f);
    engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &body;

    RectTransform& pic = RectTransform::Create("Icon", &rt);
    pic.gameObject().layer = MessageStyle::kUiLayer;
    pic.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    pic.SetSizeDelta({92.f, 92.f});
    // With a centred pivot the 92 wide icon covers 38 to 130 from the left edge, so the label,
    // which begins at 140, stays clear of it.
    pic.SetAnchoredPosition({84.f, 4.f});
    engine::Image& iconImage = AddImage(pic, icon);
    iconImage.preserveAspect = true;
    // Taps must go through the icon to the body image, which is the button's target graphic.
    iconImage.raycastTarget = false;

    RectTransform& word = RectTransform::Create("Label", &rt);
    word.gameObject().layer = MessageStyle::kUiLayer;
    word.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    word.SetOffsetMin({140.f, 12.f});
    word.SetOffsetMax({-24.f, -12.f});
    engine::Text& label = AddText(word, 52, true, Color::white(), engine::TextAnchor::MiddleCenter);
    engine::Outline& outline = word.gameObject().AddComponent<engine::Outline>();
    outline.effectColor = Color(0.14f, 0.19f, 0.31f, 0.45f);
    outline.effectDistance = Vector2(2.f, -3.f);

    rt.gameObject().SetActive(false);
    return {&button, &label};
}

// Panels built while a controller is still alive share it. The static pointer is weak, so it keeps
// nothing alive itself; once the last owner lets go, the next call builds a new controller.
std::shared_ptr<engine::AnimatorController> PanelController() {
    static std::weak_ptr<engine::AnimatorController> shared;
    if (auto existing = shared.lock()) return existing;
    const char* alpha = MessageStyle::kGroupAlphaProperty;
    // Show starts, and Hide ends, at this scale with zero alpha, the same pose as Hidden, so
    // moving from Hidden to Show makes no jump.
    const engine::Vector3 small{0.72f, 0.72f, 1.f};
    const engine::Vector3 full{1.f, 1.f, 1.f};
    // The path "Box" must match the name of the child in the template, and the empty path means
    // the object that carries the animator, here the panel root. Renaming the child would detach
    // the scale track.
    auto hidden = engine::AnimationClip::Build("Hidden")
                      .Scale("Box", {{0.f, small}})
                      .Float("", alpha, {{0.f, 0.f}})
                      .Done();
    // The box grows past its size to 1.05 at 0.24 s and settles at 1 by 0.4 s, while the fade is
    // already complete at 0.2 s.
    auto show = engine::AnimationClip::Build("Show", 0.4f)
                    .Scale("Box", {{0.f, small}, {0.24f, {1.05f, 1.05f, 1.f}}, {0.4f, full}})
                    .Float("", alpha, {{0.f, 0.f}, {0.2f, 1.f}})
                    .Done();
    auto hide = engine::AnimationClip::Build("Hide", 0.3f)
                    .Scale("Box", {{0.f, full}, {0.1f, {1.04f, 1.04f, 1.f}}, {0.3f, small}})
                    .Float("", alpha, {{0.f, 1.f}, {0.3f, 0.f}})
                    .Done();
    auto controller = std::make_shared<engine::AnimatorController>();
    // The trigger names are what code outside the controller has to set; each condition must
    // repeat its parameter's name exactly.
    controller->AddParameter("Show", engine::AnimatorParameterType::Trigger)
        .AddParameter("Hide", engine::AnimatorParameterType::Trigger)
        .AddState("Hidden", hidden)
        .AddState("Shown", show)
        .AddState("Closed", hide)
        .AddTransition({.to = "Shown", .conditions = {{"Show"}}})
        .AddTransition({.to = "Closed", .conditions = {{"Hide"}}});
    shared = controller;
    return controller;
}

// A missing part counts as hidden. Only the part's own flag is read, not that of its parents, so
// the layout can be worked out while the panel itself is inactive.
bool PartShown(const engine::Component* part) { return part && part->gameObject().activeSelf(); }

}  // namespace

engine::GameObject& BuildWarningPanelTemplate() {
    RectTransform& root = RectTransform::Create(WarningPanel::kTemplatePath);
    root.StretchToParent();
    engine::GameObject& panel = root.gameObject();
    panel.layer = MessageStyle::kUiLayer;
    // The clips animate alpha on the root, and this group carries it to everything below, so
    // backdrop and box fade together.
    panel.AddComponent<engine::CanvasGroup>();
    AddImage(root, nullptr, MessageStyle::Backdrop());

    RectTransform& box = RectTransform::Create("Box", &root);
    box.gameObject().layer = MessageStyle::kUiLayer;
    // The height of 600 is provisional; Arrange replaces it with the fitted one.
    box.SetSizeDelta({WarningPanelView::kBoxWidth, 600.f});
    engine::Image& boxImage = AddImage(box, "Framework/message_box");
    boxImage.type = engine::ImageType::Sliced;
    boxImage.border = engine::Vector4(64.f, 64.f, 64.f, 64.f);

    // The usable width between the side paddings: 1120 - 2 * 56 = 1008.
    const float inner = WarningPanelView::kBoxWidth - 2.f * WarningPanelView::kPadding;
    RectTransform& title = Part("Title", box, {inner, 92.f});
    engine::Text& titleText = AddText(title, 64, true, MessageStyle::Title(), engine::TextAnchor::MiddleCenter);
    title.gameObject().SetActive(false);

    RectTransform& picture = Part("Image", box, {420.f, 320.f});
    engine::Image& pictureImage = AddImage(picture, nullptr);
    // The picture is fitted into 420 x 320 without distortion: one of 640 x 320 would be drawn at
    // 420 x 210.
    pictureImage.preserveAspect = true;
    picture.gameObject().SetActive(false);

    RectTransform& message = Part("Message", box, {inner, 176.f});
    engine::Text& messageText = AddText(message, 48, false, MessageStyle::Ink(), engine::TextAnchor::MiddleCenter);
    message.gameObject().SetActive(false);

    RectTransform& toggleRow = Part("Toggle", box, {760.f, 110.f});
    // An invisible hit area over the whole row: a child taps the label as readily as the box.
    AddImage(toggleRow, nullptr, Color(1.f, 1.f, 1.f, 0.f));
    engine::Toggle& toggle = toggleRow.gameObject().AddComponent<engine::Toggle>();
    RectTransform& checkBox = RectTransform::Create("Box", &toggleRow);
    checkBox.gameObject().layer = MessageStyle::kUiLayer;
    checkBox.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    // With the pivot on the left edge the check box covers 0 to 100 of the row, which leaves a gap
    // of 30 before the label at 130.
    checkBox.SetPivot({0.f, 0.5f});
    checkBox.SetSizeDelta({100.f, 100.f});
    engine::Image& checkBoxImage = AddImage(checkBox, "Framework/check_box");
    RectTransform& mark = RectTransform::Create("Checkmark", &checkBox);
    mark.gameObject().layer = MessageStyle::kUiLayer;
    mark.SetSizeDelta({78.f, 78.f});
    engine::Image& markImage = AddImage(mark, "Framework/check_mark");
    markImage.raycastTarget = false;
    toggle.targetGraphic = &checkBoxImage;
    toggle.graphic = &markImage;
    RectTransform& toggleLabel = RectTransform::Create("Label", &toggleRow);
    toggleLabel.gameObject().layer = MessageStyle::kUiLayer;
    toggleLabel.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    toggleLabel.SetOffsetMin({130.f, 0.f});
    toggleLabel.SetOffsetMax({0.f, 0.f});
    engine::Text& toggleText = AddText(toggleLabel, 44, false, MessageStyle::Ink(), engine::TextAnchor::MiddleLeft);
    toggleRow.gameObject().SetActive(false);

    // This row itself stays active; only the ring and the track inside it are switched off.
    // Arrange therefore judges the row by the ring, not by the row's own flag.
    RectTransform& progress = Part("Progress", box, {170.f, 170.f});
    RectTransform& track = RectTransform::Create("Track", &progress);
    track.gameObject().layer = MessageStyle::kUiLayer;
    track.StretchToParent();
    AddImage(track, "Framework/progress_track").raycastTarget = false;
    RectTransform& ring = RectTransform::Create("Indicator", &progress);
    ring.gameObject().layer = MessageStyle::kUiLayer;
    ring.StretchToParent();
    engine::Image& ringImage = AddImage(ring, "Framework/progress_ring");
    ringImage.raycastTarget = false;
    ringImage.type = engine::ImageType::Filled;
    ringImage.fillMethod = engine::FillMethod::Radial360;
    ringImage.fillOrigin = static_cast<int>(engine::RadialOrigin::Top);
    ringImage.SetFillAmount(0.f);
    ring.gameObject().SetActive(false);
    track.gameObject().SetActive(false);

    RectTransform& row = Part("Buttons", box, {inner, MessageStyle::kButtonHeight});
    // Half the distance between the two button centres. With a width of 400 and a gap of 40, for
    // instance, it is 220: the inner edges lie at -20 and 20, exactly one gap apart.
    const float half = MessageStyle::kButtonWidth / 2.f + MessageStyle::kButtonGap / 2.f;
    BigButton accept = MakeButton("Accept", row, "Framework/button_accept", "Framework/icon_tick", -half);
    BigButton cancel = MakeButton("Cancel", row, "Framework/button_cancel", "Framework/icon_cross", half);

    engine::Animator& animator = panel.AddComponent<engine::Animator>();
    animator.SetController(PanelController());
    // Unscaled time lets the panel open and close even while game time is stopped.
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;

    // Last, so its creation hook sees the finished tree when a copy is made.
    WarningPanelView& view = panel.AddComponent<WarningPanelView>();
    view.animator = &animator;
    view.tigle_text = &titleText;
    view.warning_text = &messageText;
    view.toggle = &toggle;
    view.toggle_text = &toggleText;
    view.image = &pictureImage;
    view.process_indicator = &ringImage;
    view.accept_button = accept.button;
    view.cancel_button = cancel.button;
    // The references from here on are the view's own, used by Arrange and OnCreate; those above
    // are inherited from WarningPanel.
    view.box = &box;
    view.buttons = &row;
    view.progress_track = &track.gameObject();
    view.accept_label = accept.label;
    view.cancel_label = cancel.label;
    return panel;
}

// The base hook runs first. The language is read once here, so the words stay as they are for the
// life of this copy. The label checks cover a panel that has no buttons wired up. The closing
// Arrange gives the copy its right size before the first LateTick.
void WarningPanelView::OnCreate() {
    WarningPanel::OnCreate();
    const bool russian = LocalizationManager::GetLanguage() == Languages::Language::Russian;
    if (accept_label) accept_label->text = russian ? "Хорошо" : "OK";
    if (cancel_label) cancel_label->text = russian ? "Отмена" : "Cancel";
    Arrange();
}

void WarningPanelView::LateTick() { Arrange(); }

void WarningPanelView::Arrange() {
    if (is_empty_template || !box) return;
    if (progress_track) {
        // The track has no switch of its own: it follows the ring, so whoever shows or hides
        // process_indicator need not know about it.
        const bool ringShown = PartShown(process_indicator.get());
        if (progress_track->activeSelf() != ringShown) progress_track->SetActive(ringShown);
    }
    // Both buttons, or the one that is shown, sit in the middle of their row.
    const bool acceptShown = PartShown(accept_button.get());
    const bool cancelShown = PartShown(cancel_button.get());
    const float half = MessageStyle::kButtonWidth / 2.f + MessageStyle::kButtonGap / 2.f;
    // The callers have already checked with PartShown that the button is not null. A transform
    // that is not a RectTransform is left where it is.
    auto place = [](engine::Button* button, float x) {
        if (auto* rt = dynamic_cast<RectTransform*>(&button->transform())) rt->SetAnchoredPosition({x, 0.f});
    };
    if (acceptShown) place(accept_button.get(), cancelShown ? -half : 0.f);
    if (cancelShown) place(cancel_button.get(), acceptShown ? half : 0.f);

    std::vector<RectTransform*> stack;
    auto consider = [&stack](const engine::Component* part) {
        if (!PartShown(part)) return;
        if (auto* rt = dynamic_cast<RectTransform*>(&part->transform())) stack.push_back(rt);
    };
    // The order of these calls is the order on screen from top to bottom. A hidden part is not
    // added and so leaves no gap.
    consider(tigle_text.get());
    consider(image.get());
    consider(warning_text.get());
    consider(toggle.get());
    if (process_indicator && PartShown(process_indicator.get())) {
        // The parent row is stacked rather than the ring, so that track and ring move together.
        if (auto* rt = dynamic_cast<RectTransform*>(process_indicator->transform().parent())) stack.push_back(rt);
    }
    // Without a shown button the row is left out, otherwise an empty band would stay at the bottom
    // of the box.
    if (buttons && (acceptShown || cancelShown)) stack.push_back(buttons.get());

    // y is the distance from the top of the box to the next free place. With Title (92) and
    // Message (176), the title goes to 56, the message to 56 + 92 + 30 = 178, and y ends at 354,
    // or 410 with the lower padding.
    float y = kPadding;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i > 0) y += kSpacing;
        // Negative because canvas y points up while the stack grows down from the top edge.
        stack[i]->SetAnchoredPosition({0.f, -y});
        y += stack[i]->sizeDelta().y;
    }
    y += kPadding;
    const float height = std::max(y, kMinBoxHeight);
    // Equal input gives exactly the same float, so the direct comparison is enough to skip the
    // write on frames where nothing changed.
    if (box->sizeDelta().y != height) box->SetSizeDelta({kBoxWidth, height});
    // A short stack stays in the middle of a box that is taller than it needs.
    if (y < height) {
        // A lone Toggle needs 56 + 110 + 56 = 222, below the minimum of 240, so it moves down by
        // 9, from -56 to -65.
        const float shift = (height - y) / 2.f;
        for (RectTransform* rt : stack) rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2(0.f, -shift));
    }
}

}  // namespace Zorv
