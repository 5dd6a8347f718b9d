// ProjectSettings.json as a build may ship it: any text parses without a crash; a text that is not
// one JSON object is reported as an error and gives the defaults; a field of the right type is read
// as written, and a field of the wrong type is reported and keeps its default.
#include <nlohmann/json.hpp>

#include "framework/base/zorv_settings.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using Json = nlohmann::json;

int errors = 0;

// The field as the record should hold it after parsing: the written text, or the default when the
// field is missing or holds something else.
std::string ExpectedText(const Json& root, const char* key, const std::string& fallback) {
    auto it = root.find(key);
    return it != root.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool ExpectedFlag(const Json& root, const char* key, bool fallback) {
    auto it = root.find(key);
    return it != root.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

bool WrongType(const Json& root, const char* key, bool (Json::*isRight)() const noexcept) {
    auto it = root.find(key);
    return it != root.end() && !it->is_null() && !((*it).*isRight)();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const int listener = engine::Log::AddListener([](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Error) ++errors;
    });
    (void)listener;
    errors = 0;
    const std::string_view text = fuzz::Bytes(data, size);
    const Zorv::ZorvSettingsData parsed = Zorv::ZorvSettings::Parse(text, "ProjectSettings.json");
    const Zorv::ZorvSettingsData defaults;

    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        FUZZ_REQUIRE(errors == 1, "a text that is not a settings object is reported once");
        FUZZ_REQUIRE(parsed.first_scene_name == defaults.first_scene_name &&
                         parsed.transition_duration == defaults.transition_duration &&
                         parsed.available_languages == defaults.available_languages &&
                         parsed.custom_global_assets_version == defaults.custom_global_assets_version,
                     "a text that is not a settings object gives the defaults");
        return 0;
    }
    FUZZ_REQUIRE(parsed.first_scene_name == ExpectedText(root, "first_scene_name", defaults.first_scene_name),
                 "a text field reads as written");
    FUZZ_REQUIRE(parsed.click_btn_sound == ExpectedText(root, "click_btn_sound", defaults.click_btn_sound),
                 "a text field reads as written");
    FUZZ_REQUIRE(parsed.static_awake_initialization ==
                     ExpectedFlag(root, "static_awake_initialization", defaults.static_awake_initialization),
                 "a flag reads as written");
    auto duration = root.find("transition_duration");
    if (duration != root.end() && duration->is_number_integer() && duration->get<std::int64_t>() > -1000000 &&
        duration->get<std::int64_t>() < 1000000) {
        FUZZ_REQUIRE(parsed.transition_duration == static_cast<float>(duration->get<std::int64_t>()),
                     "a whole number of seconds reads as written");
    }
    auto version = root.find("custom_global_assets_version");
    if (version != root.end() && version->is_number()) {
        const bool inRange = version->is_number_unsigned()
                                 ? version->get<std::uint64_t>() <= 0xFFFFFFFFu
                                 : version->is_number_integer() && version->get<std::int64_t>() == 0;  // "-0"
        FUZZ_REQUIRE(parsed.custom_global_assets_version ==
                         (inRange ? version->get<std::uint64_t>() : defaults.custom_global_assets_version),
                     "a version number in range reads as written, one out of range keeps the default");
    }
    if (WrongType(root, "first_scene_name", &Json::is_string) ||
        WrongType(root, "static_awake_initialization", &Json::is_boolean) ||
        WrongType(root, "transition_duration", &Json::is_number)) {
        FUZZ_REQUIRE(errors >= 1, "a field of the wrong type is reported");
    }
    return 0;
}
