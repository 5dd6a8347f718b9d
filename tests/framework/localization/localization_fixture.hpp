#pragma once
// Shared set-up of the localization tests: a harness over a resources folder of its own (clips
// written as small silent WAV files, text tables as given), project settings set in code, and
// everything process-wide put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/net/scripted_web.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/resources.hpp"
#include "engine/testing/harness.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "tests/engine/audio/sound_files.hpp"

namespace localization_test {

using Lang = Languages::Language;

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zorv::LocalizationManager::ResetForTests();
        Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
        root = h.dataDir() / "res";
        std::filesystem::create_directories(root);
        engine::Resources::SetRoot(root);
        engine::AudioClips::Clear();
        engine::Application::SetSystemLocaleForTests("en_US.UTF-8");
        settings.available_languages = {10, 30};
        Zorv::ZorvSettings::SetForTests(settings);
    }
    void TearDown() override {
        Zorv::LocalizationManager::OnLanguageLoaded = {};
        Zorv::LocalizationManager::OnLanguageTextLoaded = {};
        Zorv::LocalizationManager::ResetForTests();
        Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
        Zorv::ZorvSettings::ResetForTests();
        engine::ScriptedWeb::Reset();
        engine::Resources::SetRoot({});
        engine::AudioClips::Clear();
    }
    // A silent clip of `samples` samples at 1000 Hz, so tests can tell clips of one name apart.
    void PutClip(const std::string& path, std::uint32_t samples) {
        audio_test::WriteFile(root / "Sounds" / (path + ".wav"), audio_test::WavBytes(samples, 1, 1000));
    }
    void PutFile(const std::string& path, const std::string& content) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << content;
    }
    void UseSettings() { Zorv::ZorvSettings::SetForTests(settings); }
    // Starts the frame loop outside the zero scene, so queued texts load at once.
    void StartInMenu() {
        engine::SceneManager::RegisterScene("Menu", [](engine::Scene) {});
        h.Start("Menu");
    }

    engine::testing::Harness h;
    std::filesystem::path root;
    Zorv::ZorvSettingsData settings;
};

inline std::string JsonTable(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = "{\"data\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ",";
        out += "{\"key\": \"" + entries[i].first + "\", \"text\": \"" + entries[i].second + "\"}";
    }
    return out + "]}";
}

}  // namespace localization_test
