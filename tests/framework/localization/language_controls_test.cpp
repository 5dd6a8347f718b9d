// The language selector controls: the language button, the language toggles in a group, the
// sliding panel with its scroll view, and the texts by key that follow a switch and its table.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/text/font.hpp"
#include "engine/render/text/font_face.hpp"
#include "engine/render/text/utf8.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "framework/localization/lang_button.hpp"
#include "framework/localization/lang_toggle.hpp"
#include "framework/localization/language_text.hpp"
#include "framework/localization/language_text_key.hpp"
#include "framework/localization/localization_resources.hpp"
#include "framework/localization/sliding_panel.hpp"
#include "tests/framework/localization/localization_fixture.hpp"

namespace {

using engine::RectTransform;
using engine::Vector2;
using localization_test::JsonTable;
using localization_test::Lang;
using Zorv::LocalizationManager;
using Zorv::Localization::LangButton;
using Zorv::Localization::LangToggle;
using Zorv::Localization::SlidingPanel;

// A copy of the placeholder rather than the shared sprite, so naming one icon does not rename the
// others. The name is what the button matches to a language, and the separate objects let the
// tests compare by pointer.
std::shared_ptr<engine::Sprite> Icon(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>(*engine::SpriteLibrary::Placeholder());
    sprite->name = name;
    return sprite;
}

// A 400 x 200 screen with a 1:1 overlay canvas and the localization manager over tables of this
// test's own.
class LanguageControls : public localization_test::LocalizationTest {
protected:
    // The settings and table files have to be in place before StartInMenu and Init, which work
    // from them. The manager is not initialized here: each test calls Init with its own starting
    // language, after any further changes to the settings.
    void SetUp() override {
        LocalizationTest::SetUp();
        settings.locale_text_format = 1;
        UseSettings();
        PutFile("LanguageText/Textenglish.json", JsonTable({{"settings_title", "Settings"}}));
        PutFile("LanguageText/Textrussian.json", JsonTable({{"settings_title", "Настройки"}}));
        engine::Screen::SetSize(400, 200);
        StartInMenu();
        canvas = &engine::Canvas::Create("Canvas");
        // Taps reach the toggles through the event system, so h.Tap depends on this object.
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    // Returns once the text table of the language has loaded, so a test does not start with empty
    // texts. The wait is limited and its result is not checked here: a table that fails to load
    // shows up in the later expectations.
    void Init(Lang lang) {
        LocalizationManager::Initialize(std::make_unique<Zorv::Localization::LocalizationResources>(), lang);
        h.RunUntil([lang] { return LocalizationManager::loaded_text_lang() == lang; }, 5.f);
    }
    // The position is relative to the parent, and with the canvas as parent (0, 0) is the middle
    // of the screen. The Image gives the controls a sprite to set and taps something to hit.
    RectTransform& Box(const char* name, engine::Transform& parent, Vector2 position, Vector2 size) {
        auto& rt = RectTransform::Create(name, &parent);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        rt.gameObject().AddComponent<engine::Image>();
        return rt;
    }
    LangButton& Button(std::vector<std::shared_ptr<engine::Sprite>> icons, engine::GameObject* parentSettings = nullptr) {
        auto& rt = Box("LanguageButton", canvas->rectTransform(), {0, 0}, {100, 100});
        // Kept inactive until its fields are filled, because the button reads its icons, label and
        // settings object when it is activated. Activating it earlier would build the icon list
        // from an empty array.
        rt.gameObject().SetActive(false);
        // A sprite that belongs to no language, so an image the button failed to update can be
        // told from one it did.
        rt.gameObject().GetComponent<engine::Image>()->sprite = Icon("Start");
        label = &RectTransform::Create("Label", &rt).gameObject().AddComponent<engine::Text>();
        auto& button = rt.gameObject().AddComponent<LangButton>();
        button.lang_array = std::move(icons);
        button.language_text = label;
        button.parentSettings = parentSettings;
        rt.gameObject().SetActive(true);
        return button;
    }
    // One toggle per language in a column under `parent`, 40 px apart, switched off; the group's
    // rule given.
    std::vector<LangToggle*> Toggles(engine::Transform& parent, const std::vector<Lang>& langs, bool allowSwitchOff) {
        // Switches off the parent itself, which is the whole canvas when that is passed in. It
        // keeps the toggles from reacting before their group and language are set; they all wake
        // together at the end.
        parent.gameObject().SetActive(false);
        auto& group = parent.gameObject().AddComponent<engine::ToggleGroup>();
        group.allowSwitchOff = allowSwitchOff;
        std::vector<LangToggle*> out;
        // The canvas is 200 high with its middle at 100, so directly under it the first toggle
        // sits at screen y 180 and the second at 140. The taps in the tests rely on these numbers.
        float y = 80.f;
        for (Lang lang : langs) {
            auto& rt = Box(std::string(Languages::Name(lang)).c_str(), parent, {0, y}, {80, 36});
            y -= 40.f;
            auto& toggle = rt.gameObject().AddComponent<engine::Toggle>();
            // Set without notification and before the group is assigned, so each toggle starts off
            // without any listener taking it for a tap.
            toggle.SetIsOnWithoutNotify(false);
            toggle.SetGroup(&group);
            auto& langToggle = rt.gameObject().AddComponent<LangToggle>();
            langToggle.lang = lang;
            out.push_back(&langToggle);
        }
        parent.gameObject().SetActive(true);
        return out;
    }
    static bool On(const LangToggle* t) { return t->gameObject().GetComponent<engine::Toggle>()->isOn(); }

    engine::Canvas* canvas = nullptr;
    // Filled by Button() and null until then; a second call points it at the newer label. The
    // scene owns the object, not the fixture.
    engine::Text* label = nullptr;
};

// --- language button ----------------------------------------------------------------------------

TEST_F(LanguageControls, ButtonShowsTheLanguagesIconAndOwnName) {
    // Russian is current before the button exists, so its first icon and text must come from the
    // activation and not from a language change.
    Init(Lang::Russian);
    auto english = Icon("English");
    auto russian = Icon("Russian");
    auto& button = Button({english, russian});
    auto* image = button.GetButtonImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, russian);
    EXPECT_EQ(label->text, "Язык: Русский");

    // No frame is stepped after this, so the button has to follow the switch within the call
    // itself.
    Languages::SetLanguage(Lang::English);
    EXPECT_EQ(image->sprite, english);
    EXPECT_EQ(label->text, "Language: English");

    button.gameObject().SetActive(false);
    Languages::SetLanguage(Lang::Russian);
    EXPECT_EQ(image->sprite, english) << "an inactive button does not follow";
    // The switch to Russian happened while the button was off. Activation therefore has to read
    // the current language again and not rely on the change it missed.
    button.gameObject().SetActive(true);
    EXPECT_EQ(image->sprite, russian);
}

TEST_F(LanguageControls, IconsAreMatchedByNameAndBadOnesAreLogged) {
    Init(Lang::English);
    auto first = Icon("english");
    auto later = Icon("ENGLISH");
    auto& button = Button({first, nullptr, Icon("Rocket"), later});
    // Four entries leave one icon: names match whatever their case, the null entry is skipped and
    // "Rocket" is logged. The map holds an index into lang_array, so "ENGLISH" at index 3 takes
    // the place of "english" at 0.
    EXPECT_EQ(button.lang_icons.size(), 1u);
    EXPECT_EQ(button.lang_icons.at(Lang::English), 3) << "a later icon of a language replaces the earlier";
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LangButton: Key are not language Rocket"));

    Languages::SetLanguage(Lang::Russian);  // no Russian icon: the image keeps its sprite
    // The label and the image are updated separately: the text turns Russian although the missing
    // icon leaves the image as it was and is logged as an error.
    EXPECT_EQ(button.GetButtonImage()->sprite, later);
    EXPECT_EQ(label->text, "Язык: Русский");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "No language icon for Russian"));
}

TEST_F(LanguageControls, WithOneAvailableLanguageTheSettingIsHidden) {
    // The list is changed and handed over again before Init, so the manager starts with a single
    // language to offer.
    settings.available_languages = {10};
    UseSettings();
    Init(Lang::English);
    auto& setting = engine::GameObject::Create("LanguageSetting");
    Button({Icon("English")}, &setting);
    // The button switches off the object given as parentSettings, not itself, since a choice of
    // one language is no choice. A button without such an object passes null.
    EXPECT_FALSE(setting.activeSelf());
}

TEST_F(LanguageControls, WithTwoLanguagesTheSettingStays) {
    Init(Lang::English);
    auto& setting = engine::GameObject::Create("LanguageSetting");
    Button({Icon("English"), Icon("Russian")}, &setting);
    EXPECT_TRUE(setting.activeSelf());
}

// GetLangText takes the language as an argument and needs no manager, so these are plain tests
// without the fixture. Languages without wording of their own, and None, fall back to "Language: "
// and their name in the program, as Filipino and Arabic show.
TEST(LangButtonText, NamesEachLanguageInItself) {
    const std::vector<std::pair<Lang, std::string>> cases{
        {Lang::Russian, "Язык: Русский"},     {Lang::Ukrainian, "Мова: Українська"},
        {Lang::Hindi, "भाषा हिंदी"},           {Lang::Japanese, "日本語"},
        {Lang::German, "Sprache: Deutsche"},  {Lang::English, "Language: English"},
        {Lang::Filipino, "Language: Filipino"}, {Lang::Arabic, "Language: Arabic"},
        {Lang::None, "Language: None"},
    };
    for (const auto& [lang, text] : cases) EXPECT_EQ(LangButton::GetLangText(lang), text) << Languages::Name(lang);
}

// Each language's own name is drawn from the game's font or one of its fallbacks, never as boxes
// (Hindi needs the Devanagari fallback, Chinese, Japanese and Korean the CJK one).
TEST(LangButtonText, EveryNameHasItsGlyphs) {
    const auto font = engine::Font::Load("DejaVuSans");
    for (Lang lang : Languages::AllLanguages()) {
        // The text is UTF-8, where one letter can take several bytes, so it is decoded to code
        // points before each is looked up.
        for (char32_t c : engine::DecodeUtf8(LangButton::GetLangText(lang))) {
            if (c == U' ' || font->HasGlyph(c)) continue;
            bool found = false;
            for (const std::string& path : engine::Font::FallbackPaths()) {
                // The fallbacks are tried in order and the first that has the glyph is enough. A
                // code point none of them provides fails the test with its number in hex, which
                // tells which script lacks a font.
                if (engine::FontFace::Get(path, 40, engine::FontFace::kRegular)->Provides(c)) {
                    found = true;
                    break;
                }
            }
            EXPECT_TRUE(found) << Languages::Name(lang) << " U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST_F(LanguageControls, SpawnTogglesMakesOneToggleePerIconInTheGroup) {
    Init(Lang::English);
    auto& column = RectTransform::Create("Toggles", &canvas->rectTransform());
    auto& group = column.gameObject().AddComponent<engine::ToggleGroup>();
    // A child left from before: SpawnToggles has to clear it, and the count of two right after the
    // call shows that it is gone without waiting for a frame.
    Box("Old", column, {0, 0}, {10, 10});
    // The template sits under the canvas and not in the column, so clearing the column's children
    // cannot remove it before it is copied.
    auto& templ = Box("Template", canvas->rectTransform(), {0, 0}, {80, 36});
    templ.gameObject().SetActive(false);
    auto& templToggle = templ.gameObject().AddComponent<engine::Toggle>();
    templToggle.targetGraphic = templ.gameObject().GetComponent<engine::Image>();
    templ.gameObject().AddComponent<LangToggle>();
    // A scale other than 1 on purpose: the copies must be set back to 1 instead of taking over the
    // template's size.
    templ.SetLocalScale({2.f, 2.f, 1.f});

    auto english = Icon("English");
    auto russian = Icon("Russian");
    // Russian comes first here, yet the toggles below are expected as English, then Russian: their
    // order does not follow the icon array.
    auto& button = Button({russian, english});
    button.toggles_parrent = &column;
    button.toggle_template = &templ.gameObject();
    button.SpawnToggles();

    const auto& made = column.children();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->gameObject().name, "English");
    EXPECT_EQ(made[1]->gameObject().name, "Russian");
    for (engine::Transform* child : made) {
        auto* toggle = child->gameObject().GetComponent<engine::Toggle>();
        EXPECT_EQ(toggle->group(), &group);
        EXPECT_EQ(child->localScale().x, 1.f);
    }
    // Each copy must show the icon of its own language on its own Image, although the template's
    // toggle pointed at the template's Image as its target graphic.
    EXPECT_EQ(made[1]->gameObject().GetComponent<engine::Image>()->sprite, russian);
    EXPECT_EQ(made[1]->gameObject().GetComponent<LangToggle>()->lang, Lang::Russian);
}

// --- language toggles ---------------------------------------------------------------------------

TEST_F(LanguageControls, OpeningTheTogglesNeverSwitchesTheLanguage) {
    // Both group rules matter, because all toggles start off. A group that does not allow that
    // could turn on the first one, English, while opening, and that must not count as the player's
    // choice. The toggle of the current language has to end up on instead.
    for (bool allowSwitchOff : {false, true}) {
        Init(Lang::Russian);
        auto& column = RectTransform::Create("Column", &canvas->rectTransform());
        auto toggles = Toggles(column, {Lang::English, Lang::Russian}, allowSwitchOff);
        h.Step(3);
        EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::Russian) << allowSwitchOff;
        EXPECT_FALSE(On(toggles[0]));
        EXPECT_TRUE(On(toggles[1]));
        // The column is destroyed and a frame run before the next round, so its toggles no longer
        // react when the language is set up again.
        engine::Destroy(column.gameObject());
        h.Step();
    }
}

TEST_F(LanguageControls, ATapOnAToggleSwitchesTheLanguage) {
    Init(Lang::Russian);
    auto toggles = Toggles(canvas->rectTransform(), {Lang::English, Lang::Russian}, false);
    h.Step();
    // Half of the 400 wide screen, and 100 + 80 = 180 in height, is the middle of the first
    // toggle. Turning it on makes the group turn the Russian one off, which must not cause a
    // second switch.
    h.Tap({200, 180});  // the English toggle
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::English);
    EXPECT_TRUE(On(toggles[0]));
    EXPECT_FALSE(On(toggles[1]));
    h.Tap({200, 180});  // the one that is on: the group keeps it, nothing changes
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::English);
}

TEST_F(LanguageControls, AnUnavailableToggleIsHiddenAndNeverSwitches) {
    Init(Lang::English);
    auto toggles = Toggles(canvas->rectTransform(), {Lang::English, Lang::German}, true);
    h.Step();
    EXPECT_FALSE(toggles[1]->gameObject().activeSelf());
    // Turned on from code with notification, which works even on a hidden toggle. The language
    // must stay as it is, because an unavailable toggle is left uninitialized.
    toggles[1]->gameObject().GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::English);
    EXPECT_FALSE(toggles[1]->initialized);
}

// --- sliding panel ------------------------------------------------------------------------------

class SlidingPanelTest : public LanguageControls {
protected:
    // A 200 x 100 panel with an arrow and a vertical scroll view of toggles 40 px apart.
    SlidingPanel& Panel(const std::vector<Lang>& langs, bool withScroll = true) {
        auto& rt = RectTransform::Create("Slide", &canvas->rectTransform());
        rt.SetSizeDelta({200, 100});
        // Everything below is wired while the panel is inactive. Toggles() switches the content on
        // again by itself, but nothing wakes before the panel does, at the end, when the scroll
        // view and its toggles are all in place.
        rt.gameObject().SetActive(false);
        arrow = &Box("Arrow", rt, {90, 0}, {20, 20});
        if (withScroll) {
            auto& view = Box("Scroll", rt, {0, 0}, {200, 100});
            auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
            auto& content = RectTransform::Create("Content", &view);
            // The height follows the number of toggles, 40 for each: five give 200 in a view of
            // 100, so there is something to scroll. Two give 80, which fits.
            content.SetSizeDelta({200, 40.f * static_cast<float>(langs.size())});
            content.SetPivot({0.5f, 1.f});
            scroll.content = &content;
            scroll.horizontal = false;
            // Clamping and no inertia keep the content from springing back or drifting on, so a
            // position that was set can be compared exactly some frames later.
            scroll.movementType = engine::MovementType::Clamped;
            scroll.inertia = false;
            Toggles(content, langs, true);
            this->scroll = &scroll;
        }
        auto& panel = rt.gameObject().AddComponent<SlidingPanel>();
        panel.Rotator = arrow;
        // Upwards by the panel's own height: hidden at (0, 0) and shown at (0, 100), the places
        // the slide tests expect.
        panel.slide_direction = {0.f, 1.f};
        rt.gameObject().SetActive(true);
        return panel;
    }
    static Vector2 Where(const SlidingPanel& p) { return p.Slider->anchoredPosition(); }

    RectTransform* arrow = nullptr;
    // Stays null when Panel() is called without a scroll view.
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(SlidingPanelTest, OpeningScrollsToTheCurrentLanguageOnTheNextFrame) {
    settings.available_languages = {10, 30, 14, 15, 34};
    UseSettings();
    Init(Lang::French);
    auto& panel = Panel({Lang::English, Lang::Russian, Lang::French, Lang::German, Lang::Spanish});
    h.Step();
    ASSERT_EQ(panel.children.size(), 5u);
    // Moved away from the expected place first, so the scroll below can only come from opening the
    // menu.
    scroll->SetVerticalNormalizedPosition(1.f);
    h.Step();
    panel.ShowMenu();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    // ShowMenu leaves the scroll position alone and the next frame sets it. French is at index 2
    // of 5, which gives 2 / (5 - 1) = 0.5.
    h.Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(SlidingPanelTest, SlidesAndTurnsTheArrowInHalfASecond) {
    Init(Lang::English);
    auto& panel = Panel({Lang::English, Lang::Russian});
    h.Step();
    EXPECT_FALSE(panel.sliderShown);
    EXPECT_EQ(Where(panel), Vector2(0, 0));

    panel.ShowMenu();
    EXPECT_TRUE(panel.isMoving);
    // A slide of half a second takes 30 frames, so 15 are the middle: about 50 units and 90
    // degrees. One frame is worth 3.3 units and 6 degrees, and the tolerances of 4 and 8 allow for
    // being one frame off.
    h.Step(15);  // a quarter second
    EXPECT_NEAR(Where(panel).y, 50.f, 4.f);
    EXPECT_NEAR(arrow->localEulerAngles().z, 90.f, 8.f);
    h.Step(20);
    EXPECT_FALSE(panel.isMoving);
    // Compared exactly: the last step must land on the target itself, not near it, or errors would
    // add up over repeated openings.
    EXPECT_EQ(Where(panel), Vector2(0, 100));
    EXPECT_NEAR(arrow->localEulerAngles().z, 180.f, 1e-3f);

    panel.ShowMenu();
    h.Step(40);
    EXPECT_EQ(Where(panel), Vector2(0, 0));
    EXPECT_NEAR(arrow->localEulerAngles().z, 0.f, 1e-3f);
}

TEST_F(SlidingPanelTest, ASecondPressDuringASlideTurnsBackFromWhereItIs) {
    Init(Lang::English);
    auto& panel = Panel({Lang::English, Lang::Russian});
    h.Step();
    panel.ShowMenu();
    h.Step(12);
    const float reached = Where(panel).y;
    // After 12 of 30 frames the panel should be near 40. These are hard checks, because the rest
    // means nothing unless the panel is still under way.
    ASSERT_GT(reached, 20.f);
    ASSERT_LT(reached, 80.f);
    panel.ShowMenu();
    // The flag names the place the panel is heading for, not where it is, so it flips at the press
    // while the panel is still partly out.
    EXPECT_FALSE(panel.sliderShown);
    h.Step();
    EXPECT_LT(Where(panel).y, reached) << "it goes back at once, not on to the shown place";
    h.Step(40);
    EXPECT_EQ(Where(panel), Vector2(0, 0));
    EXPECT_FALSE(panel.isMoving);
}

TEST_F(SlidingPanelTest, WithoutAScrollViewItLogsAndStillSlides) {
    Init(Lang::English);
    // No toggles and no scroll view: the panel has to treat the language list as optional and keep
    // the slide working.
    auto& panel = Panel({}, false);
    h.Step();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Scroller is null, not language panel"));
    panel.ShowMenu();
    h.Step(40);
    EXPECT_EQ(Where(panel), Vector2(0, 100));
}

TEST_F(SlidingPanelTest, ScrollPositionsOfTheToggles) {
    Init(Lang::English);
    auto& panel = Panel({Lang::English, Lang::Russian});
    h.Step();
    // The index is divided by the count less one, so two toggles give 0 and 1. With a single
    // toggle that divisor would be 0, and the result is 1 instead.
    EXPECT_FLOAT_EQ(panel.GetScrollPos(0), 0.f);
    EXPECT_FLOAT_EQ(panel.GetScrollPos(1), 1.f);
    panel.children.resize(1);
    EXPECT_FLOAT_EQ(panel.GetScrollPos(0), 1.f);
}

// --- texts by key -------------------------------------------------------------------------------

TEST_F(LanguageControls, ATextByKeyFollowsASwitchWhoseTableLandsLater) {
    Init(Lang::English);
    auto& rt = RectTransform::Create("Title", &canvas->rectTransform());
    rt.gameObject().SetActive(false);
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.text = "Settings (scene)";
    // The key is set before activation, when the text is looked up. The English table is already
    // loaded by then, so the scene text is replaced at once.
    rt.gameObject().AddComponent<Zorv::Localization::LanguageTextKey>().text_key = "settings_title";
    rt.gameObject().SetActive(true);
    EXPECT_EQ(text.text, "Settings");

    Languages::SetLanguage(Lang::Russian);  // the Russian table is only queued yet
    // The language changes at once but the table arrives some frames later, so the text has to
    // update again when the table lands. The wait is a hard check, since without the table the
    // comparison below would be pointless.
    ASSERT_TRUE(h.RunUntil([] { return LocalizationManager::loaded_text_lang() == Lang::Russian; }, 5.f));
    EXPECT_EQ(text.text, "Настройки");
}

TEST_F(LanguageControls, AKeyWithoutAnEntryKeepsTheSceneText) {
    Init(Lang::English);
    auto& rt = RectTransform::Create("Title", &canvas->rectTransform());
    rt.gameObject().SetActive(false);
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.text = "Hello";
    auto& key = rt.gameObject().AddComponent<Zorv::Localization::LanguageTextKey>();
    key.text_key = "no_such_key";
    rt.gameObject().SetActive(true);
    EXPECT_EQ(text.text, "Hello");
    // The scene text is kept as the fallback for keys that have no entry. It survives the switch
    // as well, because the Russian table lacks the key too.
    EXPECT_EQ(key.defaultValue, "Hello");
    Languages::SetLanguage(Lang::Russian);
    h.Step(5);
    EXPECT_EQ(text.text, "Hello");
}

TEST_F(LanguageControls, TheOldTextShowsItsAliasOrHashes) {
    // Replaces the Russian table from SetUp, so it has to come before the manager reads the file.
    // The English table has no such entry, which is what brings out the hashes first.
    PutFile("LanguageText/Textrussian.json", JsonTable({{"play_btn", "Играть"}}));
    Init(Lang::English);
    auto& rt = RectTransform::Create("Play", &canvas->rectTransform());
    rt.gameObject().SetActive(false);
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    rt.gameObject().AddComponent<Zorv::Localization::LanguageText>();
    rt.gameObject().SetActive(true);
    EXPECT_EQ(text.text, "####");
    Languages::SetLanguage(Lang::Russian);
    // The hashes are no final state: once a table with the entry has landed, the same component
    // must replace them with the translation.
    ASSERT_TRUE(h.RunUntil([] { return LocalizationManager::loaded_text_lang() == Lang::Russian; }, 5.f));
    EXPECT_EQ(text.text, "Играть");
}

}  // namespace
