/*
 * Maps a locale text to a language and a language to its name, using two constant tables and no
 * changing state. LocaleParts cuts the text into lower-case pieces; the first piece selects the
 * language through kCodes, while for Chinese the later pieces choose between the two scripts.
 */
#include "engine/platform/system_language.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace engine {
namespace {

// Indexed by the enum's number, so the order here must match SystemLanguage exactly. Unknown has
// to stay the last member, because the array size is computed from it and the fallback name is the
// last entry. One name too many fails to compile, but a missing one compiles, shifts the names
// after the gap and leaves an empty text at the end.
constexpr std::array<std::string_view, static_cast<size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

struct LanguageCode {
    std::string_view code;  // ISO 639-1, plus the old and three-letter codes locales still use
    SystemLanguage language;
};

// Codes must be lower case, since they are compared with lowered text. Several codes may lead to
// one language, as "nb", "nn" and "no" do. "zh" is absent because it is handled before this table
// is searched.
constexpr LanguageCode kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"mo", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 0x7f can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "zh_Hant_TW.UTF-8@euro" -> {"zh", "hant", "tw"}: the encoding and modifier say nothing about the
// language, and both '_' and '-' separate the parts in the wild.
std::vector<std::string> LocaleParts(std::string_view locale) {
    size_t end = locale.find_first_of(".@:");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    std::vector<std::string> parts;
    size_t start = 0;
    // For "pt-BR" the first round takes 0 to 2 and stores "pt", the second takes 3 to 5 and stores
    // "br", and start then becomes 6, past the length of 5. Empty pieces are skipped, so "zh__TW"
    // still gives two parts.
    while (start <= locale.size()) {
        size_t next = locale.find_first_of("_-", start);
        if (next == std::string_view::npos) next = locale.size();
        if (next > start) parts.push_back(Lower(locale.substr(start, next - start)));
        start = next + 1;
    }
    return parts;
}

SystemLanguage ChineseFor(const std::vector<std::string>& parts) {
    // Begins at 1 because part 0 is the language code. The first deciding part wins, so in
    // "zh_Hans_HK" the script settles it as Simplified before the region is looked at. Here "mo"
    // is a region, whereas in kCodes it is a language.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "hant" || part == "tw" || part == "hk" || part == "mo")
            return SystemLanguage::ChineseTraditional;
        if (part == "hans") return SystemLanguage::ChineseSimplified;
    }
    // Reached by plain "zh" and by regions not named above, such as "zh_CN".
    return SystemLanguage::ChineseSimplified;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    auto index = static_cast<size_t>(language);
    // A negative enum value becomes a huge size_t, so this single comparison covers both ends of
    // the range.
    return index < kNames.size() ? kNames[index] : kNames.back();
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    std::vector<std::string> parts = LocaleParts(locale);
    // parts is also empty when nothing precedes the encoding, as in ".UTF-8". "C.UTF-8" arrives
    // here as "c". The empty check must come first, as parts[0] is read next.
    if (parts.empty() || parts[0] == "c" || parts[0] == "posix") return SystemLanguage::English;
    const std::string& code = parts[0];
    if (code == "zh") return ChineseFor(parts);
    for (const LanguageCode& entry : kCodes) {
        // The whole code must match: "eng" does not find "en" and ends as Unknown.
        if (entry.code == code) return entry.language;
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
