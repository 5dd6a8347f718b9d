/*
 * Static builders create a child object, attach its UI components, wire them together and return
 * the main one for the caller to adjust. Nearly all of them go through NewRect, and texts all pass
 * through one AddText overload, so placement and default looks are set in one place. Toggles need
 * more: a ChangeToggle companion, held by a component on the toggle's own object, redraws the flag
 * and passes changes on. The default font is the one piece of state that all windows share.
 */
#include "framework/ui/canvas_constructor.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/render/text/font.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace Zorv {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector4;

// Scales byte channels to the 0 to 1 range of Color: an alpha of 175 becomes 175 / 255, about
// 0.69.
constexpr Color Bytes(float r, float g, float b, float a) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

constexpr Color kButtonColor = Bytes(255, 255, 255, 175);
constexpr Color kToggleColor{0.8f, 0.8f, 0.8f, 1.f};
constexpr Color kFlagOnColor = Bytes(150, 220, 160, 255);
constexpr Color kFlagOffColor = Bytes(215, 160, 160, 255);
constexpr Color kRectViewColor{0.8f, 0.8f, 0.8f, 0.3f};

// Keeps a toggle's companion alive as long as the toggle's object lives.
class ToggleCompanion : public engine::Component {
public:
    // The owning reference: AddToggle's listener and CompanionOf's callers use plain pointers to
    // the same companion.
    std::shared_ptr<CanvasConstructor::ChangeToggle> companion;
};

RectTransform& NewRect(const std::string& name, RectTransform& parent) {
    return RectTransform::Create(name, &parent);
}

// The area is relative to the anchors: its size is added to the span between them. With anchors 0
// to 1 a width of 0 means as wide as the parent; with both x anchors equal, the width is the
// element's own.
void Place(RectTransform& rect, Vector4 anchor, engine::Rect area, float pivotX, float pivotY) {
    rect.SetPivot({pivotX, pivotY});
    rect.SetAnchors({anchor.x, anchor.y}, {anchor.z, anchor.w});
    rect.SetAnchoredPosition({area.x, area.y});
    rect.SetSizeDelta({area.width, area.height});
}

// Anchored to all four sides with no extra size, so the label follows its button or toggle when a
// layout resizes it.
engine::Text& StretchedLabel(RectTransform& parent, const std::string& label) {
    engine::Text& text = CanvasConstructor::AddText(parent, Vector2{0.f, 0.f}, Vector2{1.f, 1.f});
    text.text = label;
    return text;
}

RectTransform& AddGroup(RectTransform& parent, const char* name, bool vertical) {
    RectTransform& rect = NewRect(name, parent);
    // The cast gives both branches the common base type; two sibling layout types would not
    // combine in one conditional expression.
    engine::LayoutGroup& group = vertical ? static_cast<engine::LayoutGroup&>(
                                                rect.gameObject().AddComponent<engine::VerticalLayoutGroup>())
                                          : rect.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    group.spacing = CanvasConstructor::kSpacing;
    group.padding = {CanvasConstructor::kPadding, CanvasConstructor::kPadding, CanvasConstructor::kPadding,
                     CanvasConstructor::kPadding};
    return rect;
}

}  // namespace

CanvasConstructor::ChangeToggle::ChangeToggle(engine::Image& background, engine::Text& label, engine::Toggle& toggle)
    : background(&background), label(&label), toggle(&toggle) {}

void CanvasConstructor::ChangeToggle::OnChange(bool isOn) {
    // Without a flag image the drawing is skipped, but the listeners below are still told.
    if (engine::Image* flag = background.get()) {
        auto* rect = flag->rectTransform();
        if (isOn) {
            // Only the anchors move. The flag's size delta is zero, so it fills exactly this half
            // at any toggle width.
            rect->SetAnchors({0.f, 0.f}, {0.5f, 1.f});
            flag->color = kFlagOnColor;
        } else {
            rect->SetAnchors({0.5f, 0.f}, {1.f, 1.f});
            flag->color = kFlagOffColor;
        }
    }
    // Passing the companion itself lets a handler reach the label, flag and toggle of the sender.
    OnChangeEvent.Invoke(*this, isOn);
}

CanvasConstructor::CanvasConstructor(const std::string& nameObj, RectTransform& canvasRect) {
    RectTransform& root = NewRect(nameObj, canvasRect);
    // Zero size delta and zero offset with full anchors make the root match the canvas rectangle
    // and follow its size.
    root.SetSizeDelta({0.f, 0.f});
    root.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    root.SetAnchoredPosition({0.f, 0.f});
    baseObject = &root.gameObject();
    baseTran = &root;
}

// The canvas's rectangle comes back through `rectTransform`, whose old value is overwritten; it is
// the parent to pass to the window constructor.
engine::Canvas& CanvasConstructor::CreateCanvas(const std::string& nameObj, engine::RenderMode renderMode,
                                                RectTransform*& rectTransform) {
    engine::Canvas& canvas = engine::Canvas::Create(nameObj, renderMode);
    engine::CanvasScaler& scaler = canvas.AddScaler();
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
    // The event system casts its rays into every canvas; no raycaster component is needed.
    rectTransform = &canvas.rectTransform();
    return canvas;
}

// The basic form, which the other two overloads build on. It leaves the new rectangle at its
// default placement for the caller to set.
engine::GameObject& CanvasConstructor::AddObject(const std::string& name, RectTransform& parent,
                                                 RectTransform*& rectTran) {
    rectTran = &NewRect(name, parent);
    return rectTran->gameObject();
}

engine::GameObject& CanvasConstructor::AddObject(const std::string& name, RectTransform& parent,
                                                 RectTransform*& rectTran, Vector4 anchor, engine::Rect rect,
                                                 float pivotX, float pivotY) {
    engine::GameObject& go = AddObject(name, parent, rectTran);
    Place(*rectTran, anchor, rect, pivotX, pivotY);
    return go;
}

// For callers that need no handle on the new object: the transform pointer is dropped.
void CanvasConstructor::AddObject(const std::string& name, RectTransform& parent, Vector4 anchor, engine::Rect rect,
                                  float pivotX, float pivotY) {
    RectTransform* unused = nullptr;
    AddObject(name, parent, unused, anchor, rect, pivotX, pivotY);
}

// Centres the text on its anchors with no extra width. When both y anchors are equal, `height` is
// the text's full height; when they differ, it is added to the span between them.
engine::Text& CanvasConstructor::AddText(RectTransform& parent, Vector2 anchorMin, Vector2 anchorMax, float height) {
    return AddText(parent, Vector4{anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y}, engine::Rect(0.f, 0.f, 0.f, height),
                   0.5f, 0.5f);
}

engine::Text& CanvasConstructor::AddText(RectTransform& parent, Vector4 anchor, engine::Rect rect, float pivotX,
                                         float pivotY) {
    RectTransform* tran = nullptr;
    engine::GameObject& go = AddObject("Text", parent, tran, anchor, rect, pivotX, pivotY);
    // Loaded once and shared by later texts; as long as no font is held, the next text tries
    // again.
    if (!defaultFont) defaultFont = engine::Font::Load(kFontName);
    auto& text = go.AddComponent<engine::Text>();
    // The text refers to the font by name, while `defaultFont` holds the loaded object.
    text.font = kFontName;
    text.resizeTextForBestFit = true;
    text.color = Color::black();
    text.alignment = engine::TextAnchor::MiddleCenter;
    return text;
}

RectTransform& CanvasConstructor::AddHorizontal(RectTransform& parent) { return AddGroup(parent, "Horizontal", false); }

RectTransform& CanvasConstructor::AddVertical(RectTransform& parent) { return AddGroup(parent, "Vertical", true); }

engine::Button& CanvasConstructor::AddButton(RectTransform& parent, const std::string& label,
                                             const engine::Delegate<void()>& onClick) {
    RectTransform& rect = NewRect("Button", parent);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.color = kButtonColor;
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    // The image has to be added first, since the button keeps a pointer to it as the graphic it
    // acts on.
    button.targetGraphic = &image;
    // An empty delegate is allowed and gives a button without a listener, to be hooked up later
    // through the returned reference.
    if (onClick) button.onClick += onClick;
    StretchedLabel(rect, label);
    return button;
}

// The order of the steps matters: the companion needs flag, label and toggle to exist, and the
// starting state is applied before the caller's handler is attached.
engine::Toggle& CanvasConstructor::AddToggle(RectTransform& parent, const std::string& label, bool isOn,
                                             const ToggleHandler& onChange) {
    RectTransform& rect = NewRect("Toggle", parent);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.color = kToggleColor;
    auto& toggle = rect.gameObject().AddComponent<engine::Toggle>();
    // No transition, because the flag, which becomes the target graphic below, gets its colour
    // from OnChange.
    toggle.transition = engine::Transition::None;

    RectTransform& flagRect = NewRect("Flag", rect);
    // The anchors are left to the OnChange call below, which puts the flag on its half.
    flagRect.SetSizeDelta({0.f, 0.f});
    auto& flag = flagRect.gameObject().AddComponent<engine::Image>();
    engine::Text& text = StretchedLabel(rect, label);

    auto companion = std::make_shared<ChangeToggle>(flag, text, toggle);
    // Stored on the toggle's own object so that the companion outlives this function; the local
    // pointer ends here.
    rect.gameObject().AddComponent<ToggleCompanion>().companion = companion;
    toggle.targetGraphic = &flag;

    // Set silently, so the state is in place before anything listens.
    toggle.SetIsOnWithoutNotify(isOn);
    ChangeToggle* raw = companion.get();
    // The lambda captures a plain pointer and so depends on the ToggleCompanion above keeping the
    // companion alive. The delegate is bound to the toggle, whose object also carries that
    // component.
    toggle.onValueChanged += engine::Delegate<void(bool)>::Bound(&toggle, [raw](bool on) { raw->OnChange(on); });
    // Called by hand to draw the starting state, since the silent set above notified nobody.
    raw->OnChange(isOn);
    // Added after the first OnChange; one line earlier, the handler would also hear the initial
    // state.
    if (onChange) raw->OnChangeEvent += onChange;
    return toggle;
}

// The result is borrowed: the component on the toggle's object owns it, so do not delete it or
// keep it beyond that object.
CanvasConstructor::ChangeToggle* CanvasConstructor::CompanionOf(const engine::Toggle& toggle) {
    auto* holder = toggle.gameObject().GetComponent<ToggleCompanion>();
    return holder ? holder->companion.get() : nullptr;
}

// The view gets a pivot but no size or position here; the caller places it through `viewTran`.
RectTransform& CanvasConstructor::AddRectView(RectTransform& parent, float contentHeight, RectTransform*& viewTran) {
    RectTransform& view = NewRect("RectView", parent);
    view.SetPivot({0.5f, 1.f});
    viewTran = &view;
    auto& image = view.gameObject().AddComponent<engine::Image>();
    image.color = kRectViewColor;
    view.gameObject().AddComponent<engine::Mask>();
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    // The view is its own viewport: one object carries the background, the mask and the scrolling.
    scroll.viewport = &view;

    RectTransform& content = NewRect("Content", view);
    content.SetPivot({0.5f, 1.f});
    // Both y anchors sit on the top edge, so this is the true height, while a width of 0 spans the
    // view. With the pivot at the top, content 600 high in a view 200 high hangs 400 below it,
    // which is the distance to scroll. Nothing here enlarges it when children are added.
    content.SetSizeDelta({0.f, contentHeight});
    content.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content.SetAnchoredPosition({0.f, 0.f});
    scroll.content = &content;
    return content;
}

engine::InputField& CanvasConstructor::AddInputField(RectTransform& parent) {
    RectTransform& rect = NewRect("InputField", parent);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    auto& field = rect.gameObject().AddComponent<engine::InputField>();
    field.targetGraphic = &image;
    field.transition = engine::Transition::None;
    engine::Text& text = AddText(rect, Vector2{0.f, 0.f}, Vector2{1.f, 1.f});
    // Typed markup is then shown as plain characters instead of being styled.
    text.supportRichText = false;
    // The field shows its content through this text, a child that fills the field's rectangle.
    field.textComponent = &text;
    return field;
}

}  // namespace Zorv
