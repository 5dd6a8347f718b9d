/*
 * Builds the settings dialog, the pause panel and round corner buttons in code, as trees of
 * rectangles with components on them. A dialog starts as an inactive frame from DialogFrame, gets
 * its contents, then its dialog component from Wire, and is switched on as the last step, so the
 * fields are set before anything goes live. The row functions keep no shared state: each takes the
 * panel, creates its own row under it and links that row's components by pointer. Positions and
 * sizes are fixed numbers, so moving one element means checking its neighbours.
 */
#include "app_services/glue/settings_dialog.hpp"

#include <string>

#include "app_services/audio/audio_toggle.hpp"
#include "app_services/audio/button_click_sound.hpp"
#include "app_services/glue/open_policy_url.hpp"
#include "app_services/glue/pause_button.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "framework/dialogs/dialogue_panel.hpp"
#include "framework/dialogs/pause_panel.hpp"
#include "framework/localization/lang_button.hpp"
#include "framework/localization/lang_toggle.hpp"
#include "framework/localization/language_text_key.hpp"
#include "framework/localization/sliding_panel.hpp"
#include "framework/menus/quality_settings_menu.hpp"
#include "framework/ui/pointer_click_handler.hpp"
#include "framework/utility/no_internet_plug.hpp"

namespace Zorv::GameDialogs {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

constexpr const char* kInk = "#24304F";

// Both anchors are put on the same point, so the rectangle does not stretch with its parent: size
// is its real size, and position is the distance from that point to the pivot. Callers that need a
// margin from an edge rather than a centre position set the pivot afterwards.
RectTransform& Child(const char* name, engine::Transform& parent, Vector2 position, Vector2 size,
                     Vector2 anchor = {0.5f, 0.5f}) {
    auto& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// The default white tint leaves the sprite's own colours as they are. preserveAspect fits the
// picture inside the rectangle without distorting it, so the size given to the rectangle is a
// limit and not always the drawn size.
Image& Picture(RectTransform& rt, const char* sprite, const char* colour = "#FFFFFF") {
    Image& image = rt.gameObject().AddComponent<Image>();
    image.sprite = engine::SpriteLibrary::Load(sprite);
    image.color = Color::FromHex(colour);
    image.preserveAspect = true;
    return image;
}

// Nine-slice drawing keeps the 40-unit corners in shape while the middle stretches, so one sprite
// serves panels, tiles and buttons of different sizes. The Image is returned so that callers can
// still change its colour or its raycastTarget.
Image& Rounded(RectTransform& rt, const char* colour) {
    Image& image = rt.gameObject().AddComponent<Image>();
    image.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    image.type = engine::ImageType::Sliced;
    image.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    image.color = Color::FromHex(colour);
    return image;
}

// A label by key; `text` is the scene's (English) text and the default.
engine::Text& Label(RectTransform& rt, const char* key, const char* text, int size, const char* colour = kInk) {
    engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.font = "DejaVuSans-Bold";
    label.fontSize = size;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = Color::FromHex(colour);
    // Labels let taps through, so the button or tile beneath receives them.
    label.raycastTarget = false;
    // A null key leaves the label out of localization. The language name and the quality level
    // name are made this way, since each is handed to a component of its own that must not compete
    // with a key lookup.
    if (key) rt.gameObject().AddComponent<Localization::LanguageTextKey>().text_key = key;
    return label;
}

// The dialog's root over the whole canvas, inactive while it is wired; a dimmed blocker and a
// rounded panel of `size` below it.
struct DialogParts {
    // DialogFrame fills all three pointers from references, so none of them is null and Wire
    // dereferences them unchecked.
    RectTransform* root;
    RectTransform* blocker;
    RectTransform* panel;
};

// The blocker is created before the panel, which puts it behind the panel among the root's
// children. The caller has to switch the root on again once the contents and the dialog component
// are in place; until then the dialog stays hidden.
DialogParts DialogFrame(RectTransform& canvasRoot, const char* name, Vector2 size) {
    auto& root = RectTransform::Create(name, &canvasRoot);
    root.StretchToParent();
    root.gameObject().SetActive(false);
    auto& blocker = RectTransform::Create("Blocker", &root);
    blocker.StretchToParent();
    blocker.gameObject().AddComponent<Image>().color = Color(0.06f, 0.09f, 0.22f, 0.6f);
    auto& panel = Child("Panel", root, {0.f, 0.f}, size);
    Rounded(panel, "#FFFFFF");
    return {&root, &blocker, &panel};
}

// Works for a Dialog type that has the members pannel (a rectangle) and blocker (a game object).
// The component goes on the root, not on the panel, so one object controls both parts. Call it
// while the root is still inactive.
template <class Dialog>
Dialog& Wire(const DialogParts& parts) {
    Dialog& dialog = parts.root->gameObject().AddComponent<Dialog>();
    dialog.pannel = parts.panel;
    dialog.blocker = &parts.blocker->gameObject();
    return dialog;
}

// --- language row -----------------------------------------------------------------------------

// The toggle every flag is copied from: the flag is the toggle's own image, a green tick its mark.
GameObject& FlagToggleTemplate(engine::Transform& holder) {
    auto& rt = Child("FlagToggle", holder, {0.f, 0.f}, {180.f, 120.f});
    Image& flag = rt.gameObject().AddComponent<Image>();
    flag.preserveAspect = true;
    // The tick hangs over the flag's top-right corner: its centre lies 8 units inside and it is 64
    // wide, so it reaches from 40 units inside the edge to 24 outside.
    auto& tick = Child("Selected", rt, {-8.f, -8.f}, {64.f, 64.f}, {1.f, 1.f});
    Image& mark = Picture(tick, "UI/selected");
    mark.raycastTarget = false;
    auto& toggle = rt.gameObject().AddComponent<engine::Toggle>();
    toggle.targetGraphic = &flag;
    toggle.graphic = &mark;
    // Set after the graphic is assigned and without notifying, so a copy starts unticked and no
    // listener takes this for a language choice by the player.
    toggle.SetIsOnWithoutNotify(false);
    rt.gameObject().AddComponent<ButtonClickSound>();
    rt.gameObject().AddComponent<Localization::LangToggle>();
    return rt.gameObject();
}

// Puts the button on the left and the slot for the flags on the right, fills the slot from a
// temporary template, and then connects the button to the sliding panel. In the 1300-wide row the
// button covers -650 to 30 and the slot 50 to 650, which leaves a gap of 20 between them.
void LanguageRow(RectTransform& panel) {
    auto& row = Child("Language", panel, {0.f, 215.f}, {1300.f, 190.f});

    // The button: the current flag and the language's own name; a tap slides the flags out.
    auto& buttonRt = Child("LanguageButton", row, {-310.f, 0.f}, {680.f, 170.f});
    Rounded(buttonRt, "#8FD3FF");
    auto& button = buttonRt.gameObject().AddComponent<engine::Button>();
    buttonRt.gameObject().AddComponent<ButtonClickSound>();
    auto& flagRt = Child("Flag", buttonRt, {30.f, 0.f}, {165.f, 110.f}, {0.f, 0.5f});
    // With the pivot on the left edge, the 30 is a margin: the flag's rectangle runs from 30 to
    // 195 and the name starts at 210.
    flagRt.SetPivot({0.f, 0.5f});
    Image& flag = Picture(flagRt, "Languages/English");
    flag.raycastTarget = false;
    // Between the flag (ending 210 in) and the arrow (starting 90 before the right edge).
    auto& nameRt = Child("Name", buttonRt, {210.f, 0.f}, {380.f, 150.f}, {0.f, 0.5f});
    nameRt.SetPivot({0.f, 0.5f});
    engine::Text& name = Label(nameRt, nullptr, "Language: English", 40);
    // The name changes with the language, so its font may shrink to 28 or grow to 44 to fit the
    // fixed width of 380.
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 28;
    name.resizeTextMaxSize = 44;
    auto& arrow = Child("Arrow", buttonRt, {-45.f, 0.f}, {70.f, 70.f}, {1.f, 0.5f});
    Picture(arrow, "UI/arrow").raycastTarget = false;

    // The slot to its right: the flags slide in from behind its left edge and are clipped by it.
    auto& slot = Child("Slot", row, {350.f, 0.f}, {600.f, 190.f});
    slot.gameObject().AddComponent<Image>().color = Color(1.f, 1.f, 1.f, 0.f);
    // The mask clips by the shape of the Image beside it; the graphic itself is not shown, so the
    // slot is invisible while the flags are in.
    slot.gameObject().AddComponent<engine::Mask>().showMaskGraphic = false;
    auto& slide = Child("Slide", slot, {0.f, 0.f}, {600.f, 190.f}, {0.f, 0.5f});
    // The pivot is on the right edge while the anchor is on the slot's left edge. At position 0
    // the panel therefore spans -600 to 0 measured from that edge, fully clipped by the mask;
    // moved 600 to the right it fills the slot exactly. Changing the width of one without the
    // other breaks this fit.
    slide.SetPivot({1.f, 0.5f});
    Rounded(slide, "#E9F6FF");
    auto& scrollRt = Child("Scroll", slide, {0.f, 0.f}, {600.f, 190.f});
    // The transparent image gives the scroll area a surface to drag on between the flags as well.
    scrollRt.gameObject().AddComponent<Image>().color = Color(1.f, 1.f, 1.f, 0.f);
    auto& scroll = scrollRt.gameObject().AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    scroll.movementType = engine::MovementType::Clamped;
    auto& viewport = RectTransform::Create("Viewport", &scrollRt);
    viewport.StretchToParent();
    auto& content = RectTransform::Create("Content", &viewport);
    content.StretchToParent();
    auto& layout = content.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    // Two flags of 180 with this gap take 420 of the 600 units, centred.
    layout.spacing = 60.f;
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    content.gameObject().AddComponent<engine::ToggleGroup>();
    scroll.content = &content;
    scroll.viewport = &viewport;

    // The template lives under an inactive holder outside the content, so it is neither shown nor
    // laid out as one more flag.
    auto& holder = GameObject::Create("Templates", &row.transform());
    holder.SetActive(false);
    GameObject& templ = FlagToggleTemplate(holder.transform());

    // On the flag: the language button's image is the flag it swaps.
    auto& langButton = flagRt.gameObject().AddComponent<Localization::LangButton>();
    langButton.lang_array = {engine::SpriteLibrary::Load("Languages/English"),
                             engine::SpriteLibrary::Load("Languages/Russian")};
    langButton.language_text = &name;
    langButton.parentSettings = &row.gameObject();
    langButton.toggles_parrent = &content;
    langButton.toggle_template = &templ;
    // Reads the fields assigned above, so it has to come after them and before the template is
    // destroyed with its holder.
    langButton.SpawnToggles();
    engine::Destroy(holder);

    auto& sliding = slide.gameObject().AddComponent<Localization::SlidingPanel>();
    sliding.Rotator = &arrow;
    sliding.scroller = &scroll;
    sliding.slide_direction = {1.f, 0.f};
    // The button only triggers the slide; the arrow, the scroller and the direction are set first,
    // so that the first tap finds them ready.
    button.onClick += engine::Delegate<void()>(&sliding, &Localization::SlidingPanel::ShowMenu);
}


// --- sound row --------------------------------------------------------------------------------

void SoundToggle(RectTransform& row, float x, Audio::AudioToggle::Toggles type, const char* icon) {
    // The tiles share the name Toggle, so a lookup by path cannot tell them apart; the type passed
    // to AudioToggle does.
    auto& tile = Child("Toggle", row, {x, 0.f}, {180.f, 180.f});
    Rounded(tile, "#FFF4D6");
    auto& picture = Child("Picture", tile, {0.f, 0.f}, {140.f, 140.f});
    Picture(picture, icon).raycastTarget = false;
    auto& slash = Child("Off", tile, {0.f, 0.f}, {165.f, 165.f});
    Image& mark = Picture(slash, "Audio/off");
    mark.raycastTarget = false;
    auto& toggle = tile.gameObject().AddComponent<engine::Toggle>();
    // The toggle's mark is the crossing-out picture, so the on state looks like a sound that is
    // switched off. The toggle starts off, which shows the plain icon.
    toggle.graphic = &mark;
    toggle.SetIsOnWithoutNotify(false);
    tile.gameObject().AddComponent<ButtonClickSound>();
    tile.gameObject().AddComponent<Audio::AudioToggle>(type);
}

// Five tiles of 180 at steps of 220 leave gaps of 40. The outer edges lie at -530 and 530, within
// the row's half width of 650.
void SoundRow(RectTransform& panel) {
    auto& row = Child("Sound", panel, {0.f, 20.f}, {1300.f, 190.f});
    using T = Audio::AudioToggle::Toggles;
    SoundToggle(row, -440.f, T::Sounds, "Audio/speaker");
    SoundToggle(row, -220.f, T::Music, "Audio/music");
    SoundToggle(row, 0.f, T::Voice, "Audio/voice");
    SoundToggle(row, 220.f, T::FX, "Audio/effects");
    SoundToggle(row, 440.f, T::Vibro, "Audio/vibration");
}

// --- quality row ------------------------------------------------------------------------------

PointerClickHandler& RoundButton(RectTransform& row, const char* name, float x, const char* icon) {
    auto& rt = Child(name, row, {x, 0.f}, {140.f, 140.f});
    Picture(rt, icon);
    rt.gameObject().AddComponent<ButtonClickSound>();
    // Returns the click handler and not a Button, because the quality menu takes its two controls
    // in this form.
    return rt.gameObject().AddComponent<PointerClickHandler>();
}

// The row is inactive while it is wired, so the menu has its label, fill and both buttons before
// it can start. Along the row, Decrease ends at -270, the bar runs from -240 to 320 and Increase
// begins at 350, which leaves 30 on either side of the bar.
void QualityRow(RectTransform& panel) {
    auto& row = Child("Quality", panel, {0.f, -170.f}, {1300.f, 170.f});
    row.gameObject().SetActive(false);
    auto& icon = Child("Icon", row, {-520.f, 0.f}, {140.f, 140.f});
    Picture(icon, "UI/quality").raycastTarget = false;
    PointerClickHandler& minus = RoundButton(row, "Decrease", -340.f, "UI/minus");
    PointerClickHandler& plus = RoundButton(row, "Increase", 420.f, "UI/plus");
    auto& track = Child("Bar", row, {40.f, -20.f}, {560.f, 60.f});
    Rounded(track, "#D5DAE6").raycastTarget = false;
    auto& fill = RectTransform::Create("Fill", &track);
    fill.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    fill.SetOffsetMin({0.f, 0.f});
    // Anchors at opposite corners with zero offsets make the fill cover the whole track, whatever
    // the track's size. The menu receives this rectangle to show the level.
    fill.SetOffsetMax({0.f, 0.f});
    Rounded(fill, "#2BB5A8").raycastTarget = false;
    auto& nameRt = Child("Name", row, {40.f, 45.f}, {560.f, 60.f});
    engine::Text& name = Label(nameRt, nullptr, "", 40);

    auto& menu = row.gameObject().AddComponent<QualitySettingsMenu>();
    menu.levelName = &name;
    menu.fillProgress = &fill;
    menu.increaseLevel = &plus;
    menu.decreaseLevel = &minus;
    // Only after the four menu fields are set. The dialog's root is still inactive here, so the
    // row appears together with the rest.
    row.gameObject().SetActive(true);
}

// --- links row --------------------------------------------------------------------------------

void LinkButton(RectTransform& row, const char* name, float x, bool terms, const char* icon, const char* key,
                const char* text) {
    auto& rt = Child(name, row, {x, 0.f}, {480.f, 130.f});
    Rounded(rt, "#EEE8FF");
    rt.gameObject().AddComponent<ButtonClickSound>();
    rt.gameObject().AddComponent<OpenPolicyURL>().openTermsOfUse = terms;
    auto& picture = Child("Icon", rt, {75.f, 0.f}, {100.f, 100.f}, {0.f, 0.5f});
    Picture(picture, icon).raycastTarget = false;
    auto& label = Child("Label", rt, {140.f, 0.f}, {320.f, 110.f}, {0.f, 0.5f});
    // The left pivot makes 140 the label's start; it ends at 460 of the button's 480, clear of the
    // icon, which ends at 125.
    label.SetPivot({0.f, 0.5f});
    Label(label, key, text, 38);
}

// The two 480-wide buttons cover -500 to -20 and 20 to 500, the full width of the row.
void LinksRow(RectTransform& panel) {
    auto& row = Child("Links", panel, {0.f, -340.f}, {1000.f, 150.f});
    row.gameObject().SetActive(false);
    LinkButton(row, "Privacy", -260.f, false, "UI/shield", "privacy_btn", "Privacy");
    LinkButton(row, "Terms", 260.f, true, "UI/document", "terms_btn", "Terms");
    // Offline the links are covered by the no-internet picture, and a tap on it goes nowhere.
    auto& plugRt = RectTransform::Create("NoInternet", &row);
    // Created after both links, so it lies on top of them, and stretched over the row, so neither
    // link stays reachable at its edges.
    plugRt.StretchToParent();
    // The second colour replaces the white from Rounded and lets the links show through faintly.
    // This image keeps its raycastTarget, which is what stops the taps.
    Rounded(plugRt, "#FFFFFF").color = Color(1.f, 1.f, 1.f, 0.9f);
    auto& picture = Child("Picture", plugRt, {0.f, 0.f}, {140.f, 140.f});
    Picture(picture, "Nointernet").raycastTarget = false;
    // The component sits on the row and not on the cover it controls, so it does not depend on
    // whether the cover is active.
    auto& plug = row.gameObject().AddComponent<Utility::NoInternetPlug>();
    plug.plug = &plugRt.gameObject();
    row.gameObject().SetActive(true);
}

}  // namespace

// The offset places the button's centre, so negative values move it into the screen: with -130 a
// 170-wide button keeps 45 units to the edge. No click action is attached; the caller adds one to
// the returned Button.
engine::Button& CornerButton(RectTransform& canvasRoot, const char* name, const char* icon, const char* colour,
                             Vector2 offset) {
    auto& rt = Child(name, canvasRoot, offset, {170.f, 170.f}, {1.f, 1.f});
    auto& back = rt.gameObject().AddComponent<Image>();
    back.sprite = engine::SpriteLibrary::Load("UI/knob");
    back.color = Color::FromHex(colour);
    auto& picture = Child("Icon", rt, {0.f, 0.f}, {110.f, 110.f});
    Picture(picture, icon).raycastTarget = false;
    rt.gameObject().AddComponent<ButtonClickSound>();
    return rt.gameObject().AddComponent<engine::Button>();
}

// The rows stack downwards from the title without overlapping: measured from the panel's centre,
// language covers 310 to 120, sound 115 to -75, quality -85 to -255 and links -265 to -415, inside
// a half height of 480. A taller row has to push the ones below it.
DialoguePanel& BuildSettingsDialog(RectTransform& canvasRoot) {
    DialogParts parts = DialogFrame(canvasRoot, "Settings", {1440.f, 960.f});
    RectTransform& panel = *parts.panel;
    auto& title = Child("Title", panel, {0.f, -80.f}, {900.f, 110.f}, {0.5f, 1.f});
    Label(title, "settings_title", "Settings", 72);
    LanguageRow(panel);
    SoundRow(panel);
    QualityRow(panel);
    LinksRow(panel);

    DialoguePanel& dialog = Wire<DialoguePanel>(parts);
    dialog.contains_external_links = true;
    auto& close = Child("Close", panel, {-80.f, -80.f}, {130.f, 130.f}, {1.f, 1.f});
    Picture(close, "UI/close");
    close.gameObject().AddComponent<ButtonClickSound>();
    // The lambda supplies the false argument, which a click does not carry. It captures the dialog
    // by reference and is bound to that same object.
    close.gameObject().AddComponent<engine::Button>().onClick +=
        engine::Delegate<void()>::Bound(&dialog, [&dialog] { dialog.ShowPannel(false); });
    parts.root->gameObject().SetActive(true);
    return dialog;
}

// Has no close button: the large round button resumes the game through its PauseButton component
// with pause set to false, so no onClick handler is added here.
PausePanel& BuildPausePanel(RectTransform& canvasRoot, bool showOnEsc) {
    DialogParts parts = DialogFrame(canvasRoot, "Pause", {900.f, 620.f});
    RectTransform& panel = *parts.panel;
    auto& title = Child("Title", panel, {0.f, -85.f}, {700.f, 110.f}, {0.5f, 1.f});
    Label(title, "paused_title", "Pause", 72);
    auto& play = Child("Resume", panel, {0.f, -60.f}, {300.f, 300.f});
    auto& back = play.gameObject().AddComponent<Image>();
    back.sprite = engine::SpriteLibrary::Load("UI/knob");
    back.color = Color::FromHex("#4CC76A");
    auto& icon = Child("Icon", play, {14.f, 0.f}, {230.f, 230.f});
    Picture(icon, "UI/play").raycastTarget = false;
    play.gameObject().AddComponent<engine::Button>();
    play.gameObject().AddComponent<ButtonClickSound>();
    play.gameObject().AddComponent<PauseButton>().pause = false;

    PausePanel& dialog = Wire<PausePanel>(parts);
    // Set while the root is still inactive, so the panel starts with the caller's choice for the
    // back key.
    dialog.show_on_esc = showOnEsc;
    parts.root->gameObject().SetActive(true);
    return dialog;
}

}  // namespace Zorv::GameDialogs
