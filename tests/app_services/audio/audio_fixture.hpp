#pragma once
// Shared set-up of the audio tests: a harness started in "Home" (with "Next" in the build), a
// resources root of its own whose clips have exact lengths, and every audio static reset before
// and after, so the tests also pass one after another in a single process.
//
// Clips (language-independent, 8000 Hz): "a" 0.5 s, "b" 0.25 s, "long" 2 s, "Button - Click"
// 0.1 s, "tune" 1 s. A frame is 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/vibration.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/storage/resources.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/analytics/analytics_manager.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/localization/localization_resources.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "tests/engine/audio/sound_files.hpp"

namespace audio_test {

inline constexpr int kRate = 8000;

inline void ResetAudioStatics() {
    Zorv::Audio::AudioControllerBase::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
    Zorv::ZorvSettings::ResetForTests();
    Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
    Zorv::ADS::Core::AdsInterop::ResetForTests();
    Zorv::Vibration::ResetForTests();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("starport-audio-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        PutClip("a", 0.5f);
        PutClip("b", 0.25f);
        PutClip("long", 2.f);
        PutClip("Button - Click", 0.1f);
        PutClip("tune", 1.f);
        engine::Resources::SetRoot(root_);
        engine::AudioClips::Clear();
        ResetAudioStatics();
        engine::SceneManager::RegisterScene("Home", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("Next", [this](engine::Scene) {
            if (onNextScene) onNextScene();
        });
        h.Start("Home");
        Zorv::LocalizationManager::Initialize(std::make_unique<Zorv::Localization::LocalizationResources>(),
                                              Languages::Language::None);
        engine::GameObject::Create("Main Camera").AddComponent<engine::AudioListener>();
    }

    void TearDown() override {
        ResetAudioStatics();
        engine::Resources::SetRoot({});
        engine::AudioClips::Clear();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void PutClip(const std::string& name, float seconds) {
        WriteFile(root_ / "Sounds" / "NonLanguage" / std::filesystem::u8path(name + ".wav"),
                  WavBytes(static_cast<std::uint32_t>(seconds * kRate), 1, kRate));
    }

    // Frames until the condition holds; -1 when it does not within `limit` frames.
    int FramesUntil(const std::function<bool()>& condition, int limit = 600) {
        for (int n = 0; n <= limit; ++n) {
            if (condition()) return n;
            h.Step();
        }
        return -1;
    }

    static Zorv::Audio::AudioStreamContainer& Group(Zorv::StreamGroup group) {
        return *Zorv::AudioController::GetGroup(group);
    }

    std::filesystem::path root_;
    engine::testing::Harness h;
    std::function<void()> onNextScene;
};

}  // namespace audio_test
