#pragma once
// TextSettings: everything that decides how a text is laid out and drawn, as one record (the UI
// Text component, TextMesh and tests fill one and hand it to TextLayout / TextRenderer2D).
//
// Units: "units" are text pixels at scale 1 (the UI's reference pixels, or TextMesh font pixels);
// TextLayout multiplies every size here by the pixel scale it is given.
#include <memory>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/text/font.hpp"
#include "engine/render/text/text_anchor.hpp"

namespace engine {

struct TextSettings {
    std::shared_ptr<Font> font;  // null: DejaVu Sans
    int fontSize = 14;           // units per em; ignored while bestFit is on
    bool bold = false;           // the whole text; <b> makes parts bold
    bool italic = false;
    Color color = Color::white();  // where no <color> tag says otherwise
    bool richText = true;          // read <b>, <i>, <color> tags
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;  // multiple of the font's line height
    Vector2 boxSize;          // units; 0 on an axis: as wide / tall as the text
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;                 // largest size in minSize..maxSize that fits the box
    int minSize = 10;                     // units
    int maxSize = 40;                     // units
    Color outlineColor = Color::clear();  // drawn when its alpha and the distance are not 0
    Vector2 outlineDistance;              // units, copies offset by (+-x, +-y) behind the text
};

// Exact comparison (colours and sizes bit for bit), for caches.
bool SameTextSettings(const TextSettings& a, const TextSettings& b);

}  // namespace engine
