#pragma once
// Zorv::ZorvSettings: loads the project settings once per launch and hands them out.
//
//   const Zorv::ZorvSettingsData& s = Zorv::ZorvSettings::settings();   // first use loads
//   Fade(s.transition_duration);
//
// Loading reads the resource "ProjectSettings" (JSON). A missing resource or field keeps the
// defaults silently; a damaged file, or a field of the wrong type, is logged as an error naming the
// file and key, and the defaults apply. Loading copies static_awake_initialization into
// Zorv::AwakeStatic::enabled. The record is never saved.
// State (main thread only): the loaded record, `isUnlockedProgress` (a developer switch, false at
// every launch).
#include <string_view>

#include "framework/base/zorv_settings_data.hpp"

namespace Zorv {

class ZorvSettings {
public:
    static const ZorvSettingsData& settings();
    // Loads the settings unless they are loaded already.
    static void Init();
    // Resource bundles in use: asset_bundle_storage_enabled (the editor's own switch does not exist
    // outside the authoring tools, so it never vetoes).
    static bool AllowedAssetBundles();
    // Parses a settings text; exposed so the parsing rules can be checked without files.
    static ZorvSettingsData Parse(std::string_view json, std::string_view sourceName);

    static inline bool isUnlockedProgress = false;

    // Tests: use this record as if it had been loaded (the start-up switch follows it), and forget
    // it again so the next access loads the resource.
    static void SetForTests(const ZorvSettingsData& data);
    static void ResetForTests();

private:
    static ZorvSettingsData& container();
    static inline bool loaded_ = false;
};

}  // namespace Zorv
