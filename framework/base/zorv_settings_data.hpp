#pragma once
// Zorv::ZorvSettingsData: the project settings record, every field with its default in one place.
// The record is read from the packaged resource "ProjectSettings" (resources/ProjectSettings.json,
// one JSON object whose keys are the field names below) by Zorv::ZorvSettings; a missing file or
// field keeps the default here. Times are seconds.
//
// Enumerations owned by later framework modules are kept here as their numeric values, the way
// the settings file stores them: languages as the platform's system-language numbers (English 10,
// Russian 30), the transition method (Tween 1), the text format (none 0).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/audio_group_settings.hpp"

namespace Zorv {

// Where a family of resources lives: prefix and postfix around the language folder.
struct SettingsPath {
    std::string prefix;
    std::string postfix;
};

struct ZorvSettingsData {
    static constexpr std::uint32_t kNoVersionFolder = 0xFFFFFFFFu;

    std::string android_policy_url = "https://starport-kids.example/android/privacy";
    std::string ios_policy_url = "https://starport-kids.example/ios/privacy";
    std::string android_terms_url = "https://starport-kids.example/android/terms";
    std::string ios_terms_url = "https://starport-kids.example/ios/terms";
    std::string click_btn_sound = "Button - Click";  // clip name
    bool audio_controller_debug = false;
    std::int32_t audio_standard_lang = 30;  // Russian; not read at run time
    std::vector<Audio::AudioGroupSettings> audio_groups = {
        {false, false, 0.8f},  // FX
        {false, false, 1.0f},  // VOICE
        {true, true, 0.3f},    // MUSIC
    };
    bool scene_loader_debug = false;
    float transition_duration = 0.5f;  // seconds of a default fade
    std::string first_scene_name = "MainMenu";
    std::string video_player_scene_name = "VideoPlayer";  // not read at run time
    std::int32_t transition_method = 1;                   // Tween; obsolete
    std::vector<std::int32_t> available_languages = {10, 30};  // English, Russian
    std::vector<std::int32_t> localized_local_storage;         // languages packaged locally
    std::uint8_t locale_text_format = 0;                       // none
    SettingsPath localized_text_path = {"LanguageText/Text", ""};
    bool asset_bundle_storage_enabled = false;
    std::string global_bundle_storage_path;
    std::uint32_t custom_global_assets_version = kNoVersionFolder;
    std::vector<SettingsPath> asssetbundle_pathes;  // obsolete; not read
    bool experimental_logic = false;                // not read at run time
    bool portrait_orientation_only = false;         // not read at run time
    bool static_awake_initialization = true;        // the start-up switch
    std::string resized_capture_hotkey = "F12";     // key name of the capture tool
    bool locking_capture_aspects = false;
    // Key of the text cipher (32 ASCII characters): obfuscation only, nothing stored relies on it.
    // Never logged.
    std::string encryption_key = "Qm7#vTz!2LkR9pWx&4Nd@8sHc$1FyBe^";
    // The code that opens the hidden developer panel (four digits, compared as text). Never logged
    // or shown.
    std::string developer_panel_code = "4729";

    // --- store pages and the cross-promotion page (host names without a scheme) ---
    std::string android_store_host = "play.google.com";   // app and developer pages
    std::string ios_store_host = "apps.apple.com";         // app and developer pages
    std::string ios_lookup_host = "itunes.apple.com";      // the record lookup service
    // Dynamic links: https://<prefix><domain>/ for the app's own links, and
    // https://<prefix><store id><domain>/ for the cross-promotion of another app.
    std::string dynamic_link_prefix = "starport";
    std::string dynamic_link_domain = ".links.starport-kids.example";
    // The cross-promotion page shown until (or unless) a store lookup replaces it; https only.
    std::string last_page_developer_name = "StarPort Kids";
    std::string last_page_slogan = "Fly, build and explore: games for curious children";
    std::string last_page_android_developer_url = "https://play.google.com/store/apps/dev?id=5700000000000000000";
    std::string last_page_ios_developer_url = "https://apps.apple.com/us/developer/id1500000000";
    std::string last_page_image_url = "https://starport-kids.example/promo/banner.png";
    std::string last_page_icon_url = "https://starport-kids.example/promo/icon.png";

    // 1 when no version folder is set, the app's version number for 0, else the custom value.
    std::uint32_t global_assets_version() const;
    // Empty when no version folder is set, else global_assets_version() in decimal.
    std::string global_assets_version_folder() const;
};

}  // namespace Zorv
