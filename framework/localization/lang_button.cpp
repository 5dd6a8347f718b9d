/*
 * Shows the current language as an icon and a caption, and builds the row of language toggles.
 * ParseIcons turns sprite names into a map from language to position in lang_array, which both
 * SetSprite and SpawnToggles rely on. While the button is active, the localization manager's
 * OnLanguageLoaded event drives SetSprite; activation also calls it directly, to catch up with
 * switches made while the button was inactive.
 */
#include "framework/localization/lang_button.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/lang_toggle.hpp"
#include "framework/localization/localization_manager.hpp"

namespace Zorv::Localization {

using Lang = Languages::Language;
using LanguageHandler = SafeEvent<void(Lang)>::Handler;

void LangButton::OnCreate() {
    // The converted list leaves out numbers that are no language, so those do not keep the setting
    // visible.
    if (Languages::available_languages().size() <= 1 && parentSettings) parentSettings->SetActive(false);
    img = GetComponent<engine::Image>();
    ParseIcons();
}

void LangButton::OnActivate() {
    SetSprite(LocalizationManager::GetLanguage());
    LocalizationManager::OnLanguageLoaded += LanguageHandler(this, &LangButton::SetSprite);
}

void LangButton::OnDeactivate() { LocalizationManager::OnLanguageLoaded -= LanguageHandler(this, &LangButton::SetSprite); }

// Stores positions, not sprites, so a reordered lang_array needs another parse. Empty slots are
// passed over without shifting the positions of the others, and of two icons for one language the
// later wins.
void LangButton::ParseIcons() {
    lang_icons.clear();
    for (std::size_t i = 0; i < lang_array.size(); ++i) {
        const auto& icon = lang_array[i];
        if (!icon) continue;
        // None serves as the no-match result, so a sprite actually named "None" is reported as an
        // error too.
        const Lang lang = Utils::ToEnum(icon->name, Lang::None);
        if (lang != Lang::None) {
            lang_icons[lang] = static_cast<int>(i);
        } else {
            engine::Log::Error("LangButton: Key are not language " + icon->name);
        }
    }
    parsed_ = true;
}

void LangButton::SetSprite(Lang lang) {
    // Without an icon the image keeps its previous sprite, while the caption below still changes.
    if (auto icon = GetLangSprite(lang); icon && img) img->sprite = icon;
    if (language_text) language_text->text = GetLangText(lang);
}

std::shared_ptr<engine::Sprite> LangButton::GetLangSprite(Lang lang) {
    auto it = lang_icons.find(lang);
    // lang_icons is public and lang_array can change after the parse, so the stored position is
    // checked for range and for an empty slot before use.
    if (it == lang_icons.end() || it->second >= static_cast<int>(lang_array.size()) ||
        !lang_array[static_cast<std::size_t>(it->second)]) {
        engine::Log::Error("No language icon for " + std::string(Languages::Name(lang)));
        return nullptr;
    }
    return lang_array[static_cast<std::size_t>(it->second)];
}

std::string LangButton::GetLangText(Lang lang) {
    switch (lang) {
        case Lang::Belarusian: return "Мова: Беларуская";
        case Lang::Catalan: return "Idioma: català";
        case Lang::Chinese: return "语言中文";
        case Lang::Czech: return "Jazyk: čeština";
        case Lang::Danish: return "Sprog: dansk";
        case Lang::Dutch: return "Taal: Nederlands";
        case Lang::Finnish: return "Suomalainen";
        case Lang::French: return "Langue: Française";
        case Lang::German: return "Sprache: Deutsche";
        case Lang::Greek: return "ελληνική γλώσσα";
        case Lang::Indonesian: return "Bahasa: Indonesia";
        case Lang::Italian: return "lingua italiana";
        case Lang::Japanese: return "日本語";
        case Lang::Korean: return "언어 한국어";
        case Lang::Norwegian: return "Norsk språk";
        case Lang::Polish: return "Język: Polski";
        case Lang::Portuguese: return "Idioma: Portugues";
        case Lang::Romanian: return "limba română";
        case Lang::Russian: return "Язык: Русский";
        case Lang::Spanish: return "Lengua: Española";
        case Lang::Turkish: return "Dil Türkçe";
        case Lang::Ukrainian: return "Мова: Українська";
        case Lang::Vietnamese: return "Tiếng việt";
        case Lang::Hindi: return "भाषा हिंदी";
        // Reached by English, Arabic, Hebrew, Swedish, Thai and Filipino, which get their member
        // name ("Language: Swedish"), and by None.
        default: return "Language: " + std::string(Languages::Name(lang));
    }
}

// Rebuilds the whole row, so every existing child of toggles_parrent is destroyed. The template
// must live elsewhere, or it would be gone before it is copied.
void LangButton::SpawnToggles() {
    if (!toggles_parrent || !toggle_template) return;
    if (!parsed_) ParseIcons();
    // Works on a copy of the child list, because destroying children while walking the parent's
    // own list could upset the walk.
    std::vector<engine::Transform*> old = toggles_parrent->children();
    for (engine::Transform* child : old) engine::DestroyImmediate(&child->gameObject());
    auto* group = toggles_parrent->gameObject().GetComponent<engine::ToggleGroup>();
    // The map is ordered by language number, so English (10) comes before Russian (30) whatever
    // the order of lang_array.
    for (const auto& [lang, index] : lang_icons) {
        engine::GameObject& copy = engine::Instantiate(*toggle_template, toggles_parrent.get());
        copy.name = std::string(Languages::Name(lang));
        copy.transform().SetLocalScale({1.f, 1.f, 1.f});
        auto* toggle = copy.GetComponent<engine::Toggle>();
        // A copy without a Toggle stays in the row with its name and scale, but gets no icon,
        // language or group.
        if (!toggle) continue;
        if (auto* image = dynamic_cast<engine::Image*>(toggle->targetGraphic.get())) {
            image->sprite = lang_array[static_cast<std::size_t>(index)];
        }
        if (auto* langToggle = copy.GetComponent<LangToggle>()) langToggle->lang = lang;
        // The group comes last, when the toggle already carries its language.
        if (group) toggle->SetGroup(group);
    }
}

}  // namespace Zorv::Localization
