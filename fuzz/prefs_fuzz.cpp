// The preferences file as the game finds it on disk: whatever it holds, loading must not crash,
// a file that is not one JSON object is moved aside as damaged and the game starts with defaults,
// and every int, float and string it holds reads back unchanged, also after a save and a reload.
#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/folders.hpp"
#include "engine/storage/prefs.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using engine::Prefs;
using Json = nlohmann::json;

constexpr const char* kSavedKey = "\x7f" "fuzz-saved";

// Checks that every value of `document` that Prefs can hold is held, with its value.
void RequireValues(const Json& document, std::string_view except = {}) {
    for (const auto& [key, item] : document.items()) {
        if (key == except) continue;
        if (item.is_number_integer()) {
            bool fits = item.is_number_unsigned()
                            ? item.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : item.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  item.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits) {
                FUZZ_REQUIRE(Prefs::GetInt(key, 7) == static_cast<int>(item.get<std::int64_t>()),
                             "an int reads back unchanged");
                continue;
            }
        } else if (item.is_number_float()) {
            double value = item.get<double>();
            if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) {
                FUZZ_REQUIRE(Prefs::GetFloat(key, 7.f) == static_cast<float>(value), "a float reads back unchanged");
                continue;
            }
        } else if (item.is_string()) {
            FUZZ_REQUIRE(Prefs::GetString(key, "\x01") == item.get<std::string>(), "a string reads back unchanged");
            continue;
        }
        FUZZ_REQUIRE(!Prefs::HasKey(key), "a value of another kind is not held");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const fuzz::ScratchFolder folder("prefs");
    engine::Folders::SetPersistentDataPath(folder.path());
    const std::string_view text = fuzz::Bytes(data, size);
    folder.Reset(Prefs::kFileName, text);
    Prefs::ResetForTests();

    const Json document = Json::parse(text, nullptr, false);
    const bool readable = !document.is_discarded() && document.is_object();
    (void)Prefs::HasKey("");  // loads
    FUZZ_REQUIRE(folder.Has(Prefs::kFileName) == readable, "a damaged file is moved aside, a good one stays");
    FUZZ_REQUIRE(folder.Has(std::string(Prefs::kFileName) + ".bad") == !readable, "a damaged file is kept as .bad");
    if (!readable) {
        FUZZ_REQUIRE(!Prefs::HasKey("") && Prefs::GetInt("a", 7) == 7, "a damaged file leaves the defaults");
        Prefs::ResetForTests();
        return 0;
    }
    RequireValues(document);

    // What was read is written back and read again the same.
    Prefs::SetInt(kSavedKey, 1);
    FUZZ_REQUIRE(Prefs::Save(), "the values save");
    Prefs::ResetForTests();
    RequireValues(document, kSavedKey);
    FUZZ_REQUIRE(Prefs::GetInt(kSavedKey) == 1, "the added value survives the reload");
    FUZZ_REQUIRE(!folder.Has(std::string(Prefs::kFileName) + ".bad"), "a saved file reads as good");
    Prefs::ResetForTests();
    return 0;
}
