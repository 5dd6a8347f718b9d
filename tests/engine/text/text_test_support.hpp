#pragma once
// Shared helpers for the text tests: the ink of a drawn text, read back from its texture.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "engine/render/text/text_layout.hpp"

namespace text_test {

// Pixel bounds of everything with alpha, in image pixels (y up), or empty = true.
struct InkBox {
    bool empty = true;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // inclusive
    int count = 0;
};

inline InkBox FindInk(const engine::Texture2D& texture, int alphaAtLeast = 128) {
    InkBox box;
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            if (texture.GetPixel32(x, y).a < alphaAtLeast) continue;
            if (box.empty) {
                box = {false, x, y, x, y, 0};
            } else {
                box.xMin = std::min(box.xMin, x), box.xMax = std::max(box.xMax, x);
                box.yMin = std::min(box.yMin, y), box.yMax = std::max(box.yMax, y);
            }
            ++box.count;
        }
    }
    return box;
}

// The ink of a drawn text in box pixels (y up from the box's lower-left corner).
inline InkBox FindInkInBox(const engine::TextImage& image, int alphaAtLeast = 128) {
    InkBox box = FindInk(*image.texture, alphaAtLeast);
    const int dx = static_cast<int>(image.offset.x);
    const int dy = static_cast<int>(image.offset.y);
    box.xMin += dx, box.xMax += dx, box.yMin += dy, box.yMax += dy;
    return box;
}

inline int LineWidth(std::string_view text, const engine::TextSettings& base) {
    engine::TextSettings settings = base;
    settings.boxSize = {};
    settings.bestFit = false;
    engine::TextLayout layout = engine::TextLayout::Build(text, settings, 1.f);
    return layout.lines().empty() ? 0 : layout.lines().front().width;
}

// The anchor's own name, for test case names and failure messages.
inline const char* AnchorName(engine::TextAnchor anchor) {
    static constexpr const char* kNames[] = {"UpperLeft",   "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                             "MiddleRight", "LowerLeft",    "LowerCenter", "LowerRight"};
    const auto i = static_cast<std::size_t>(anchor);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace text_test
