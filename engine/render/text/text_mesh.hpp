#pragma once
// TextMesh: text drawn in the world at its object's transform, sorted like every renderer.
//
//   auto& label = go.AddComponent<engine::TextMesh>();
//   label.text = "Gate <color=yellow>B</color>";
//   label.fontSize = 40;
//   label.characterSize = 0.1f;
//   label.anchor = engine::TextAnchor::MiddleCenter;
//
// Units: a font pixel is characterSize / 10 world units, so fontSize 40 at characterSize 0.1 gives
// lines 0.4 units per em; fontSize 0 means 13. `anchor` says which point of the text block sits at
// the object's position; `alignment` lines up the lines inside the block. The text is rasterized at
// the size the camera shows it (rounded to quarter steps of a doubling, so a slow zoom does not draw
// again every frame) and drawn as one textured quad that takes the full transform.
#include <memory>
#include <string>

#include "engine/math/color.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text/font.hpp"
#include "engine/render/text/text_anchor.hpp"
#include "engine/render/text/text_renderer_2d.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    static constexpr int kDefaultFontSize = 13;

    std::string text;
    int fontSize = 0;
    float characterSize = 1.f;
    float lineSpacing = 1.f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();
    bool richText = true;
    bool bold = false;
    bool italic = false;

    // Null draws with DejaVu Sans.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    void SetFont(std::string_view name) { font_ = Font::Load(name); }

    // The settings the text is laid out with (units are font pixels).
    TextSettings settings() const;
    // World units per font pixel.
    float unitsPerPixel() const { return characterSize / 10.f; }

    Bounds bounds() const override;
    void Render(const RenderContext& context) override;

    // The cached drawing (tests and tools read the image and how often it was drawn).
    const TextRenderer2D& cache() const { return cache_; }

private:
    // The block's lower-left corner and size in local units, from a layout at scale 1.
    void LocalBlock(const TextLayout& layout, Vector2& lowerLeft, Vector2& size) const;

    std::shared_ptr<Font> font_;
    TextRenderer2D cache_;
    mutable TextRenderer2D measure_;
};

}  // namespace engine
