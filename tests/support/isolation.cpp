// Linked into every test binary: after each test (its fixture and harness are gone by then) the
// process-wide registries return to their start-up state, so a whole binary run in one process
// behaves as each test run alone. A registry a test forgets to clear cannot leak a scene builder, a
// template, an initialiser or a listener that captured the previous test's locals.
#include <gtest/gtest.h>

#include "engine/audio/audio_clips.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/templates.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_library.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/analytics/analytics_manager.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace {

class ResetProcessState final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::Startup::Clear();
        engine::SceneManager::ResetForTests();
        engine::Templates::Clear();
        engine::AudioClips::Clear();
        engine::SpriteLibrary::ClearCache();
        engine::SortingLayers::ResetForTests();
        Zorv::ZorvSettings::ResetForTests();
        Zorv::AnalyticsManager::ResetForTests();
        Zorv::ADS::Core::AdsInterop::ResetForTests();
        Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
        Zorv::OrderedViewsManager::ResetForTests();
    }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetProcessState);
    return true;
}();

}  // namespace
