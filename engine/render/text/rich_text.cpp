/*
 * Turns marked-up text into styled spans by walking it once with a list of the tags open at that
 * point. ParseRichText finds each bracketed candidate, ApplyTag checks it and edits the list,
 * Current folds the list into one style, and Append stores the text passed since the last accepted
 * tag. A rejected candidate needs no handling of its own, as its characters simply remain part of
 * the pending text.
 */
#include "engine/render/text/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/render/text/utf8.hpp"

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Color };

// One entry for each tag still in force, oldest first. The order matters for colours, where the
// newest one wins.
struct OpenTag {
    TagKind kind;
    Color color;  // Color tags only
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for most negative values, which
    // bytes of non-ASCII UTF-8 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
};

// Replays the open tags from oldest to newest: with red and then blue open the text is blue, and
// it turns red again once blue is closed. Bold and italic only switch on here, so two open bold
// tags need two end tags.
Style Current(const std::vector<OpenTag>& open, Color base) {
    Style style{base};
    for (const OpenTag& tag : open) {
        if (tag.kind == TagKind::Bold) style.bold = true;
        if (tag.kind == TagKind::Italic) style.italic = true;
        if (tag.kind == TagKind::Color) style.color = tag.color;
    }
    return style;
}

// Applies the tag written between the brackets; false when it is not one we know (it then stays text).
bool ApplyTag(std::string_view body, std::vector<OpenTag>& open) {
    // The slash has to come first; spaces are trimmed only after it. So "/ B " closes bold, while
    // " /b" matches nothing and stays text.
    const bool closing = !body.empty() && body.front() == '/';
    if (closing) {
        const std::string name = Lower(Trim(body.substr(1)));
        TagKind kind;
        if (name == "b") {
            kind = TagKind::Bold;
        } else if (name == "i") {
            kind = TagKind::Italic;
        } else if (name == "color") {
            kind = TagKind::Color;
        } else {
            return false;
        }
        // Closes the newest tag of this kind even when others were opened after it: with bold and
        // then italic open, an end tag for bold leaves italic in force.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->kind == kind) {
                // The base() of a reverse iterator points one element further on, so stepping once
                // first gives the forward iterator to this very tag.
                open.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    const std::string lowered = Lower(Trim(body));
    if (lowered == "b") {
        open.push_back({TagKind::Bold, {}});
        return true;
    }
    if (lowered == "i") {
        open.push_back({TagKind::Italic, {}});
        return true;
    }
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos || Lower(Trim(body.substr(0, equals))) != "color") return false;
    std::string_view value = Trim(body.substr(equals + 1));
    // The length check keeps a lone quote mark from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::optional<Color> color = ParseTextColor(value);
    if (!color) return false;
    open.push_back({TagKind::Color, *color});
    return true;
}

void Append(std::vector<TextSpan>& spans, std::u32string_view text, const Style& style) {
    if (text.empty()) return;
    if (!spans.empty()) {
        TextSpan& last = spans.back();
        // Redundant tags would otherwise split the text: bold "a", closed and reopened before "b",
        // gives the single bold span "ab".
        if (last.bold == style.bold && last.italic == style.italic && last.color == style.color) {
            last.text.append(text);
            return;
        }
    }
    spans.push_back({std::u32string(text), style.color, style.bold, style.italic});
}

}  // namespace

std::optional<Color> ParseTextColor(std::string_view value) {
    value = Trim(value);
    if (!value.empty() && value.front() == '#') {
        const std::size_t digits = value.size() - 1;
        // Only these lengths reach the hex parser; four digits, as in "#1234", are refused here.
        if (digits != 3 && digits != 6 && digits != 8) return std::nullopt;
        return Color::TryParseHex(value);
    }
    struct Named {
        const char* name;
        Color color;
    };
    // The names are lower case to match the lowered value. As in CSS, green is the half-bright
    // level 128 and lime is full green.
    static const Named kNames[] = {
        {"red", Color::red()},
        {"green", {0.f, 128.f / 255.f, 0.f, 1.f}},
        {"blue", Color::blue()},
        {"black", Color::black()},
        {"white", Color::white()},
        {"yellow", {1.f, 1.f, 0.f, 1.f}},
        {"cyan", Color::cyan()},
        {"aqua", Color::cyan()},
        {"magenta", Color::magenta()},
        {"fuchsia", Color::magenta()},
        {"grey", {128.f / 255.f, 128.f / 255.f, 128.f / 255.f, 1.f}},
        {"gray", {128.f / 255.f, 128.f / 255.f, 128.f / 255.f, 1.f}},
        {"orange", {1.f, 165.f / 255.f, 0.f, 1.f}},
        {"purple", {128.f / 255.f, 0.f, 128.f / 255.f, 1.f}},
        {"brown", {165.f / 255.f, 42.f / 255.f, 42.f / 255.f, 1.f}},
        {"lime", {0.f, 1.f, 0.f, 1.f}},
        {"clear", Color::clear()},
    };
    const std::string lowered = Lower(value);
    for (const Named& named : kNames) {
        if (lowered == named.name) return named.color;
    }
    return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view utf8, Color baseColor, bool richText) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<TextSpan> spans;
    if (!richText) {
        Append(spans, text, Style{baseColor});
        return spans;
    }
    std::vector<OpenTag> open;
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != U'<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find(U'>', i + 1);
        if (close == std::u32string::npos) break;
        // A '<' inside the candidate starts a new candidate: "a <<b>" keeps the first '<' as text.
        const std::size_t innerOpen = text.find(U'<', i + 1);
        if (innerOpen != std::u32string::npos && innerOpen < close) {
            i = innerOpen;
            continue;
        }
        const std::string body = EncodeUtf8(std::u32string_view(text).substr(i + 1, close - i - 1));
        // Taken before ApplyTag changes the list, since the pending text lies ahead of the tag and
        // must not get its style.
        const Style before = Current(open, baseColor);
        if (ApplyTag(body, open)) {
            Append(spans, std::u32string_view(text).substr(textStart, i - textStart), before);
            textStart = close + 1;
        }
        i = close + 1;
    }
    Append(spans, std::u32string_view(text).substr(textStart), Current(open, baseColor));
    return spans;
}

}  // namespace engine
