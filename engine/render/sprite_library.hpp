#pragma once
// SpriteLibrary: sprites by name from resources/Sprites/, and the placeholder for missing art.
//
//   std::shared_ptr<engine::Sprite> star = engine::SpriteLibrary::Load("Demo/star");
//
// A name is a path below resources/Sprites/ without extension; ".svg" is tried before ".png". An
// SVG's base pixels are the picture at the file's own width and height (100 pixels per unit, pivot in
// the centre); the renderer rasterizes it again at the drawn size. A missing or damaged file logs one
// error per name and gives the placeholder, a magenta and black checker 1 x 1 world unit across, so
// the gap is plain to see on screen. Loaded sprites are cached for the life of the process.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/sprite.hpp"

namespace engine {

class SpriteLibrary {
public:
    static std::shared_ptr<Sprite> Load(std::string_view name);
    // Loads one file (SVG or PNG by its extension), uncached; the placeholder with an error on failure.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file);
    // Decodes SVG text at its own size; null with an error naming `what` when it is damaged.
    static std::shared_ptr<Sprite> FromSvgText(std::string_view svg, std::string_view what);
    static std::shared_ptr<Sprite> Placeholder();
    static void ClearCache();
};

}  // namespace engine
