/*
 * Converts languages between number, name and enum member, and picks the one to use from the
 * stored choice, the device and the project settings. One table, kMembers, backs the conversions,
 * and the settings lists are read afresh on each query. The current language itself is held by the
 * localization manager, to which GetLanguage, SetLanguage and OnLangChange forward.
 */
#include "framework/localization/languages.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/utils.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/services/next_frame_call.hpp"

namespace {

using Language = Languages::Language;

struct NamedLanguage {
    Language lang;
    std::string_view name;
};

// Each enum member except None needs a row here; without one, Name gives empty text and FromValue
// rejects its number. The array size must match the rows, since a spare slot would be filled with
// None and an empty name, and FromValue(0) would then succeed.
constexpr std::array<NamedLanguage, 30> kMembers = {{
    {Language::Arabic, "Arabic"},         {Language::Belarusian, "Belarusian"},
    {Language::Catalan, "Catalan"},       {Language::Chinese, "Chinese"},
    {Language::Czech, "Czech"},           {Language::Danish, "Danish"},
    {Language::Dutch, "Dutch"},           {Language::English, "English"},
    {Language::Finnish, "Finnish"},       {Language::French, "French"},
    {Language::German, "German"},         {Language::Greek, "Greek"},
    {Language::Hebrew, "Hebrew"},         {Language::Indonesian, "Indonesian"},
    {Language::Italian, "Italian"},       {Language::Japanese, "Japanese"},
    {Language::Korean, "Korean"},         {Language::Norwegian, "Norwegian"},
    {Language::Polish, "Polish"},         {Language::Portuguese, "Portuguese"},
    {Language::Romanian, "Romanian"},     {Language::Russian, "Russian"},
    {Language::Spanish, "Spanish"},       {Language::Swedish, "Swedish"},
    {Language::Thai, "Thai"},             {Language::Turkish, "Turkish"},
    {Language::Ukrainian, "Ukrainian"},   {Language::Vietnamese, "Vietnamese"},
    {Language::Hindi, "Hindi"},           {Language::Filipino, "Filipino"},
}};

// Kept as names because several of them, such as Kazakh and Bengali, have no Language member.
constexpr std::array<std::string_view, 8> kMuslimLanguageNames = {
    "Kazakh", "Albanian", "Kyrgyz", "Sinhala", "Turkish", "Indonesian", "Arabic", "Bengali"};

using Zorv::Utils;

bool Contains(const std::vector<std::int32_t>& list, Language lang) {
    return std::find(list.begin(), list.end(), static_cast<std::int32_t>(lang)) != list.end();
}

}  // namespace

const std::vector<Language>& Languages::AllLanguages() {
    static const std::vector<Language> all = [] {
        std::vector<Language> list;
        for (const NamedLanguage& member : kMembers) list.push_back(member.lang);
        // Makes the value order independent of the order of rows in kMembers.
        std::sort(list.begin(), list.end());
        return list;
    }();
    return all;
}

std::string_view Languages::Name(Language lang) {
    if (lang == Language::None) return "None";
    for (const NamedLanguage& member : kMembers)
        if (member.lang == lang) return member.name;
    return {};
}

std::optional<Language> Languages::FromName(std::string_view name) {
    for (const NamedLanguage& member : kMembers)
        if (Utils::EqualsIgnoreCase(member.name, name)) return member.lang;
    return std::nullopt;
}

std::optional<Language> Languages::FromValue(std::int32_t value) {
    for (const NamedLanguage& member : kMembers)
        if (static_cast<std::int32_t>(member.lang) == value) return member.lang;
    return std::nullopt;
}

// Keeps the order and any duplicates of the settings list. The list is built anew on each call, so
// a bad number is logged each time.
std::vector<Language> Languages::available_languages() {
    std::vector<Language> list;
    for (std::int32_t value : Zorv::ZorvSettings::settings().available_languages) {
        if (std::optional<Language> lang = FromValue(value)) {
            list.push_back(*lang);
        } else {
            engine::Log::Warning("Languages: available_languages holds " + std::to_string(value) +
                                 ", which is no language; it is skipped");
        }
    }
    return list;
}

bool Languages::IsAvailable(Language lang) {
    // Compares raw numbers without converting the list, so this check logs nothing.
    return Contains(Zorv::ZorvSettings::settings().available_languages, lang);
}

int Languages::IndexOfLocalStorage(Language lang) {
    // Tested first so that a 0 in the settings list is not taken for a storage slot.
    if (lang == Language::None) return -1;
    const std::vector<std::int32_t>& list = Zorv::ZorvSettings::settings().localized_local_storage;
    auto found = std::find(list.begin(), list.end(), static_cast<std::int32_t>(lang));
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool Languages::IsLocalStorage(Language lang) { return IndexOfLocalStorage(lang) >= 0; }

// A single step with no availability check; DetectLanguage tests the result itself.
Language Languages::GetOverrideLanguage(Language target) {
    switch (target) {
        case Language::Belarusian:
        case Language::Ukrainian:
            return Language::Russian;
        case Language::Catalan:
            return Language::Spanish;
        default:
            return target;
    }
}

Language Languages::GetMainLanguage() {
    const std::vector<std::int32_t>& list = Zorv::ZorvSettings::settings().available_languages;
    // English wins wherever it stands in the list. Without it, {99, 30, 15} gives Russian: 99 is
    // no member and 30 is the first that is.
    if (list.empty() || Contains(list, Language::English)) return Language::English;
    // Entries that are no language are passed over (available_languages() reports them).
    for (std::int32_t value : list)
        if (std::optional<Language> lang = FromValue(value)) return *lang;
    return Language::English;
}

Language Languages::GetSystemLanguage() {
    std::string_view deviceName = engine::Application::systemLanguageName();
    if (engine::Application::isDebugBuild()) engine::Log::Info("Device language is " + std::string(deviceName));
    return FromName(deviceName).value_or(Language::English);
}

Language Languages::DetectLanguage(bool checkAvailable) {
    // A missing preference reads as 0, the number of None, and so counts as no choice.
    int stored = engine::Prefs::GetInt(settings_lang_pref, 0);
    if (stored != 0) {
        if (std::optional<Language> lang = FromValue(stored)) return *lang;
        engine::Log::Warning(std::string("Languages: the stored ") + settings_lang_pref + " " +
                             std::to_string(stored) + " is no language; the device language is used");
    }
    Language lang = GetSystemLanguage();
    // Without checkAvailable the device language is returned even if the game does not offer it.
    if (!checkAvailable || IsAvailable(lang)) return lang;
    // A Ukrainian device with only English and Russian available gets Russian. With English and
    // German available, Russian fails the check and the main language, English, is used. Swedish
    // has no substitute, comes back unchanged, and also ends at the main language if it is
    // unavailable.
    Language replacement = GetOverrideLanguage(lang);
    return IsAvailable(replacement) ? replacement : GetMainLanguage();
}

Language Languages::GetLanguage() { return Zorv::LocalizationManager::GetLanguage(); }

std::string_view Languages::GetLanguageName() { return Name(GetLanguage()); }

bool Languages::IsMuslim() {
    // Asks the device, so the language chosen in the game has no effect on the answer.
    std::string_view deviceName = engine::Application::systemLanguageName();
    return std::any_of(kMuslimLanguageNames.begin(), kMuslimLanguageNames.end(),
                       [&](std::string_view name) { return Utils::EqualsIgnoreCase(name, deviceName); });
}

// Saving None stores 0, which DetectLanguage later treats as nothing chosen.
void Languages::SaveSetting(Language lang) {
    engine::Prefs::SetInt(settings_lang_pref, static_cast<int>(lang));
    Zorv::NextFrameCall::SavePrefs();
}

Language Languages::GetNextLanguage() {
    const Language current = GetLanguage();
    const std::vector<Language> list = available_languages();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == current) return list[(i + 1) % list.size()];
    return current;
}

// Availability is not checked here; the request goes to the manager as given.
void Languages::SetLanguage(Language lang) {
    if (engine::Application::isDebugBuild())
        engine::Log::Info("Languages: SetLanguage to " + std::string(Name(lang)));
    Zorv::LocalizationManager::SetLanguage(lang);
}

// Searches only the available languages and, unlike FromName, respects case, so "russian" or the
// name of a language not on offer changes nothing.
void Languages::SetLanguageByName(std::string_view lname) {
    for (Language lang : available_languages()) {
        if (Name(lang) == lname) {
            SetLanguage(lang);
            return;
        }
    }
}

// Hands out the manager's own event, so handlers added here and those added to OnLanguageLoaded
// directly share one list.
Zorv::SafeEvent<void(Language)>& Languages::OnLangChange() { return Zorv::LocalizationManager::OnLanguageLoaded; }

std::span<const Zorv::EnumMember<Language>> Zorv::EnumInfo<Language>::Members() {
    // Built on the first call and kept for the program's life, so the returned span stays valid.
    // The names are views of string literals and need no storage of their own.
    static const std::vector<Zorv::EnumMember<Language>> members = [] {
        std::vector<Zorv::EnumMember<Language>> list{{Language::None, "None"}};
        for (Language lang : Languages::AllLanguages()) list.push_back({lang, Languages::Name(lang)});
        return list;
    }();
    return members;
}
