// Application events, watched keys, orientation and the game pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/app_events/application_event_agent.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/orientation_monitor.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using engine::KeyCode;
using Zorv::PauseManager;

// Each test starts in the "Home" scene with the framework's static state cleared, and every value
// raised by PauseManager::OnPause lands in pauses. Tests send app messages or input through the
// harness, step it, and compare the static state with what was recorded. That state outlives a
// single test, so it is cleared at both ends.
class AppEvents : public ::testing::Test {
public:
    void SetUp() override {
        Reset();
        for (const char* scene : {"Home", "Other"}) engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        // The scenes are registered before this call, as "Home" has to be known when the harness
        // starts in it.
        h.Start("Home");
        // The handler captures this, so it must not stay registered once the fixture is gone.
        PauseManager::OnPause += Handler("record", [this](bool p) { pauses.push_back(p); });
    }
    void TearDown() override {
        Reset();
        // Sound pause, time scale and screen belong to the engine and are not touched by Reset, so
        // a test that ends paused or rotated would pass them on to the next one.
        engine::AudioListener::SetPause(false);
        engine::Time::SetTimeScale(1.f);
        engine::Screen::ResetForTests();
    }
    static void Reset() {
        PauseManager::ResetForTests();
        Zorv::KeyListener::ResetForTests();
        Zorv::OrientationMonitor::changed = {};
        Zorv::ApplicationEventAgent::applicationPause = {};
        Zorv::ApplicationEventAgent::applicationFocus = {};
        Zorv::ApplicationEventAgent::applicationQuit = {};
        Zorv::ADS::Core::AdsInterop::ResetForTests();
        Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
    }
    using Handler = Zorv::SafeEvent<void(bool)>::Handler;
    void Background(bool away) {
        h.world().SendAppPause(away);
        h.Step();
    }
    engine::testing::Harness h;
    std::vector<bool> pauses;
};

TEST_F(AppEvents, PauseTable) {
    // This connects PauseManager to the app's pause message; without it the background rows would
    // change nothing.
    PauseManager::StaticAwake();
    // One row of a continuing story: state carries over from row to row, so reordering or removing
    // one changes what the later ones must expect. An empty events list means that the step must
    // raise nothing.
    struct Step {
        const char* what;
        std::function<void(AppEvents&)> act;
        bool paused;
        bool gamePaused;
        std::vector<bool> events;  // raised by this step
    };
    // Each factory captures its flag by value, so the returned action stays valid after the
    // factory call ends.
    auto user = [](bool p) { return [p](AppEvents&) { PauseManager::SetPause(p); }; };
    auto away = [](bool p) { return [p](AppEvents& t) { t.Background(p); }; };
    auto ad = [](bool v) { return [v](AppEvents&) { Zorv::ADS::Core::AdsInterop::SetFullscreenAdVisible(v); }; };
    // Two sources feed one pause. Going to the background alone gives paused true and game_paused
    // false, with one event. A user pause on top sets game_paused but raises nothing, as the game
    // is already paused; the return therefore leaves it paused, until the toggle raises false.
    // While an ad is visible, the background does not pause at all.
    const Step steps[] = {
        {"user pause", user(true), true, true, {true}},
        {"user pause again", user(true), true, true, {}},
        {"to the background while user-paused", away(true), true, true, {}},
        {"back while user-paused", away(false), true, true, {}},
        {"user resume", user(false), false, false, {false}},
        {"to the background", away(true), true, false, {true}},
        {"back", away(false), false, false, {false}},
        {"to the background again", away(true), true, false, {true}},
        // The player pauses while the system pause holds: recorded, so the return keeps it paused.
        {"user pause while background-paused", user(true), true, true, {}},
        {"back after the user's pause", away(false), true, true, {}},
        {"toggle", [](AppEvents&) { PauseManager::TogglePause(); }, false, false, {false}},
        {"an ad on screen", ad(true), false, false, {}},
        {"to the background under the ad", away(true), false, false, {}},
        {"back under the ad", away(false), false, false, {}},
        {"the ad closes", ad(false), false, false, {}},
    };
    for (const Step& s : steps) {
        // Emptied before the action, so that the comparison sees this row's events and none from
        // earlier rows.
        pauses.clear();
        s.act(*this);
        EXPECT_EQ(PauseManager::IsPaused(), s.paused) << s.what;
        EXPECT_EQ(PauseManager::game_paused, s.gamePaused) << s.what;
        EXPECT_EQ(pauses, s.events) << s.what;
        // Time and sound follow the combined state, not game_paused: in the row "to the
        // background" game_paused is false and the time scale is still 0.
        EXPECT_EQ(engine::Time::timeScale(), s.paused ? 0.f : 1.f) << s.what;
        EXPECT_EQ(engine::AudioListener::pause(), s.paused) << s.what;
    }
}

TEST_F(AppEvents, ThePausedTimeScaleIsPutBackAtEachFixedStep) {
    PauseManager::SetPause(true);
    engine::Time::SetTimeScale(0.5f);  // something else changes it meanwhile
    // The steps give the holding routine time to overwrite 0.5 with 0; without it a paused game
    // would run on at half speed.
    h.Step(3);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    PauseManager::SetPause(false);
    // Stepping again after the resume would expose a routine still writing 0 over the restored 1.
    h.Step(3);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the holding routine ended with the pause";
}

TEST_F(AppEvents, SwitchedOffStartUpLeavesTheAppPauseUnheard) {
    Zorv::AwakeStatic::enabled = false;
    // The exception leaves StaticAwake before it has connected to the app pause.
    EXPECT_THROW(PauseManager::StaticAwake(), Zorv::AwakeStatic::SkipAwakeStatic);
    // Switched on again before the message is sent, so it is the missing connection, not the
    // switch, that keeps the pause unheard.
    Zorv::AwakeStatic::enabled = true;
    Background(true);
    EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(AppEvents, QuitSavesThePreferencesEvenWithoutListeners) {
    Zorv::ApplicationEventAgent::CheckAgent();
    engine::Prefs::SetInt("Stars", 3);
    h.world().SendAppQuit();
    // Drops the values held in memory, so the 3 read next has to come from what the quit saved.
    engine::Prefs::ResetForTests();
    EXPECT_EQ(engine::Prefs::GetInt("Stars"), 3);

    // Counting starts after the first quit, so the expected 1 belongs to the second.
    int quits = 0;
    std::vector<bool> focus;
    Zorv::ApplicationEventAgent::OnQuit += Zorv::SafeEvent<void()>::Handler("q", [&] { ++quits; });
    Zorv::ApplicationEventAgent::OnFocus += Handler("f", [&](bool f) { focus.push_back(f); });
    h.world().SendAppFocus(false);
    h.world().SendAppQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(focus, std::vector<bool>{false});
}

class Keys : public AppEvents {
protected:
    using KeyHandler = Zorv::KeyListener::Handler;
    // Handlers are matched by the name "keys", so a second call yields an equal handler and can be
    // used to remove the first.
    KeyHandler Recorder() {
        return KeyHandler("keys", [this](KeyCode k) { pressed.push_back(k); });
    }
    std::vector<KeyCode> pressed;
};

TEST_F(Keys, WatchedKeysRaiseOncePerPressInTheOrderAdded) {
    Zorv::KeyListener::OnKeyPressed += Recorder();
    Zorv::KeyListener::AddKey(KeyCode::F12);
    Zorv::KeyListener::AddKey(KeyCode::F12);
    Zorv::KeyListener::AddKey(KeyCode::Escape);
    // F12 added twice is held once. Escape is watched even without AddKey, as the transition test
    // shows, which is why it stands first.
    EXPECT_EQ(Zorv::KeyListener::keys_to_check, (std::list<KeyCode>{KeyCode::Escape, KeyCode::F12}));
    h.Key(KeyCode::Escape);
    h.Key(KeyCode::A);  // not watched
    h.Key(KeyCode::F12);
    // F12 is fed first, yet Escape is raised first: within one step the order comes from the list,
    // not from the input.
    engine::Input::FeedKey(KeyCode::F12, true);
    engine::Input::FeedKey(KeyCode::Escape, true);
    h.Step();
    engine::Input::FeedKey(KeyCode::F12, false);
    engine::Input::FeedKey(KeyCode::Escape, false);
    h.Step();
    EXPECT_EQ(pressed, (std::vector<KeyCode>{KeyCode::Escape, KeyCode::F12, KeyCode::Escape, KeyCode::F12}));
}

TEST_F(Keys, NothingIsRaisedDuringATransition) {
    Zorv::KeyListener::AddOnKeyPressed(Recorder());
    Zorv::SceneManagement::SceneLoaderBase::SwitchToScene("Other", 0.5f);
    // Without a running transition, the silence checked below would prove nothing.
    ASSERT_TRUE(Zorv::SceneManagement::SceneLoaderBase::IsLoadingLevel());
    h.Key(KeyCode::Escape);
    EXPECT_TRUE(pressed.empty());
    ASSERT_TRUE(h.RunUntil([] { return !Zorv::SceneManagement::SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    // Exactly one entry afterwards means the press made during the transition was dropped, not
    // delivered late.
    h.Key(KeyCode::Escape);
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::Escape});
}

TEST_F(Keys, TheListenerTicksOnlyWhileSomebodyListens) {
    Zorv::KeyListener::AddOnKeyPressed(Recorder());
    ASSERT_TRUE(Zorv::KeyListener::agent);
    EXPECT_TRUE(Zorv::KeyListener::agent->enabled());
    Zorv::KeyListener::OnKeyPressed -= Recorder();
    EXPECT_FALSE(Zorv::KeyListener::agent->enabled());
    h.Key(KeyCode::Escape);
    EXPECT_TRUE(pressed.empty());
    // This form adds the key and the handler together. The agent needs both a handler and a
    // watched key to be enabled.
    Zorv::KeyListener::AddKey(KeyCode::Space, Recorder());
    EXPECT_TRUE(Zorv::KeyListener::agent->enabled());
    Zorv::KeyListener::RemoveKey(KeyCode::Escape);
    Zorv::KeyListener::RemoveKey(KeyCode::Space);
    EXPECT_FALSE(Zorv::KeyListener::agent->enabled()) << "no key left";
    // The handler from the earlier AddKey is still registered, so a key alone is enough to enable
    // the agent.
    Zorv::KeyListener::AddKey(KeyCode::Space);
    EXPECT_TRUE(Zorv::KeyListener::agent->enabled()) << "a key again, and a handler";
    h.Key(KeyCode::Space);
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::Space});
}

TEST_F(AppEvents, OrientationChangesAreRaisedOnlyWhereTheDeviceTurnsBothWays) {
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::Screen::autorotateToPortrait = false;
    engine::Screen::autorotateToPortraitUpsideDown = false;
    int turns = 0;
    auto counter = Zorv::OrientationMonitor::Handler("turns", [&] { ++turns; });
    // With both portrait directions off, the request is turned away: neither the agent nor the
    // handler is kept.
    Zorv::OrientationMonitor::AddOnOrientationChanged(counter);
    EXPECT_FALSE(Zorv::OrientationMonitor::agent) << "locked to landscape: nothing is made";
    EXPECT_FALSE(Zorv::OrientationMonitor::changed);

    engine::Screen::autorotateToPortrait = true;
    Zorv::OrientationMonitor::OnOrientationChanged += counter;
    EXPECT_TRUE(Zorv::OrientationMonitor::IsLandscape());
    struct Turn {
        engine::ScreenOrientation to;
        int turns;
        bool landscape;
    };
    // The turns column is a running total. Only a change between landscape and portrait counts:
    // left to right stays at 0, Portrait makes it 1, upside down and AutoRotation leave both
    // values alone, and LandscapeLeft makes it 2.
    const Turn sequence[] = {{engine::ScreenOrientation::LandscapeRight, 0, true},
                             {engine::ScreenOrientation::Portrait, 1, false},
                             {engine::ScreenOrientation::PortraitUpsideDown, 1, false},
                             {engine::ScreenOrientation::AutoRotation, 1, false},
                             {engine::ScreenOrientation::LandscapeLeft, 2, true}};
    for (const Turn& t : sequence) {
        engine::Screen::SetOrientation(t.to);
        h.Step();
        EXPECT_EQ(turns, t.turns);
        EXPECT_EQ(Zorv::OrientationMonitor::IsLandscape(), t.landscape);
    }
    Zorv::OrientationMonitor::RemoveOnOrientationChanged(counter);
    EXPECT_FALSE(Zorv::OrientationMonitor::agent->enabled());
    // With the agent disabled, IsLandscape keeps its stored answer, while
    // CheckLandscapeOrientation looks at the screen as it is now and sees portrait.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    h.Step();
    EXPECT_TRUE(Zorv::OrientationMonitor::IsLandscape()) << "without listeners the last one seen";
    EXPECT_FALSE(Zorv::OrientationMonitor::CheckLandscapeOrientation());
}

}  // namespace
