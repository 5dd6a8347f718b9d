#pragma once
// SdlBaselineLoop: the yardstick for the render benchmark. It draws textured squares into an
// offscreen software surface with nothing but plain SDL calls (clear, one copy per sprite), so the
// benchmark can put our frame renderer's cost beside the cost of the bare library. Not for games.
//
// It is meant to be the fastest fair way to draw the same picture: the same texture uploaded the
// same way, alpha blended, each sprite as one copy (a rotated one as one rotated copy, which is how
// a hand-written SDL game would draw it).
// Units: output pixels from the lower-left corner; angles in degrees counter-clockwise.
#include <vector>

#include "engine/math/vector2.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture2D;

class SdlBaselineLoop {
public:
    SdlBaselineLoop(int width, int height, const Texture2D& texture);
    ~SdlBaselineLoop();
    SdlBaselineLoop(const SdlBaselineLoop&) = delete;
    SdlBaselineLoop& operator=(const SdlBaselineLoop&) = delete;

    // One frame: clear, then the texture at each centre, `sizePixels` across, turned by the angle
    // of the same index (no angles, or a shorter list, leaves the rest upright).
    void DrawFrame(const std::vector<Vector2>& centres, float sizePixels, const std::vector<float>& angles = {});

private:
    int height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace engine
