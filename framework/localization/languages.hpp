#pragma once
// Languages: the languages the game can speak and the choice of the current one.
//
//   Languages::Language lang = Zorv::LocalizationManager::GetLanguage();   // ask this, not the device
//   std::string folder = "Sounds/MultiLanguage/" + std::string(Languages::Name(lang)) + "/";
//   if (lang == Languages::Language::Russian) ShowRussianText(); else ShowEnglishText();
//
// `Language` keeps the platform's system-language numbers (English 10, Russian 30, ...) plus None 0
// and two of its own (Hindi 50, Filipino 51, which are never detected, only chosen). The number is
// what the preference "CurrentLanguage" and the project settings' language lists store; the member
// name is the text used for clip folders, text tables and selector icons.
//
// Detection (DetectLanguage): a stored non-zero "CurrentLanguage" wins unchanged, available or not;
// otherwise the device language's name (engine::Application::systemLanguageName()) is matched to
// the member names ignoring case ("ChineseSimplified", "Hungarian" and "Unknown" match nothing and
// give English); with checkAvailable the result is bent to the settings' available list. A stored
// value that is no member at all (a damaged preference) is logged once per call and ignored.
//
// Switching: SetLanguage(GetNextLanguage()) steps through the available languages (wrapping); both
// go through the localization manager, which must have been initialised. OnLangChange is the
// manager's ready event. SaveSetting is reserved for the storage the manager installs.
// State: none here; the stored choice lives in engine::Prefs.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "framework/base/enum_info.hpp"
#include "framework/events/safe_event.hpp"

namespace Zorv {
class LocalizationManager;
namespace Localization {
class LocalizationStorage;
}
}  // namespace Zorv

class Languages {
public:
    enum class Language : std::int32_t {
        None = 0,
        Arabic = 1,
        Belarusian = 3,
        Catalan = 5,
        Chinese = 6,
        Czech = 7,
        Danish = 8,
        Dutch = 9,
        English = 10,
        Finnish = 13,
        French = 14,
        German = 15,
        Greek = 16,
        Hebrew = 17,
        Indonesian = 20,
        Italian = 21,
        Japanese = 22,
        Korean = 23,
        Norwegian = 26,
        Polish = 27,
        Portuguese = 28,
        Romanian = 29,
        Russian = 30,
        Spanish = 34,
        Swedish = 35,
        Thai = 36,
        Turkish = 37,
        Ukrainian = 38,
        Vietnamese = 39,
        Hindi = 50,
        Filipino = 51,
    };

    // The preference key of the stored choice (an int; 0 or missing: nothing chosen).
    static constexpr const char* settings_lang_pref = "CurrentLanguage";

    // Every member except None, in value order.
    static const std::vector<Language>& AllLanguages();
    // The member's name ("English"); "None" for None; empty text for a number that is no member.
    static std::string_view Name(Language lang);
    // The member whose name equals `name` ignoring case (None is never matched); nullopt otherwise.
    static std::optional<Language> FromName(std::string_view name);
    // The member with this number; nullopt when the number is no member (None included).
    static std::optional<Language> FromValue(std::int32_t value);

    // The project settings' available_languages, converted; numbers that are no member are dropped
    // with a logged warning.
    static std::vector<Language> available_languages();
    static bool IsAvailable(Language lang);
    // Index in the settings' localized_local_storage; -1 when absent and always -1 for None.
    static int IndexOfLocalStorage(Language lang);
    static bool IsLocalStorage(Language lang);
    // Russian for Belarusian and Ukrainian, Spanish for Catalan, `target` otherwise.
    static Language GetOverrideLanguage(Language target);
    // English when the available list is empty or holds English; otherwise its first language
    // (entries that are no language are passed over; none left gives English).
    static Language GetMainLanguage();
    // The device language by name, English when it matches no member.
    static Language GetSystemLanguage();
    static Language DetectLanguage(bool checkAvailable);
    // The current language, as Zorv::LocalizationManager::GetLanguage(), and its member name.
    static Language GetLanguage();
    static std::string_view GetLanguageName();
    // Whether the device language's name is one of "Kazakh", "Albanian", "Kyrgyz", "Sinhala",
    // "Turkish", "Indonesian", "Arabic", "Bengali" (ignoring case).
    static bool IsMuslim();

    // The available language after the current one, wrapping; the current one when it is not listed.
    static Language GetNextLanguage();
    static void SetLanguage(Language lang);
    // The first available language whose member name equals `lname` exactly; nothing otherwise.
    static void SetLanguageByName(std::string_view lname);
    static Zorv::SafeEvent<void(Language)>& OnLangChange();

private:
    friend class Zorv::LocalizationManager;
    friend class Zorv::Localization::LocalizationStorage;

    // Stores `lang` under "CurrentLanguage" and asks for one preference save on the next frame.
    static void SaveSetting(Language lang);
};

template <>
struct Zorv::EnumInfo<Languages::Language> {
    // None first, then every member in declaration order.
    static std::span<const Zorv::EnumMember<Languages::Language>> Members();
};
