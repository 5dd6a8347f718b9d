#pragma once
// Shared set-up of the ad tests: a harness started in "Home" with the scenes "Other" and "Third" in
// the build, the phone platform, a fresh test ad network whose kinds load in 0.1 s, the service's
// debug mode on (so the plain log lines can be checked), and every static of the ad code, the
// transition service and the ad state forgotten before and after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/audio/audio_controller_base.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/test_ad_network.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace ads_test {

inline void ResetAdStatics() {
    Zorv::AdsManager::ResetForTests();
    Zorv::Audio::AudioControllerBase::ResetForTests();
    Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
    Zorv::ADS::Core::AdsInterop::ResetForTests();
    Zorv::OrderedViewsManager::ResetForTests();
    engine::AdNetwork::SetCurrent(nullptr);
    engine::Application::ResetForTests();
}

class AdsTest : public ::testing::Test {
public:
    void SetUp() override {
        Fresh();
        for (const char* scene : {"Home", "Other", "Third"}) {
            engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        }
        h.Start(startScene);
    }
    // Forgets every static and starts with a fresh network, within the running harness (for the
    // rows of a table of cases).
    void Fresh() {
        ResetAdStatics();
        engine::Prefs::DeleteAll();
        network = dynamic_cast<engine::TestAdNetwork*>(&engine::AdNetwork::Current());
        ASSERT_NE(network, nullptr);
        network->SetTimings({.loadSeconds = 0.1f, .rewardSeconds = 1.f, .retrySeconds = 30.f});
        engine::AdNetwork::ServiceSettings().debugMode = true;
        calls.clear();
        Subscribe();
    }
    // Subscriptions a fixture makes after each reset.
    virtual void Subscribe() {}
    void TearDown() override { ResetAdStatics(); }

    // Makes the manager now and waits until the full-screen kinds have loaded (and reported it).
    void CreateAndLoad() {
        Zorv::AdsManager::CreateManager();
        ASSERT_NE(Zorv::AdsManager::current(), nullptr);
        ASSERT_TRUE(h.RunUntil([&] { return network->pendingEvents() == 0 && network->IsReady(engine::AdType::Interstitial); },
                               2.f));
    }
    bool RunUntilIdle(float seconds = 5.f) {
        h.Step();
        return h.RunUntil([] { return !Zorv::SceneManagement::SceneLoaderBase::IsLoadingLevel(); }, seconds);
    }
    // A callback that appends `name` to `calls` when it runs.
    Zorv::AdsManager::Callback Record(const std::string& name) {
        return Zorv::AdsManager::Callback::Lambda([this, name] { calls.push_back(name); });
    }

    std::string startScene = "Home";
    engine::testing::Harness h;
    engine::TestAdNetwork* network = nullptr;
    std::vector<std::string> calls;
};

}  // namespace ads_test
