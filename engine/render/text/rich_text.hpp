#pragma once
// Rich-text markup: splits a string into spans of one colour and style.
//
//   auto spans = engine::ParseRichText("Tap <color=red>red</color> <b>now</b>", engine::Color::white());
//   // "Tap " white, "red" red, " " white, "now" white and bold
//
// Tags: <b>..</b>, <i>..</i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=name>
// (red, green, blue, black, white, yellow, cyan, magenta, grey/gray, orange, purple, brown, lime,
// clear), each closed by its own end tag; the value may be quoted. Tags nest. Anything else in
// angle brackets (an unknown tag, a bad colour, an end tag with nothing open to close) stays in the
// text as written, so a stray "<" or "<3" shows as the player typed it. Tags that are never closed
// last to the end of the text.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

struct TextSpan {
    std::u32string text;  // code points
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
};

// With `richText` false the whole text is one span in `baseColor`. Adjacent spans always differ in
// colour or style; an empty text gives no spans.
std::vector<TextSpan> ParseRichText(std::string_view utf8, Color baseColor, bool richText = true);

// "#RRGGBB", "#RRGGBBAA", "#RGB" or a name from the list above (any case); none for anything else.
std::optional<Color> ParseTextColor(std::string_view value);

}  // namespace engine
