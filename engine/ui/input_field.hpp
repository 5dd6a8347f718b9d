#pragma once
// InputField: a one-line text box. A click on it (through the EventSystem) or ActivateInputField
// gives it the keyboard; while focused it takes the text typed each frame (Input::inputString),
// Backspace deletes the last character, Return ends editing, and Escape puts back the text it had
// when editing began and ends editing too. A press anywhere else moves the EventSystem's selection
// away, which also ends editing. Every end of editing raises onEndEdit with the final text, once.
//
//   auto& field = box.gameObject().AddComponent<engine::InputField>();
//   field.textComponent = &label;          // a Text child that shows what was typed
//   field.placeholder = &hint;             // a Graphic shown while the field is empty
//   field.contentType = engine::InputContentType::Pin;
//   field.characterLimit = 4;
//   field.onEndEdit += engine::Delegate<void(std::string)>::Bound(this, [this](std::string code) { ... });
//
// Content types filter what may be typed (and what SetText keeps): Standard takes any printable
// character, IntegerNumber digits with one '-' in front, Pin digits shown as asterisks (text() keeps
// the digits), Alphanumeric ASCII letters and digits. characterLimit counts characters, not bytes.
// The label shows the text literally (rich-text tags a player types are not interpreted), so the
// field turns supportRichText off on its Text. A caret, a thin rect at the end of the text, blinks
// while the field is focused and editable.
//
// Deactivating the object drops the focus without onEndEdit (it also happens while a scene unloads,
// when the handlers' owners may be gone); the text stays.
//
// Units: caretBlinkPeriod in real (unscaled) seconds; caretWidth in canvas units. onValueChanged is
// raised at most once per frame, after that frame's edits.
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class InputField;

enum class InputContentType { Standard, IntegerNumber, Pin, Alphanumeric };

// The blinking caret of an InputField: a Graphic on a child of the field's Text, stretched over it,
// created the first time the field is focused. It draws only while its field shows the caret.
class InputFieldCaret : public Graphic {
public:
    Ref<InputField> field;

    void Draw(const UiDrawContext& context) override;
    bool Raycast(Vector2, const UiProjection&) const override { return false; }
    void OnCreate() override;
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    // The fastest blink allowed (a period shorter than this is lengthened): 3 blinks a second.
    static constexpr float kMinBlinkPeriod = 1.f / 3.f;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // characters; 0 or less: no limit
    bool readOnly = false;   // can be focused, takes no edits and shows no caret
    float caretBlinkPeriod = 0.85f;  // real seconds for one on+off cycle; 0 or less: steady
    float caretWidth = 2.f;          // canvas units
    Color caretColor{0.2f, 0.2f, 0.2f, 1.f};

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Keeps what contentType and characterLimit allow; raises onValueChanged when the text changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // What the label shows: the text, or one asterisk per character for Pin.
    std::string displayText() const;

    bool isFocused() const { return focused_; }
    // Takes the keyboard (and the EventSystem's selection) when active and interactable; the text
    // now is what Escape goes back to.
    void ActivateInputField();
    // Ends editing and raises onEndEdit with the text; nothing when not focused.
    void DeactivateInputField();
    // True in the "on" half of the blink while focused and editable.
    bool caretVisible() const;
    // Where the caret is drawn, in the local units of the Text's rect.
    Rect CaretRect() const;

    // True when `c` may follow `current` (a valid text) under `type`, ignoring the limit.
    static bool IsCharacterAllowed(InputContentType type, std::u32string_view current, char32_t c);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;
    void LateTick() override;

private:
    // The text, filtered as typing would be.
    std::u32string Filter(std::u32string_view value) const;
    void Assign(std::u32string value, bool notify);
    void EndEdit(bool restore);
    void UpdateLabel();
    void EnsureCaret();
    void RestartBlink();

    std::string text_;
    std::u32string chars_;  // text_ as code points, so edits never split a character
    std::string originalText_;
    bool focused_ = false;
    double blinkStart_ = 0.0;
    Ref<GameObject> caret_;
};

}  // namespace engine
