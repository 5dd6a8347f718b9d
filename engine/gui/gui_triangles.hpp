#pragma once
// GuiTriangles: an indexed triangle list with one texture, per-vertex colours and a clip rectangle,
// as Dear ImGui produces them, and the drawing of such a list through a RenderDevice.
//
// The render device only takes quads, so DrawGuiTriangles sends axis-aligned rectangles (glyphs,
// frames, fills) as upright quads and every other triangle as a quad with its last two corners
// equal, clipping on the CPU. A device that grows a native triangle call can take the list as it is.
//
// Units: output pixels from the lower-left corner; texture coordinates 0..1 from the lower-left.
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class RenderDevice;
class Texture2D;

struct GuiVertex {
    Vector2 position;  // output pixels
    Vector2 uv;
    Color color = Color::white();
};

struct GuiTriangles {
    const Texture2D* texture = nullptr;
    std::vector<GuiVertex> vertices;
    std::vector<int> indices;  // three per triangle
    Rect clip;                 // output pixels; nothing outside it is drawn
};

void DrawGuiTriangles(RenderDevice& device, const GuiTriangles& triangles);

}  // namespace engine
