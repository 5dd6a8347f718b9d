/*
 * Turns SVG and PNG files into sprites that cover their whole texture, and keeps those loaded by
 * name in a cache. Load finds the file and hands it to LoadFile, which picks a decoder by
 * extension. The decoders return null when they fail, and LoadFile turns that null into the shared
 * placeholder. Load caches either outcome, so a bad name is not searched for again until the cache
 * is cleared.
 */
#include "engine/render/sprite_library.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/render/sdl_pixels.hpp"
#include "engine/storage/resources.hpp"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
    // The transparent comparator lets find() take a string_view without building a string first.
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

std::string Lower(std::string text) {
    // The cast to unsigned char matters for bytes above 127: tolower is undefined for negative
    // values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::shared_ptr<Sprite> WholeTextureSprite(std::shared_ptr<Texture2D> texture, std::string name) {
    texture->name = name;
    Rect whole(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = Sprite::Create(std::move(texture), whole);
    sprite->name = std::move(name);
    return sprite;
}

std::shared_ptr<Sprite> DecodePng(const std::string& bytes, const std::string& what) {
    // The stream reads `bytes` in place without copying, so the string has to outlive the
    // decoding. An empty file gives no stream and ends in the error branch below.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        Log::Error("Sprite " + what + ": damaged PNG (" + IMG_GetError() + "); drawing a placeholder");
        return nullptr;
    }
    auto texture = SurfaceToTexture(surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    return WholeTextureSprite(std::move(texture), what);
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::FromSvgText(std::string_view svg, std::string_view what) {
    // Sized from its header, the picture is rasterized only where it is drawn (or its pixels read).
    int width = 0, height = 0;
    // With a readable size the texture is made from the text alone. Otherwise it is rasterized at
    // once, and the text is attached afterwards as its vector source.
    if (SvgNaturalSize(svg, width, height)) {
        return WholeTextureSprite(Texture2D::FromVector(std::string(svg), width, height), std::string(what));
    }
    auto texture = RasterizeSvgTexture(svg);
    if (!texture) {
        Log::Error("Sprite " + std::string(what) + ": damaged SVG; drawing a placeholder");
        return nullptr;
    }
    texture->SetVectorSource(std::string(svg));
    return WholeTextureSprite(std::move(texture), std::string(what));
}

std::shared_ptr<Sprite> SpriteLibrary::LoadFile(const std::filesystem::path& file) {
    const std::string what = file.stem().string();
    std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("Sprite file " + file.string() + " cannot be read; drawing a placeholder");
        return Placeholder();
    }
    const std::string ext = Lower(file.extension().string());
    std::shared_ptr<Sprite> sprite;
    if (ext == ".svg") {
        sprite = FromSvgText(*bytes, file.string());
    } else if (ext == ".png") {
        sprite = DecodePng(*bytes, file.string());
    } else {
        Log::Error("Sprite file " + file.string() + " is neither SVG nor PNG; drawing a placeholder");
    }
    if (!sprite) return Placeholder();
    // The decoders were given the full path so their errors can name the file; the finished sprite
    // and texture carry only the stem, so "art/rocket.svg" becomes "rocket".
    sprite->name = what;
    sprite->texture()->name = what;
    return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    const std::string path = "Sprites/" + std::string(name);
    if (auto file = Resources::FindFile(path, {".svg", ".png"})) {
        sprite = LoadFile(*file);
    } else {
        Log::Error("Sprite \"" + std::string(name) + "\" is not in resources/Sprites; drawing a placeholder");
        sprite = Placeholder();
    }
    // The placeholder is stored as well, which is what keeps a missing name from logging on every
    // call.
    cache.emplace(std::string(name), sprite);
    return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::Placeholder() {
    static std::shared_ptr<Sprite> placeholder = [] {
        constexpr int kSize = 100;
        constexpr int kCell = 25;
        auto texture = std::make_shared<Texture2D>(kSize, kSize);
        texture->name = "placeholder";
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Cells are 25 pixels wide, four to a side: pixel (30, 10) has cell sum 1 + 0 and
                // is black, (30, 30) has 1 + 1 and is magenta.
                bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
                texture->SetPixel32(x, y, magenta ? Color32(255, 0, 255, 255) : Color32(0, 0, 0, 255));
            }
        }
        // The texture must not be null here: Create would then call Placeholder again while this
        // static is still being initialized.
        auto sprite = Sprite::Create(texture, Rect(0.f, 0.f, kSize, kSize));
        sprite->name = "placeholder";
        sprite->placeholder_ = true;
        return sprite;
    }();
    return placeholder;
}

// Sprites held elsewhere stay alive, but a later Load of the same name makes a new object. The
// placeholder has its own static and is unaffected.
void SpriteLibrary::ClearCache() { Cache().clear(); }

}  // namespace engine
