/*
 * Compares two pixel arrays and separates differences next to a contrast edge, which are tolerated
 * up to a share, from those in flat areas, which are not. ComparePictures applies the per-pixel
 * thresholds while it counts. Matches then needs only the share limit, so passing it other
 * per-pixel thresholds changes nothing.
 */
#include "engine/testing/picture_compare.hpp"

#include <algorithm>
#include <cstdlib>

namespace engine::testing {
namespace {

int ChannelDifference(Color32 p, Color32 q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

// The widest channel span among the eight neighbours of (x, y) (the pixel itself left out, so a
// lone changed pixel does not make an edge of its own).
int Span(const std::vector<Color32>& pixels, int width, int height, int x, int y) {
    // The bounds start inverted, so the first neighbour sets both.
    int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            // Clamping keeps the reads inside the picture along its borders.
            const int px = std::clamp(x + dx, 0, width - 1), py = std::clamp(y + dy, 0, height - 1);
            const Color32 c = pixels[static_cast<std::size_t>(py) * width + px];
            const int v[4] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i) {
                lo[i] = std::min(lo[i], v[i]);
                hi[i] = std::max(hi[i], v[i]);
            }
        }
    int span = 0;
    // The channels are not summed: red running from 10 to 200 gives 190 even when the others are
    // flat.
    for (int i = 0; i < 4; ++i) span = std::max(span, hi[i] - lo[i]);
    return span;
}

}  // namespace

bool PictureDifference::Matches(const PictureTolerance& tolerance) const {
    // With the default share, 1000 pixels may include 20 changed ones, provided all lie on edges;
    // a single one off an edge fails.
    return sameSize && offEdge == 0 && changedShare <= tolerance.maxChangedShare;
}

std::string PictureDifference::Describe() const {
    if (!sameSize) return "the pictures differ in size";
    std::string text = std::to_string(changed) + " pixels differ (" + std::to_string(changedShare * 100.0) +
                       " %), " + std::to_string(offEdge) + " away from edges, largest channel difference " +
                       std::to_string(largest);
    if (firstX >= 0) text += "; first away from an edge at (" + std::to_string(firstX) + ", " + std::to_string(firstY) + ")";
    return text;
}

PictureDifference ComparePictures(const std::vector<Color32>& a, const std::vector<Color32>& b, int width, int height,
                                  const PictureTolerance& tolerance) {
    PictureDifference d;
    const std::size_t count = static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height));
    // An empty picture counts as a size mismatch, which also keeps `count` above zero for the
    // division at the end.
    if (width <= 0 || height <= 0 || a.size() != count || b.size() != count) {
        d.sameSize = false;
        return d;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const int diff = ChannelDifference(a[i], b[i]);
            // Recorded before the threshold test, so Describe also reports differences too small
            // to count.
            d.largest = std::max(d.largest, diff);
            if (diff <= tolerance.changed) continue;
            ++d.changed;
            // An edge in either picture is enough to excuse the pixel, because a shifted outline
            // may show contrast here in only one of them.
            if (Span(a, width, height, x, y) > tolerance.edge || Span(b, width, height, x, y) > tolerance.edge) continue;
            if (d.offEdge++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    d.changedShare = static_cast<double>(d.changed) / static_cast<double>(count);
    return d;
}

}  // namespace engine::testing
