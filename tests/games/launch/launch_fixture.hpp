#pragma once
// Shared set-up of the rocket launch tests: the game's start-up services (audio groups, the scene
// loader, fades, ads in test mode), the finger template and the scene "Minigame6" started as the
// zero scene at 1280 x 720 with a chosen stored start. Every static it touches is reset before and
// after, so the tests also pass one after another in one process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "app_services/scene_loader/game_fade_screen.hpp"
#include "app_services/scene_loader/game_scene_registration.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "app_services/startup/startup_registration.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/templates.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/messages/message_templates.hpp"
#include "games/building/launch/launch_panel.hpp"
#include "games/building/launch/lounch_button.hpp"
#include "games/building/launch/minigame6_controller.hpp"
#include "games/building/launch/minigame6_save.hpp"
#include "games/building/launch/minigame6_scene.hpp"
#include "games/building/launch/rocket_slider.hpp"
#include "games/building/launch/rocket_stage.hpp"
#include "games/building/launch/space_rocket.hpp"
#include "map/level_progress.hpp"
#include "map/level_progress_panel.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"
#include "toolkit/tutorials/finger_manager.hpp"
#include "toolkit/tutorials/finger_template.hpp"

namespace launch_test {

inline void ResetLaunchStatics() {
    ads_test::ResetAdStatics();
    Zorv::SceneLoader::ResetForTests();
    Zorv::KeyListener::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
    Zorv::PauseManager::ResetForTests();
    FingerManager::ResetForTests();
    LevelProgress::ResetForTests();
    engine::Startup::Clear();
    engine::Templates::Clear();
    engine::Screen::ResetForTests();
    LaunchPanel::ButtonPressed.Clear();
    Minigame6::LounchButton::BadLounch.Clear();
    Minigame6::LounchButton::GoodLounch.Clear();
    Minigame6::LounchButton::FailLounch.Clear();
    Minigame6::RocketStage::OnModuleDropping.Clear();
    Minigame6::Minigame6Controller::StartIntro.Clear();
    Minigame6::Minigame6Controller::StartStageDrop.Clear();
}

inline void RegisterLaunchGame() {
    Zorv::RegisterStartup();
    Zorv::SceneManagement::RegisterSceneStartup();
    Zorv::RegisterGameStartup();
    Zorv::SceneManagement::RegisterAdsStartup();
    Zorv::SceneManagement::RegisterGameSceneOffers();
    Zorv::RegisterFadeTemplates();
    Zorv::SceneManagement::RegisterGameFadeTemplate();
    Zorv::RegisterMessageTemplates();
    Zorv_Tutorials::RegisterFingerTemplate();
    GameMap::RegisterLevelProgressPanel();
    Minigame6::RegisterMinigame6();
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLaunchStatics();
        engine::Screen::SetSize(1280, 720);
        engine::Application::SetSystemLocaleForTests("en_GB");
        engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
        RegisterLaunchGame();
    }
    void TearDown() override { ResetLaunchStatics(); }

    // Starts "Minigame6" as the zero scene with `flag` stored under "Minigame6Save".
    void StartWith(int flag) {
        engine::Prefs::SetInt("Minigame6Save", flag);
        h.Start(Minigame6::kSceneName);
    }

    template <class T>
    static T& Find(const char* path) {
        engine::GameObject* go = engine::testing::Harness::FindByPath(path);
        if (!go) throw std::runtime_error(std::string("no object ") + path);
        T* component = go->GetComponent<T>();
        if (!component) throw std::runtime_error(std::string("no component on ") + path);
        return *component;
    }
    Minigame6::SpaceRocket& Rocket() { return Find<Minigame6::SpaceRocket>("Rocket"); }
    Minigame6::LounchButton& DropButton() { return Find<Minigame6::LounchButton>("Canvas/DropButton"); }
    RocketSlider& Score() { return Find<RocketSlider>("Canvas/ScoreBar"); }
    LaunchPanel& Panel() { return Find<LaunchPanel>("LaunchPanel"); }
    Minigame6::RocketStage& Stage(int id) { return Find<Minigame6::RocketStage>(("Rocket/Stage" + std::to_string(id)).c_str()); }

    // The screen point of a world point.
    static engine::Vector2 Screen(const engine::Vector3& world) {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // The burning stage, or null in a pause between stages.
    Minigame6::RocketStage* Burning() {
        for (int id = 1; id <= 4; ++id)
            if (Stage(id).stagePlaying) return &Stage(id);
        return nullptr;
    }
    // Frames until a stage burns and its bar fills again (the first stage burns after the voice).
    bool WaitForBurningStage(float timeout = 20.f) {
        return h.RunUntil([this] { return Burning() != nullptr && DropButton().amount > 0.f; }, timeout);
    }
    // The stars recorded on the scene's result panel (0 before the end).
    static int RecordedStars() { return LevelProgress::instance ? LevelProgress::instance->starsCount : 0; }
    int LogsWith(std::string_view text) const {
        int n = 0;
        for (const auto& line : h.logs())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    // A press with the bar at `amount`.
    void PressAt(float amount) {
        DropButton().amount = amount;
        DropButton().Click();
    }

    engine::testing::Harness h{engine::testing::HarnessOptions{.echoLogs = std::getenv("LAUNCH_ECHO") != nullptr}};
};

// Counts the raises of one of the game's static events while it lives.
class EventCounter {
public:
    explicit EventCounter(engine::Event<>& event)
        : event_(event), handler_(engine::Delegate<void()>::Lambda([this] { ++count; })) {
        event_ += handler_;
    }
    ~EventCounter() { event_ -= handler_; }
    int count = 0;

private:
    engine::Event<>& event_;
    engine::Delegate<void()> handler_;
};

}  // namespace launch_test
