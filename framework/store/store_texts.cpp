/*
 * Judges, cleans and encodes text one byte at a time, with ASCII tests that do not depend on the
 * locale. The Is... checks accept or refuse a text whole and change nothing, while the encoders
 * and cleaners return a new string. Version texts are first split into numbers by ParseVersion and
 * only then compared, so 1.10 ranks above 1.9.
 */
#include "framework/store/store_texts.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/net/url.hpp"

namespace Zorv::AppStore {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool StoreTexts::IsPackageName(std::string_view text) {
    if (text.empty() || text.size() > 255) return false;
    int parts = 0;
    std::size_t start = 0;
    // Using <= lets a trailing dot be seen: for "com." the last round starts at the end, finds an
    // empty part and refuses the name.
    while (start <= text.size()) {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        if (part.empty() || !IsAsciiLetter(part.front())) return false;
        for (char c : part)
            if (!IsAsciiLetter(c) && !IsDigit(c) && c != '_') return false;
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

bool StoreTexts::IsStoreId(std::string_view text) {
    return !text.empty() && text.size() <= 19 && std::all_of(text.begin(), text.end(), IsDigit);
}

bool StoreTexts::IsDeveloperPath(std::string_view text) {
    static constexpr std::string_view kPrefix = "store/apps/dev";
    if (!text.starts_with(kPrefix) || text.size() > 256) return false;
    // A single '.' is among the allowed characters below, so the pair needs a test of its own.
    if (text.find("..") != std::string_view::npos) return false;
    for (char c : text.substr(kPrefix.size())) {
        const bool allowed = IsAsciiLetter(c) || IsDigit(c) || c == '?' || c == '=' || c == '+' || c == '%' ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

bool StoreTexts::IsHttpsAddress(std::string_view text) {
    if (text.empty() || text.size() > 2048) return false;
    // Read as unsigned, bytes from 0x80 up are not mistaken for values below 0x20; they go on to
    // the URL parser.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\') return false;
    auto url = engine::Url::Parse(text);
    return url && url->IsHttps() && !url->host().empty();
}

bool StoreTexts::IsHostName(std::string_view text) {
    // With ':', '/' and '@' refused below, a setting cannot bring in a port, a path or a user
    // part.
    if (text.empty() || text.size() > 253 || text.front() == '.' || text.back() == '.') return false;
    if (text.find("..") != std::string_view::npos) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '-' || c == '.'; });
}

std::string StoreTexts::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The unsigned value keeps the table index within 0 to 15: byte 0xE9 gives 14 and 9,
        // written "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsAsciiLetter(ch) || IsDigit(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string StoreTexts::StripControl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) out += ch;
    }
    return out;
}

// The lead byte sets the sequence length and the smallest code point that may use it; anything
// that fails a test is replaced byte by byte.
std::string StoreTexts::ValidUtf8(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t min = 0;
        if (c < 0x80) {
            out += text[i++];
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
        }
        // Length is still 0 for a stray continuation byte or a lead of 0xF8 and above; a sequence
        // cut off by the end of the text fails here before any read past it.
        bool ok = length != 0 && i + length <= text.size();
        // The mask keeps the lead's payload bits: for C3 A9 it is 0x1F, leaving 3, and the loop
        // makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = length ? (c & (0x7Fu >> length)) : 0;
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // The minimum refuses overlong forms, such as C0 AF, which would decode to '/' (0x2F,
        // below 0x80). Surrogates are refused too.
        ok = ok && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (ok) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            // Only one byte is skipped, so good text after a broken lead survives: E2 41 becomes
            // U+FFFD and 'A'.
            ++i;
        }
    }
    return out;
}

std::optional<std::vector<int>> StoreTexts::ParseVersion(std::string_view text) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
        // overflow. An empty part refuses "1..2" and "1.2.".
        if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), IsDigit)) return std::nullopt;
        int value = 0;
        for (char c : part) value = value * 10 + (c - '0');
        parts.push_back(value);
        if (parts.size() > 4) return std::nullopt;
        if (end == text.size()) break;
        start = end + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    return parts;
}

// For 1.2 against 1.2.0 the third round compares -1 with 0 and returns -1; parsed parts are never
// negative, so -1 stays below them all.
int StoreTexts::CompareVersions(const std::vector<int>& a, const std::vector<int>& b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A part that is missing counts lower than any part that is present, 0 included.
        const long long left = i < a.size() ? a[i] : -1;
        const long long right = i < b.size() ? b[i] : -1;
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}

std::optional<int> StoreTexts::CompareVersions(std::string_view a, std::string_view b) {
    auto left = ParseVersion(a);
    auto right = ParseVersion(b);
    // No order is kept apart from 0, so callers must test for a value before using the result.
    if (!left || !right) return std::nullopt;
    return CompareVersions(*left, *right);
}

}  // namespace Zorv::AppStore
