#pragma once
// Comparing two renderings of the same picture where only edge anti-aliasing may differ (another
// raster size rounds an outline's pixels differently; a flat area or a shape's place must not
// move). Pictures are Color32 rows of one size, in either row order (both the same).
//
//   PictureDifference d = ComparePictures(fast, reference, width, height);
//   EXPECT_EQ(d.offEdge, 0) << d.Describe();
#include <string>
#include <vector>

#include "engine/math/color32.hpp"

namespace engine::testing {

struct PictureTolerance {
    int changed = 40;  // a pixel differs when a channel moves by more than this
    int edge = 48;     // a pixel lies on an edge when a channel spans more than this among its neighbours
    double maxChangedShare = 0.02;  // at most this share of all pixels may differ, even on edges
};

struct PictureDifference {
    bool sameSize = true;
    long long changed = 0;  // pixels that differ
    long long offEdge = 0;  // of them, those away from every edge of either picture
    int largest = 0;        // largest channel difference
    double changedShare = 0.0;
    // The first pixel away from an edge that differs (x, y), or -1.
    int firstX = -1;
    int firstY = -1;
    // True when the two pictures match within the tolerance.
    bool Matches(const PictureTolerance& tolerance = {}) const;
    std::string Describe() const;
};

PictureDifference ComparePictures(const std::vector<Color32>& a, const std::vector<Color32>& b, int width, int height,
                                  const PictureTolerance& tolerance = {});

}  // namespace engine::testing
