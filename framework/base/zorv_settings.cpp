/*
 * Loads the project settings from JSON once, on first access, and keeps them in a single shared
 * record. settings() calls Init, which has Parse fill a record of defaults field by field through
 * FieldReader, so a bad field costs only its own value and a bad file falls back to the defaults.
 * Init then copies the start-up switch into AwakeStatic, which does not read the settings itself.
 * The test hooks replace or clear the same record, the loaded flag and the switch together.
 */
#include "framework/base/zorv_settings.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/resources.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/const_settings.hpp"

namespace Zorv {
namespace {

using nlohmann::json;

// Reads one field when it is present; a value of the wrong shape is logged and the default stays.
class FieldReader {
public:
    // Keeps a reference and a view, not copies, so the JSON root and the source name must outlive
    // the reader.
    FieldReader(const json& root, std::string_view source) : root_(root), source_(source) {}

    template <class T>
    void Read(const char* key, T& field) {
        auto it = root_.find(key);
        // A missing key and an explicit null mean the same: keep the default, without a log line.
        if (it == root_.end() || it->is_null()) return;
        try {
            // The field is assigned only after the conversion has fully succeeded, so a failure
            // halfway through a list or an object leaves the default whole.
            field = Convert<T>(*it);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string(source_) + ": field '" + key + "' is not valid (" + e.what() +
                               "); the default is used");
        }
    }

private:
    template <class T>
    static T Convert(const json& value) {
        // bool must be tested before the integral branch, because std::is_integral_v is true for
        // bool as well and would accept numbers for it.
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) throw std::invalid_argument("expected true or false");
            return value.get<bool>();
        } else if constexpr (std::is_same_v<T, float>) {
            // Whole numbers pass too, so both 1 and 1.0 are valid for a float field.
            if (!value.is_number()) throw std::invalid_argument("expected a number");
            return value.get<float>();
        } else if constexpr (std::is_integral_v<T>) {
            // Judged by how the number is written: 3 is accepted, 3.0 is refused.
            if (!value.is_number_integer()) throw std::invalid_argument("expected a whole number");
            // The parser stores non-negative whole numbers as unsigned. They are compared as
            // 64-bit unsigned values before narrowing, so 4294967296 for a 32-bit field is refused
            // instead of wrapping to 0.
            if (value.is_number_unsigned()) {
                auto v = value.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    throw std::out_of_range("number out of range");
                return static_cast<T>(v);
            }
            auto v = value.get<std::int64_t>();
            // Negative numbers arrive here: -1 for an unsigned field is below its minimum of 0 and
            // is refused. The upper bound is compared as unsigned only when v > 0, since a
            // negative value cast that way would look huge.
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                throw std::out_of_range("number out of range");
            return static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) throw std::invalid_argument("expected a text");
            return value.get<std::string>();
        } else if constexpr (std::is_same_v<T, SettingsPath>) {
            if (!value.is_object()) throw std::invalid_argument("expected {\"prefix\", \"postfix\"}");
            SettingsPath path;
            // Either part may be left out and then keeps the default of SettingsPath. A part that
            // is present with the wrong type throws and rejects the whole path.
            if (value.contains("prefix")) path.prefix = Convert<std::string>(value.at("prefix"));
            if (value.contains("postfix")) path.postfix = Convert<std::string>(value.at("postfix"));
            return path;
        } else if constexpr (std::is_same_v<T, Audio::AudioGroupSettings>) {
            if (!value.is_object()) throw std::invalid_argument("expected an audio group object");
            Audio::AudioGroupSettings group;
            // Members left out keep the group's own defaults. Unlike at the top level, a null here
            // is not skipped: it fails the type check and rejects the whole field.
            if (value.contains("isMusicLike")) group.isMusicLike = Convert<bool>(value.at("isMusicLike"));
            if (value.contains("isSoloGroup")) group.isSoloGroup = Convert<bool>(value.at("isSoloGroup"));
            if (value.contains("volume_multiplier"))
                group.volume_multiplier = Convert<float>(value.at("volume_multiplier"));
            return group;
        } else {
            // std::vector<E>
            if (!value.is_array()) throw std::invalid_argument("expected a list");
            T out;
            // Each item goes back through Convert, so lists of numbers, texts, paths or groups
            // share these checks. One bad item throws away the entire list, not just that entry.
            for (const json& item : value) out.push_back(Convert<typename T::value_type>(item));
            return out;
        }
    }

    const json& root_;
    std::string_view source_;
};

// A fade longer than this would leave the screen dark for what a player takes for ever.
constexpr float kMaxTransitionDuration = 5.f;  // seconds

// Keeps a duration read from the file in [0, most]; a value outside is logged and clamped (one that
// is not a number at all falls back to the default).
void ClampSeconds(float& value, float fallback, float most, const char* key, std::string_view source) {
    // NaN fails both comparisons, so it goes on to the correction below.
    if (value >= 0.f && value <= most) return;
    // With a maximum of 5, a value of -2 becomes 0 and 12 becomes 5; NaN takes the fallback.
    const float clamped = std::isnan(value) ? fallback : value < 0.f ? 0.f : most;
    engine::Log::Warning(std::string(source) + ": field '" + key + "' is " + std::to_string(value) +
                         " seconds, outside 0 to " + std::to_string(most) + "; " + std::to_string(clamped) +
                         " is used");
    value = clamped;
}

}  // namespace

std::uint32_t ZorvSettingsData::global_assets_version() const {
    // kNoVersionFolder is a marker, not a version: the number reads as 1 while the folder name
    // below is empty.
    if (custom_global_assets_version == kNoVersionFolder) return 1;
    // Zero means follow the app: version "1.2.3" gives 123 and the folder "123", while a custom
    // value of 7 gives 7 whatever the app version is.
    if (custom_global_assets_version == 0) return ConstSettings::GetVersionNumber();
    return custom_global_assets_version;
}

std::string ZorvSettingsData::global_assets_version_folder() const {
    // Tested here again because the number alone cannot tell the marker from a real version 1.
    if (custom_global_assets_version == kNoVersionFolder) return {};
    return std::to_string(global_assets_version());
}

// Works only on its arguments and returns a new record; the shared settings change when the caller
// stores the result.
ZorvSettingsData ZorvSettings::Parse(std::string_view text, std::string_view sourceName) {
    ZorvSettingsData data;
    // With exceptions turned off, broken JSON comes back as a discarded value. The check below
    // also refuses valid JSON whose root is not an object, such as a list.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(std::string(sourceName) + ": not a settings object; the defaults are used");
        return data;
    }
    FieldReader r(root, sourceName);
    r.Read("android_policy_url", data.android_policy_url);
    r.Read("ios_policy_url", data.ios_policy_url);
    r.Read("android_terms_url", data.android_terms_url);
    r.Read("ios_terms_url", data.ios_terms_url);
    r.Read("click_btn_sound", data.click_btn_sound);
    r.Read("audio_controller_debug", data.audio_controller_debug);
    r.Read("audio_standard_lang", data.audio_standard_lang);
    r.Read("audio_groups", data.audio_groups);
    r.Read("scene_loader_debug", data.scene_loader_debug);
    r.Read("transition_duration", data.transition_duration);
    // Must follow the Read above, which has already overwritten the field; the fallback therefore
    // comes from a fresh default record.
    ClampSeconds(data.transition_duration, ZorvSettingsData{}.transition_duration, kMaxTransitionDuration,
                 "transition_duration", sourceName);
    r.Read("first_scene_name", data.first_scene_name);
    r.Read("video_player_scene_name", data.video_player_scene_name);
    r.Read("transition_method", data.transition_method);
    r.Read("available_languages", data.available_languages);
    r.Read("localized_local_storage", data.localized_local_storage);
    r.Read("locale_text_format", data.locale_text_format);
    r.Read("localized_text_path", data.localized_text_path);
    r.Read("asset_bundle_storage_enabled", data.asset_bundle_storage_enabled);
    r.Read("global_bundle_storage_path", data.global_bundle_storage_path);
    r.Read("custom_global_assets_version", data.custom_global_assets_version);
    r.Read("asssetbundle_pathes", data.asssetbundle_pathes);
    r.Read("experimental_logic", data.experimental_logic);
    r.Read("portrait_orientation_only", data.portrait_orientation_only);
    r.Read("static_awake_initialization", data.static_awake_initialization);
    r.Read("resized_capture_hotkey", data.resized_capture_hotkey);
    r.Read("locking_capture_aspects", data.locking_capture_aspects);
    r.Read("encryption_key", data.encryption_key);
    r.Read("android_store_host", data.android_store_host);
    r.Read("ios_store_host", data.ios_store_host);
    r.Read("ios_lookup_host", data.ios_lookup_host);
    r.Read("dynamic_link_prefix", data.dynamic_link_prefix);
    r.Read("dynamic_link_domain", data.dynamic_link_domain);
    r.Read("last_page_developer_name", data.last_page_developer_name);
    r.Read("last_page_slogan", data.last_page_slogan);
    r.Read("last_page_android_developer_url", data.last_page_android_developer_url);
    r.Read("last_page_ios_developer_url", data.last_page_ios_developer_url);
    r.Read("last_page_image_url", data.last_page_image_url);
    r.Read("last_page_icon_url", data.last_page_icon_url);
    r.Read("developer_panel_code", data.developer_panel_code);
    return data;
}

ZorvSettingsData& ZorvSettings::container() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static ZorvSettingsData data;
    return data;
}

void ZorvSettings::Init() {
    if (loaded_) return;
    // Set before loading, so the file is tried once even when it fails, and a settings() call made
    // during the load returns the current record instead of starting over.
    loaded_ = true;
    // LoadJsonText already logs a file that is not valid JSON and reads it as none.
    if (std::optional<std::string> text = engine::Resources::LoadJsonText("ProjectSettings")) {
        container() = Parse(*text, "ProjectSettings.json");
    } else {
        // Warns only when the file is absent, since a file that exists but cannot be read as JSON
        // has been logged already.
        if (!engine::Resources::Exists("ProjectSettings", {".json"})) {
            engine::Log::Warning("ProjectSettings.json not found; the default settings are used");
        }
        container() = ZorvSettingsData{};
    }
    // Runs for loaded and default settings alike; until this line, initialisers see the switch's
    // earlier value.
    AwakeStatic::enabled = container().static_awake_initialization;
}

void ZorvSettings::SetForTests(const ZorvSettingsData& data) {
    // Marks the settings as loaded so that the next settings() call does not replace the test's
    // data with the file.
    loaded_ = true;
    container() = data;
    AwakeStatic::enabled = data.static_awake_initialization;
}

void ZorvSettings::ResetForTests() {
    // The next settings() call reads the file again, which may turn the switch reset below off
    // once more.
    loaded_ = false;
    container() = ZorvSettingsData{};
    isUnlockedProgress = false;
    AwakeStatic::enabled = true;
}

const ZorvSettingsData& ZorvSettings::settings() {
    // Loading happens here, so the first caller pays for reading the file. The reference points at
    // the shared record, and later test hooks change what it shows.
    Init();
    return container();
}

bool ZorvSettings::AllowedAssetBundles() { return settings().asset_bundle_storage_enabled; }

}  // namespace Zorv
