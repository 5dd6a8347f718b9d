#pragma once
// Zorv::AppStore::StoreTexts: the checks and encodings every text read from a store page, a cache
// file or a packaged record goes through before it can reach an address, a file or a log line.
//
//   if (StoreTexts::IsPackageName(id)) url += "?id=" + StoreTexts::PercentEncode(id);
//   auto parts = StoreTexts::ParseVersion("1.2.3");        // {1, 2, 3}; nullopt for "1.a" or "7"
//   int order = StoreTexts::CompareVersions("1.2", "1.2.0");  // < 0: a missing part counts lower
//
// Ids: a package name is two or more dot-separated parts, each a letter then letters, digits or
// '_' (at most 255 characters); a store id is 1 to 19 decimal digits; a developer page path starts
// with "store/apps/dev" and holds only letters, digits and "?=+%._-" after it (no '/', '&', blank
// or ".."), at most 256 characters. Addresses of pictures must be https with a host and without
// blanks, quotes or control characters.
//
// Versions are dotted numbers of two to four parts, each 1 to 9 decimal digits.
// Pure functions, no state.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zorv::AppStore {

class StoreTexts {
public:
    static bool IsPackageName(std::string_view text);
    static bool IsStoreId(std::string_view text);
    static bool IsDeveloperPath(std::string_view text);
    static bool IsHttpsAddress(std::string_view text);
    // A plain host name (letters, digits, '-' and dots), as the settings give the store hosts.
    static bool IsHostName(std::string_view text);

    // RFC 3986 percent-encoding: everything but letters, digits and "-._~" becomes %XX (upper case).
    static std::string PercentEncode(std::string_view text);
    // The text with control characters (below 0x20 and 0x7F) removed, for log lines of remote text.
    static std::string StripControl(std::string_view text);
    // The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
    static std::string ValidUtf8(std::string_view text);

    static std::optional<std::vector<int>> ParseVersion(std::string_view text);
    // Negative, 0 or positive as a is lower than, equal to or higher than b (both parsed).
    static int CompareVersions(const std::vector<int>& a, const std::vector<int>& b);
    // nullopt when either text is not a version.
    static std::optional<int> CompareVersions(std::string_view a, std::string_view b);
};

}  // namespace Zorv::AppStore
