/*
 * Drives an InputField with simulated taps, typed text and keys, then checks its text, label,
 * focus, caret and events. Fed text waits in Input until the harness runs a frame, when the
 * focused field filters it, updates its label and raises its change event. The fixture's handlers
 * collect change and end-edit events in two vectors, so tests can check both their number and
 * their contents. A field must gain focus, by a tap or by ActivateInputField, before typing has an
 * effect.
 */
#include "engine/ui/input_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

using engine::InputContentType;
using engine::InputField;
using engine::KeyCode;
using engine::RectTransform;
using engine::Vector2;

// 400 x 200 screen, overlay canvas at 1:1: canvas units are screen pixels, the centre at (200, 100).
// The field sits around (100, 100); (300, 100) is an Image that takes presses and is not selectable.
class InputFieldFixture : public ::testing::Test {
protected:
    // The harness member is already built when this body runs, so the screen and the objects are
    // set up inside a running engine.
    InputFieldFixture() {
        engine::Screen::SetSize(400, 200);
        canvas = &engine::Canvas::Create("Canvas");
        eventSystem = &engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        field = &MakeField("Field", {100, 100});
        auto& other = RectTransform::Create("Elsewhere", &canvas->rectTransform());
        other.SetSizeDelta({80, 40});
        // The anchored position counts from the canvas centre, so the screen point (300, 100)
        // becomes the offset (100, 0).
        other.SetAnchoredPosition(Vector2(300, 100) - Vector2(200, 100));
        other.gameObject().AddComponent<engine::Image>();
        h.Step();
    }

    // Builds a field the way a scene would: an Image to take presses, and two stretched Text
    // children for the label and the hint. The handlers of every field made here write to the same
    // two vectors, so in a test with a second field the recorded events cover both.
    InputField& MakeField(const char* name, Vector2 centre) {
        auto& rt = RectTransform::Create(name, &canvas->rectTransform());
        rt.SetSizeDelta({160, 40});
        rt.SetAnchoredPosition(centre - Vector2(200, 100));
        rt.gameObject().AddComponent<engine::Image>();
        auto& f = rt.gameObject().AddComponent<InputField>();
        auto& labelRt = RectTransform::Create("Text", &rt);
        labelRt.StretchToParent();
        auto& label = labelRt.gameObject().AddComponent<engine::Text>();
        // Neither text takes presses, so a tap on the field is left to the Image on the field's
        // own object.
        label.raycastTarget = false;
        label.fontSize = 20;
        auto& hintRt = RectTransform::Create("Placeholder", &rt);
        hintRt.StretchToParent();
        auto& hint = hintRt.gameObject().AddComponent<engine::Text>();
        hint.raycastTarget = false;
        hint.text = "Enter code";
        f.textComponent = &label;
        f.placeholder = &hint;
        f.onValueChanged += engine::Delegate<void(std::string)>::Lambda([this](std::string s) { changes.push_back(s); });
        f.onEndEdit += engine::Delegate<void(std::string)>::Lambda([this](std::string s) { endEdits.push_back(s); });
        return f;
    }

    // The whole string arrives in one frame, so it leads to one change event at most, however many
    // characters it holds.
    void Type(const std::string& utf8) {
        engine::Input::FeedText(utf8);
        h.Step();
    }
    engine::Text& label() const { return *field->textComponent; }

    engine::testing::Harness h;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> endEdits;
};

TEST_F(InputFieldFixture, ClickFocusesAndTypingFillsTextLabelAndPlaceholder) {
    Type("ignored");
    EXPECT_EQ(field->text(), "") << "typing reaches only a focused field";
    EXPECT_TRUE(field->placeholder->enabled());

    h.Tap({100, 100});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &field->gameObject());
    EXPECT_TRUE(field->placeholder->enabled()) << "the placeholder stays while the field is empty";

    Type("Hi");
    Type(" <b>5</b>");
    EXPECT_EQ(field->text(), "Hi <b>5</b>");
    EXPECT_EQ(label().text, "Hi <b>5</b>");
    EXPECT_FALSE(label().supportRichText) << "typed tags are shown, not interpreted";
    EXPECT_FALSE(field->placeholder->enabled());
    // One event per frame of accepted text, each carrying the full text and not just the added
    // part.
    EXPECT_EQ(changes, (std::vector<std::string>{"Hi", "Hi <b>5</b>"}));
    EXPECT_TRUE(endEdits.empty());
}

// A limit of 0 means no limit. The two expected strings differ for the pin type, where the field
// keeps the digits and shows asterisks.
struct TypingCase {
    const char* name;
    InputContentType type;
    int limit;
    std::vector<std::string> frames;  // text fed in successive frames
    std::string text;
    std::string shown;
};

TEST_F(InputFieldFixture, ContentTypesAndLimitFilterTypingAndSetTextAlike) {
    // With the pin limit of 4, "47" is kept whole and "2956" fills the two remaining places with
    // "29", giving "4729". In the first case a backspace character fed as text is dropped and
    // deletes nothing, since deletion comes from the key.
    const std::vector<TypingCase> cases = {
        {"standard keeps printable text", InputContentType::Standard, 0, {"Hé 5!", "\t\r\b"}, "Hé 5!", "Hé 5!"},
        {"integer refuses letters", InputContentType::IntegerNumber, 0, {"-12a3"}, "-123", "-123"},
        {"integer minus only in front", InputContentType::IntegerNumber, 0, {"1-2", "-"}, "12", "12"},
        {"integer one minus", InputContentType::IntegerNumber, 0, {"--5"}, "-5", "-5"},
        {"pin keeps digits, shows asterisks", InputContentType::Pin, 0, {"12ab", "-34"}, "1234", "****"},
        {"pin with limit", InputContentType::Pin, 4, {"47", "2956"}, "4729", "****"},
        {"alphanumeric", InputContentType::Alphanumeric, 0, {"a_b 9ж!"}, "ab9", "ab9"},
        {"limit counts characters not bytes", InputContentType::Standard, 3, {"жж", "жжж"}, "жжж", "жжж"},
        {"limit over frames", InputContentType::Standard, 4, {"abc", "def"}, "abcd", "abcd"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left through SetText. Otherwise the new typing would be
        // appended to it and would count towards the new limit.
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->ActivateInputField();
        for (const std::string& frame : c.frames) Type(frame);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->displayText(), c.shown);
        EXPECT_EQ(label().text, c.shown);
        field->DeactivateInputField();

        // The frames joined into one string must filter to the same result: "1-2" and "-" become
        // "1-2-", which is kept as "12".
        std::string all;
        for (const std::string& frame : c.frames) all += frame;
        field->SetText(all);
        EXPECT_EQ(field->text(), c.text) << "SetText keeps what typing would";
    }
}

TEST_F(InputFieldFixture, BackspaceDeletesTheLastCharacter) {
    struct Case {
        InputContentType type;
        std::string before;
        std::string after;
    };
    // The pin case shows that the key shortens the stored digits, with the asterisks following
    // from them.
    const std::vector<Case> cases = {
        {InputContentType::Standard, "abc", "ab"},
        {InputContentType::Standard, "жё", "ж"},  // a whole two-byte character
        {InputContentType::Standard, "", ""},
        {InputContentType::Pin, "12", "1"},
    };
    field->ActivateInputField();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        field->contentType = c.type;
        field->SetTextWithoutNotify(c.before);
        // Drops the event of the previous case, so the count below covers this one key press.
        changes.clear();
        h.Key(KeyCode::Backspace);
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(label().text, field->displayText());
        // With an empty field there is nothing to delete, so no change is reported.
        EXPECT_EQ(changes.size(), c.before == c.after ? 0u : 1u);
    }
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldFixture, ReturnEndsEditingOnceWithTheText) {
    h.Tap({100, 100});
    Type("4");
    engine::Input::FeedText("2");  // typed in the same frame as Return: it counts
    h.Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, (std::vector<std::string>{"42"}));

    // Typing, a second Return, a deactivation and a tap elsewhere all reach a field that has
    // already ended its edit. None of them may change the text or report the end again.
    Type("9");
    h.Key(KeyCode::Return);
    field->DeactivateInputField();
    h.Tap({300, 100});
    EXPECT_EQ(field->text(), "42") << "typing after the end of editing is ignored";
    EXPECT_EQ(endEdits.size(), 1u) << "no further end-edit while not focused";
}

TEST_F(InputFieldFixture, PressingElsewhereEndsEditing) {
    // This field spans y 140..180 and the first one y 80..120, so a tap can hit just one of them.
    InputField& second = MakeField("Second", {100, 160});
    h.Step();
    h.Tap({100, 100});
    Type("12");
    h.Tap({300, 100});  // an Image: the selection clears
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, (std::vector<std::string>{"12"}));

    h.Tap({100, 100});
    EXPECT_TRUE(field->isFocused());
    h.Tap({100, 100});  // a click on the focused field keeps editing
    EXPECT_TRUE(field->isFocused());
    h.Tap({100, 160});  // another field takes the focus
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(second.isFocused());
    // The second entry comes from the focus moving to the other field. The repeated click on the
    // focused field added none.
    EXPECT_EQ(endEdits, (std::vector<std::string>{"12", "12"}));
    Type("7");
    EXPECT_EQ(second.text(), "7");
    EXPECT_EQ(field->text(), "12");
}

// Escape goes back to the text held when the focus came, not to the last edit. Here "12" grows to
// "1234", Backspace makes it "123", and Escape brings back "12".
TEST_F(InputFieldFixture, EscapeRestoresTheTextAndEndsEditing) {
    field->SetTextWithoutNotify("12");
    h.Tap({100, 100});
    Type("34");
    h.Key(KeyCode::Backspace);
    ASSERT_EQ(field->text(), "123");
    h.Key(KeyCode::Escape);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(label().text, "12");
    // Cancelling still reports the end of the edit, with the restored text. The restore itself is
    // reported as a change too.
    EXPECT_EQ(endEdits, (std::vector<std::string>{"12"}));
    EXPECT_EQ(changes.back(), "12");
}

TEST_F(InputFieldFixture, CodeCanFocusAndEndEditingOnce) {
    field->ActivateInputField();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &field->gameObject());
    Type("ok");
    field->DeactivateInputField();
    field->DeactivateInputField();
    EXPECT_EQ(endEdits, (std::vector<std::string>{"ok"}));

    // An end-edit handler that deselects the field (as a window closing would) ends it only once.
    field->onEndEdit += engine::Delegate<void(std::string)>::Lambda([this](std::string) {
        // Runs while the field is already ending its edit. Losing the selection ends an edit as
        // well, so this call comes back into the field and must find the edit already over.
        eventSystem->SetSelectedGameObject(nullptr);
    });
    field->ActivateInputField();
    h.Key(KeyCode::Return);
    // The first "ok" is from the deactivation above and the second from Return, so the nested
    // deselection added nothing.
    EXPECT_EQ(endEdits, (std::vector<std::string>{"ok", "ok"}));
}

TEST_F(InputFieldFixture, NotInteractableOrReadOnlyTakesNoEdits) {
    field->SetInteractable(false);
    h.Tap({100, 100});
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());

    field->SetInteractable(true);
    field->readOnly = true;
    // Code can still set the text of a read-only field. The flag holds back the user's typing and
    // Backspace.
    field->SetTextWithoutNotify("fixed");
    h.Tap({100, 100});
    EXPECT_TRUE(field->isFocused()) << "a read-only field can still be focused";
    EXPECT_FALSE(field->caretVisible());
    Type("x");
    h.Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "fixed");

    // Turning interaction off while editing ends the edit.
    field->SetInteractable(false);
    h.Step();
    EXPECT_FALSE(field->isFocused());
    // The end is reported even though nothing was edited. The refused activation at the start of
    // the test left no entry.
    EXPECT_EQ(endEdits, (std::vector<std::string>{"fixed"}));
}

// The caret is on for the first half of each period and off for the second. With 0.85 s the first
// half ends at 0.425 s, so 0.5 s is off, 0.9 s is 0.05 s into the next cycle and on, and 1.35 s is
// 0.5 s into it and off.
TEST_F(InputFieldFixture, CaretBlinksInRealTimeAndNotFasterThanThreeTimesASecond) {
    EXPECT_FALSE(field->caretVisible());
    engine::Time::SetTimeScale(0.f);  // a paused game still blinks
    field->ActivateInputField();
    EXPECT_TRUE(field->caretVisible());
    h.RunFor(0.5f);  // past half of 0.85 s
    EXPECT_FALSE(field->caretVisible());
    h.RunFor(0.4f);  // 0.9 s: the next cycle
    EXPECT_TRUE(field->caretVisible());
    h.RunFor(0.45f);  // 1.35 s
    ASSERT_FALSE(field->caretVisible());
    Type("a");
    EXPECT_TRUE(field->caretVisible()) << "typing shows the caret at once";

    // 0.2 s asks for 5 Hz; at 0.25 s it would be on again, but the period is held at 1/3 s.
    field->caretBlinkPeriod = 0.2f;
    // Typing restarts the cycle, so the 0.25 s below count from here. Half of 1/3 s is about 0.17
    // s, which puts that moment in the off half.
    Type("b");
    h.RunFor(0.25f);
    EXPECT_FALSE(field->caretVisible());
    field->DeactivateInputField();
    EXPECT_FALSE(field->caretVisible());
}

TEST_F(InputFieldFixture, CaretSitsAtTheStartOfAnEmptyFieldByAlignment) {
    struct Case {
        engine::TextAnchor alignment;
        float x;  // caret left edge, label's local units (the 160 x 40 rect around its pivot)
        float y;  // caret bottom
    };
    field->caretWidth = 2.f;
    // The label spans x -80..80 and y -20..20, and the caret is 2 wide and 20 high. Upper left
    // puts its bottom at 20 - 20 = 0, the centre shifts it by half its size to (-1, -10), and
    // lower right puts its left edge at 80 - 2 = 78.
    const std::vector<Case> cases = {
        {engine::TextAnchor::UpperLeft, -80.f, 0.f},
        {engine::TextAnchor::MiddleCenter, -1.f, -10.f},
        {engine::TextAnchor::LowerRight, 78.f, -20.f},
    };
    for (const Case& c : cases) {
        label().alignment = c.alignment;
        // No frame runs between the change of alignment and this call, so the rect must follow the
        // label's current setting.
        const engine::Rect r = field->CaretRect();
        EXPECT_NEAR(r.x, c.x, 1e-3f);
        EXPECT_NEAR(r.y, c.y, 1e-3f);
        EXPECT_NEAR(r.width, 2.f, 1e-3f);
        EXPECT_NEAR(r.height, 20.f, 1e-3f);  // the font size
    }
}

// Glyph widths depend on the font, so positions are compared with each other and not with fixed
// numbers.
TEST_F(InputFieldFixture, CaretFollowsTheEndOfTheShownText) {
    field->ActivateInputField();
    const float empty = field->CaretRect().x;
    Type("ab");
    h.Step();  // the label lays the new text out when it draws
    const float two = field->CaretRect().x;
    Type("cd");
    h.Step();
    const float four = field->CaretRect().x;
    EXPECT_GT(two, empty + 5.f);
    EXPECT_GT(four, two + 5.f);
    h.Key(KeyCode::Backspace);
    h.Key(KeyCode::Backspace);
    h.Step();
    // Two deletions leave "ab" again, so the caret must return to where it stood for that text.
    EXPECT_NEAR(field->CaretRect().x, two, 0.5f);
    const engine::Rect r = field->CaretRect();
    EXPECT_LE(r.y, 20.f - r.height + 0.5f) << "inside the label's box, under its top";
    EXPECT_GE(r.y, -20.f - 0.5f);
}

TEST_F(InputFieldFixture, CaretIsDrawnOnlyInTheOnHalfOfTheBlink) {
    // Has the frames drawn, so that their pixels can be read back.
    engine::FrameRenderer::Install();
    field->caretColor = engine::Color::red();
    label().alignment = engine::TextAnchor::UpperLeft;
    // The caret of the empty field covers x 20..22, y 100..120 on screen; the field's box spans
    // x 20..180, y 80..120, and (60, 110) shows its (selection-tinted) background.
    auto pixel = [](int x) {
        // Reads the last drawn frame, so a change shows up here after a further step. Row 110 runs
        // through the middle of the caret's height, and a failed read gives a default colour in
        // place of an index into an empty vector.
        std::vector<engine::Color32> px;
        int w = 0, hgt = 0;
        EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(px, w, hgt));
        return px.empty() ? engine::Color32() : px[static_cast<std::size_t>(110) * w + x];
    };
    const engine::Color32 red(255, 0, 0, 255);
    h.Step();
    EXPECT_EQ(pixel(21), pixel(60));
    field->ActivateInputField();
    h.Step();
    EXPECT_EQ(pixel(21), red);
    EXPECT_NE(pixel(60), red);
    h.RunFor(0.5f);
    // Comparing with the background pixel of the same frame keeps the check independent of the
    // tint that focus gives the field.
    EXPECT_EQ(pixel(21), pixel(60));
}

// Deactivation drops the focus at once, without a frame and without an end-edit event. The text
// survives, but the focus does not return with the object, so the later "6" is ignored.
TEST_F(InputFieldFixture, DeactivatingTheObjectDropsFocusQuietly) {
    field->ActivateInputField();
    Type("5");
    field->gameObject().SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(endEdits.empty());
    field->gameObject().SetActive(true);
    Type("6");
    EXPECT_EQ(field->text(), "5");
}

}  // namespace
