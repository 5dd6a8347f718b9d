#pragma once
// The languages the game can be told the device speaks, numbered as the engine numbers them
// (saved settings and localization tables store the number), and the mapping from a POSIX locale
// ("ru_RU.UTF-8", "zh_TW", "pt-BR", "C") to one of them. A language without a member of its own
// (Hindi, Filipino, ...) is Unknown; nothing else is ever invented.
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,  // 10
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,  // 20
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,  // 30
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,  // 40
    ChineseTraditional,
    Unknown,
};

// "English", "ChineseSimplified", ... as the member is spelled; "Unknown" for anything else.
std::string_view SystemLanguageName(SystemLanguage language);

// Locale text as found in LC_ALL / LC_MESSAGES / LANG. "C", "POSIX" and empty text are English.
// Chinese is Traditional for Taiwan, Hong Kong and Macau or the Hant script, otherwise Simplified.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
