#pragma once
// Font: a typeface the text module draws with, found by the name a scene gives it.
//
//   std::shared_ptr<engine::Font> font = engine::Font::Load("Arial");   // DejaVu Sans
//   engine::Font::Load("DejaVuSans-Bold");
//   engine::Font::Load("/path/to/Custom.ttf");
//
// Names: "Arial", "Arial.ttf", "LegacyRuntime.ttf", "LiberationSans", "DejaVuSans" (and the empty
// name) are DejaVu Sans; their "-Bold" / " Bold" forms are DejaVu Sans Bold. Other names are looked
// for as resources under "Fonts/" (.ttf, .otf, .ttc); a name with a '/' is a file path or a
// resource path ("Fonts/Title"). An unknown name logs an error once and uses DejaVu Sans. A font
// whose file is missing or unreadable logs an error once and draws every character as a
// placeholder box (layout still works: sizes come from the requested pixel size).
//
// Fallback: a character the font lacks is drawn from the first fallback font that has it (DejaVu
// Sans, then CJK fonts: WenQuanYi Zen Hei, Noto Sans CJK, then
// Lohit Devanagari), else as a placeholder box.
// Bold uses the family's bold file where there is one (DejaVu), else synthetic bold.
//
// Sizes are pixels per em at the drawn scale. Fonts are shared and live for the process; each
// (file, size, style) is opened once and keeps its glyphs (state in font.cpp and font_face.cpp,
// main thread only).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    // Same name, same object; never null.
    static std::shared_ptr<Font> Load(std::string_view name);
    // DejaVu Sans.
    static std::shared_ptr<Font> Default();

    // The name it was loaded by.
    const std::string& name() const { return name_; }
    // The file it draws with; empty when missing.
    const std::string& path() const { return path_; }
    // The bold companion file, or the same file when the family has none (synthetic bold then).
    const std::string& boldPath() const { return boldPath_; }
    bool isMissing() const { return path_.empty(); }
    // True when this font's own file has the character (not counting fallbacks).
    bool HasGlyph(char32_t codepoint) const;

    // The fallback files tried in order for missing characters (existing files only).
    static const std::vector<std::string>& FallbackPaths();
    // Replaces the fallback list (tests); files that do not exist are dropped.
    static void SetFallbackPaths(std::vector<std::string> paths);

    // The file a well-known name maps to, without loading; empty for names it does not know.
    static std::string MappedFile(std::string_view name);

private:
    Font(std::string name, std::string path, std::string boldPath);
    std::string name_;
    std::string path_;
    std::string boldPath_;
};

}  // namespace engine
