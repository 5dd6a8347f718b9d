#include "engine/ui/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/text/utf8.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Control characters (C0, DEL, C1) never enter a one-line field: a backend may deliver '\b', '\r'
// or '\t' as text besides the key itself.
bool IsPrintable(char32_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); }

}  // namespace

// --- InputFieldCaret ---

void InputFieldCaret::OnCreate() {
    Graphic::OnCreate();
    raycastTarget = false;
}

void InputFieldCaret::Draw(const UiDrawContext& context) {
    InputField* owner = field.get();
    if (!owner || !owner->caretVisible()) return;
    const Text* label = owner->textComponent.get();
    const RectTransform* own = rectTransform();
    if (!label || !own || !label->rectTransform()) return;
    Rect r = owner->CaretRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    // The caret object covers the Text's rect but may have another pivot: move into its own units.
    const Rect labelBox = label->rectTransform()->rect();
    const Rect ownBox = own->rect();
    r.x += ownBox.x - labelBox.x;
    r.y += ownBox.y - labelBox.y;
    context.DrawPolygon(nullptr, RectPolygon(r, Rect(0.f, 0.f, 1.f, 1.f)), owner->caretColor);
}

// --- InputField ---

bool InputField::IsCharacterAllowed(InputContentType type, std::u32string_view current, char32_t c) {
    switch (type) {
        case InputContentType::Standard: return IsPrintable(c);
        case InputContentType::IntegerNumber: return IsDigit(c) || (c == U'-' && current.empty());
        case InputContentType::Pin: return IsDigit(c);
        case InputContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    }
    return false;
}

std::u32string InputField::Filter(std::u32string_view value) const {
    std::u32string out;
    for (char32_t c : value) {
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        if (IsCharacterAllowed(contentType, out, c)) out.push_back(c);
    }
    return out;
}

void InputField::SetText(std::string_view value) { Assign(Filter(DecodeUtf8(value)), true); }

void InputField::SetTextWithoutNotify(std::string_view value) { Assign(Filter(DecodeUtf8(value)), false); }

void InputField::Assign(std::u32string value, bool notify) {
    if (value == chars_) return;
    chars_ = std::move(value);
    text_ = EncodeUtf8(chars_);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType == InputContentType::Pin) return std::string(chars_.size(), '*');
    return text_;
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    originalText_ = text_;
    RestartBlink();
    EnsureCaret();
    UpdateLabel();
    // Holding the selection is what lets a press elsewhere end the edit.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject()) {
        es->SetSelectedGameObject(&gameObject());
    }
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool restore) {
    if (!focused_) return;
    // Cleared first: a handler that deselects or deactivates the field must not end it twice.
    focused_ = false;
    if (restore) Assign(DecodeUtf8(originalText_), true);
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

bool InputField::caretVisible() const {
    if (!focused_ || readOnly) return false;
    if (caretBlinkPeriod <= 0.f) return true;
    const double period = std::max(caretBlinkPeriod, kMinBlinkPeriod);
    const double elapsed = Time::unscaledTimeAsDouble() - blinkStart_;
    return std::fmod(std::max(elapsed, 0.0), period) < period * 0.5;
}

Rect InputField::CaretRect() const {
    const Text* label = textComponent.get();
    const RectTransform* rt = label ? label->rectTransform() : nullptr;
    if (!rt) return {};
    const Rect box = rt->rect();
    const TextLayout& layout = label->layout();
    const bool laidOut = !chars_.empty() && !layout.lines().empty() && layout.pixelScale() > 0.f &&
                         label->text == displayText();
    if (laidOut) {
        // After the last character of the last line; the layout is in pixels, y down from the top.
        const float scale = layout.pixelScale();
        const LaidOutLine& line = layout.lines().back();
        const float height = static_cast<float>(layout.pixelFontSize()) / scale;
        const float x = box.x + static_cast<float>(line.x + line.width) / scale;
        const float top = box.yMax() - static_cast<float>(line.y) / scale;
        return Rect(x, top - height, caretWidth, height);
    }
    // Nothing laid out yet: where the first character would go under the label's alignment.
    const float height = static_cast<float>(std::max(label->fontSize, 1));
    const float fx = HorizontalFraction(label->alignment);
    const float fy = VerticalFraction(label->alignment);  // 0 top, 1 bottom
    const float x = box.x + box.width * fx - caretWidth * fx;
    const float y = box.yMax() - (box.height - height) * fy - height;
    return Rect(x, y, caretWidth, height);
}

void InputField::RestartBlink() { blinkStart_ = Time::unscaledTimeAsDouble(); }

void InputField::EnsureCaret() {
    Text* label = textComponent.get();
    RectTransform* parent = label ? label->rectTransform() : nullptr;
    if (!parent) return;
    if (GameObject* existing = caret_.get()) {
        if (existing->transform().parent() != parent) {
            existing->transform().SetParent(parent, false);
            if (auto* rt = dynamic_cast<RectTransform*>(&existing->transform())) rt->StretchToParent();
        }
        return;
    }
    RectTransform& rt = RectTransform::Create("Caret", parent);
    rt.StretchToParent();
    rt.gameObject().layer = label->gameObject().layer;
    auto& caret = rt.gameObject().AddComponent<InputFieldCaret>();
    caret.field = this;
    caret_ = &rt.gameObject();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        // Typed tags are shown as typed, never interpreted.
        label->supportRichText = false;
        std::string shown = displayText();
        if (label->text != shown) label->text = std::move(shown);
    }
    if (Graphic* hint = placeholder.get()) {
        const bool show = chars_.empty();
        if (hint->enabled() != show) hint->SetEnabled(show);
    }
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnActivate() {
    Selectable::OnActivate();
    UpdateLabel();
}

void InputField::OnDeactivate() {
    Selectable::OnDeactivate();
    // Dropped without onEndEdit: this also runs while a scene unloads, when its handlers may be gone.
    focused_ = false;
}

void InputField::Tick() {
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    if (!readOnly) {
        std::u32string next = chars_;
        if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) next.pop_back();
        for (char32_t c : DecodeUtf8(Input::inputString())) {
            if (characterLimit > 0 && static_cast<int>(next.size()) >= characterLimit) break;
            if (IsCharacterAllowed(contentType, next, c)) next.push_back(c);
        }
        if (next != chars_) {
            RestartBlink();
            Assign(std::move(next), true);
        }
    }
    // After this frame's typing, so text typed together with Return counts.
    if (focused_ && Input::GetKeyDown(KeyCode::Return)) EndEdit(false);
}

// The label follows the text even when textComponent or placeholder were set after the last edit.
void InputField::LateTick() {
    Selectable::LateTick();
    UpdateLabel();
}

}  // namespace engine
