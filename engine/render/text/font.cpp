/*
 * Resolves font names to files and keeps one shared Font per requested name. Load tries the cache,
 * then a path if the name has a slash, then the table of well-known names, then the font
 * resources, and finally settles for the default font. A file that cannot be found or opened
 * leaves the Font with an empty path, which is what marks it as missing. The fallback list is
 * separate state, filtered to existing files whenever it is built or replaced.
 */
#include "engine/render/text/font.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/core/log.hpp"
#include "engine/render/text/font_face.hpp"
#include "engine/storage/resources.hpp"

namespace engine {
namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDejaVuSans = "DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "DejaVuSans-Bold.ttf";

bool IsFile(const std::string& path) {
    // The error_code overload reports failure as false, where the plain one could throw on an
    // unreadable path.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "Arial.ttf" -> "arial", "Arial Bold" -> "arial-bold".
std::string NormalizedName(std::string_view name) {
    std::string lowered = Lower(name);
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        const std::string_view ext(extension);
        // The name must be longer than the extension. Otherwise ".ttf" alone would shrink to the
        // empty name, which maps to DejaVu Sans.
        if (lowered.size() > ext.size() &&
            lowered.compare(lowered.size() - ext.size(), ext.size(), ext) == 0) {
            lowered.resize(lowered.size() - ext.size());
            break;
        }
    }
    std::replace(lowered.begin(), lowered.end(), ' ', '-');
    std::replace(lowered.begin(), lowered.end(), '_', '-');
    return lowered;
}

std::vector<std::string> DefaultFallbacks() {
    std::vector<std::string> found;
    for (const char* path : {
             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
             "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
             "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
             "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
             // Devanagari (the Hindi language name on the settings screen).
             "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",
         }) {
        // The order of the list is the order of preference, so files that are absent are skipped
        // without moving the rest.
        if (IsFile(path)) found.emplace_back(path);
    }
    return found;
}

std::vector<std::string>& Fallbacks() {
    static std::vector<std::string> fallbacks = DefaultFallbacks();
    return fallbacks;
}

std::map<std::string, std::shared_ptr<Font>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    return fonts;
}

// The bold file of a family we ship names for; the same file otherwise.
std::string BoldCompanion(const std::string& path) {
    const std::filesystem::path file(path);
    // The bold file is looked for beside the regular one, so a copy of DejaVuSans.ttf in another
    // folder finds its own companion there.
    if (file.filename() == kDejaVuSans) {
        const std::string bold = (file.parent_path() / kDejaVuSansBold).string();
        if (IsFile(bold)) return bold;
    }
    return path;
}

}  // namespace

Font::Font(std::string name, std::string path, std::string boldPath)
    : name_(std::move(name)), path_(std::move(path)), boldPath_(std::move(boldPath)) {}

std::string Font::MappedFile(std::string_view name) {
    // Keys have to be in the form NormalizedName produces, lower case with hyphens, or they can
    // never match: "LiberationSans_Bold.ttf" arrives as "liberationsans-bold". Whether the file
    // exists is left to the caller.
    static const std::map<std::string, const char*> kNames = {
        {"", kDejaVuSans},
        {"arial", kDejaVuSans},
        {"legacyruntime", kDejaVuSans},
        {"liberationsans", kDejaVuSans},
        {"liberationsans-regular", kDejaVuSans},
        {"dejavusans", kDejaVuSans},
        {"dejavu-sans", kDejaVuSans},
        {"arial-bold", kDejaVuSansBold},
        {"arialbd", kDejaVuSansBold},
        {"liberationsans-bold", kDejaVuSansBold},
        {"dejavusans-bold", kDejaVuSansBold},
        {"dejavu-sans-bold", kDejaVuSansBold},
    };
    auto it = kNames.find(NormalizedName(name));
    if (it == kNames.end()) return {};
    return std::string(kDejaVuFolder) + it->second;
}

std::shared_ptr<Font> Font::Default() {
    return Load("DejaVuSans");
}

std::shared_ptr<Font> Font::Load(std::string_view name) {
    auto& loaded = Loaded();
    // The lookup uses the name exactly as given, so "Arial" and "arial" become two Font objects
    // over the same file.
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;

    std::string path;
    if (name.find('/') != std::string_view::npos) {
        path = std::string(name);
        // A file that exists at the given path wins over a resource of that name, and an absolute
        // path is not looked up as a resource.
        if (!IsFile(path) && std::filesystem::path(path).is_relative()) {
            // A resource path such as "Fonts/Title".
            if (auto found = Resources::FindFile(name, {".ttf", ".otf", ".ttc"})) path = found->string();
        }
        if (!IsFile(path)) {
            Log::Error("Font: file " + path + " not found; its text draws as placeholder boxes");
            path.clear();
        }
    } else if (std::string mapped = MappedFile(name); !mapped.empty()) {
        path = mapped;
        if (!IsFile(path)) {
            Log::Error("Font: file " + path + " for \"" + std::string(name) +
                       "\" not found (install fonts-dejavu-core); its text draws as placeholder boxes");
            path.clear();
        }
    } else if (auto found = Resources::FindFile("Fonts/" + std::string(name), {".ttf", ".otf", ".ttc"})) {
        path = found->string();
    } else {
        Log::Error("Font: unknown font \"" + std::string(name) + "\"; using DejaVu Sans");
        // This recursion ends after one step because "DejaVuSans" is in the name table. Storing
        // the result under the unknown name as well keeps the error from repeating, though the
        // Font still reports "DejaVuSans" as its name.
        std::shared_ptr<Font> fallback = Default();
        loaded.emplace(std::string(name), fallback);
        return fallback;
    }
    // A damaged file is as good as a missing one (FontFace has said why).
    if (!path.empty() && FontFace::Get(path, 16, FontFace::kRegular)->isMissing()) path.clear();
    std::shared_ptr<Font> font(
        new Font(std::string(name), path, path.empty() ? std::string() : BoldCompanion(path)));
    loaded.emplace(std::string(name), font);
    return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
    if (isMissing()) return false;
    return FontFace::Get(path_, 32, FontFace::kRegular)->Provides(codepoint);
}

const std::vector<std::string>& Font::FallbackPaths() {
    return Fallbacks();
}

void Font::SetFallbackPaths(std::vector<std::string> paths) {
    // Filtering comes before the assignment and keeps the remaining paths in their given order.
    std::erase_if(paths, [](const std::string& path) { return !IsFile(path); });
    Fallbacks() = std::move(paths);
}

}  // namespace engine
