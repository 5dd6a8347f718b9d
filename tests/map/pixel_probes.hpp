#pragma once
// Probes of the last rendered frame for the map's picture tests: a pixel counted from the top left
// as in a screenshot, a colour check that names what it saw, and a count of the magenta of the
// missing-sprite placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/color32.hpp"
#include "engine/render/frame_renderer.hpp"

namespace map_test {

inline engine::Color32 Pixel(int x, int yFromTop) {
    std::vector<engine::Color32> pixels;
    int w = 0, hgt = 0;
    EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, w, hgt));
    const auto row = static_cast<std::size_t>(hgt - 1 - yFromTop);  // the frame comes bottom row first
    return pixels[row * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
}

inline ::testing::AssertionResult Near(engine::Color32 a, const char* hex, int tolerance) {
    const engine::Color32 b(engine::Color::FromHex(hex));
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b)
                                         << ") is not near " << hex;
}

inline int MagentaPixels() {
    std::vector<engine::Color32> pixels;
    int w = 0, hgt = 0;
    EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, w, hgt));
    int n = 0;
    for (const engine::Color32& p : pixels) n += (p.r > 230 && p.g < 30 && p.b > 230) ? 1 : 0;
    return n;
}

}  // namespace map_test
