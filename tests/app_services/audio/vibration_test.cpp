// The vibration switch and pulses: stored state across a restart, the platform rule, and a plugin
// that fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app_services/audio/vibration.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/java_bridge.hpp"
#include "engine/platform/services/logging_vibrator.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/services/next_frame_call.hpp"

namespace {

using Zorv::Vibration;

// The plugin is replaced by a recorder, so a test can read which pulses arrived and for how long.
// Vibration and the bridge keep static state, so both are reset before and after each test.
class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vibration::ResetForTests();
        engine::JavaBridge::ResetForTests();
        h.Start();
        // Registration has to follow the bridge reset, which would remove it. The callback holds a
        // pointer to this fixture, so TearDown resets the bridge again before the fixture is
        // destroyed.
        engine::JavaBridge::Register(engine::JavaBridge::kVibrationClass, "Vibrate", [this](const engine::JavaArgs& args) {
            if (failing) throw std::runtime_error("motor gone");
            pulses.push_back(std::get<std::int64_t>(args.at(0)));
            return engine::JavaValue{};
        });
    }
    void TearDown() override {
        Vibration::ResetForTests();
        engine::JavaBridge::ResetForTests();
    }
    // Imitates a new run: values held in memory are dropped and must be read from storage again.
    // The frame comes first, so that work put off to the next frame is done before the reset. The
    // recorder stays registered.
    void Restart() {
        h.Step();
        engine::Prefs::ResetForTests();
        Vibration::ResetForTests();
    }

    engine::testing::Harness h;
    std::vector<std::int64_t> pulses;
    // Read at every call, so a test can break the plugin and mend it again in the middle of a run.
    bool failing = false;
};

TEST_F(VibrationTest, EnabledByDefaultAndStoredAcrossARestart) {
    // The stored switch is not read until it is first needed; here the first pulse does that.
    EXPECT_EQ(Vibration::valid_state, Vibration::kNotRead);
    Vibration::Vibrate(20);
    EXPECT_EQ(pulses, (std::vector<std::int64_t>{20}));
    EXPECT_TRUE(Vibration::IsEnabled());

    std::vector<bool> told;
    Vibration::OnVibroEnabled += engine::Delegate<void(bool)>::Lambda([&](bool on) { told.push_back(on); });
    // The second argument says whether the choice is stored. With true it outlives the restart
    // below.
    Vibration::SetEnabled(false, true);
    EXPECT_EQ(told, (std::vector<bool>{false}));
    Restart();
    EXPECT_FALSE(Vibration::IsEnabled());
    Vibration::Vibrate(40);
    EXPECT_EQ(pulses.size(), 1u);

    Vibration::SetEnabled(true, false);  // this run only
    Vibration::Vibrate(40);
    EXPECT_EQ(pulses.size(), 2u);
    Restart();
    // The unsaved "on" is gone, and the stored "off" from before counts again.
    EXPECT_FALSE(Vibration::IsEnabled());
}

// On the other platforms a pulse is dropped without an error, so four calls leave a single record.
TEST_F(VibrationTest, OnlyAndroidVibrates) {
    for (auto platform : {engine::RuntimePlatform::IPhonePlayer, engine::RuntimePlatform::LinuxPlayer,
                          engine::RuntimePlatform::Editor, engine::RuntimePlatform::Android}) {
        ASSERT_TRUE(engine::Application::SetPlatform(platform));
        EXPECT_EQ(Vibration::IsAllowPlatform(), platform == engine::RuntimePlatform::Android);
        Vibration::Vibrate(30);
    }
    EXPECT_EQ(pulses, (std::vector<std::int64_t>{30}));
    // The pulse reaches the logging vibrator through the built-in plugin stand-in.
    engine::JavaBridge::ResetForTests();
    // The loop ended on Android, and this pulse relies on that. Changing the order of the
    // platforms would silence it.
    Vibration::Vibrate(25);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Vibrate 25 ms"));
}

// A failing plugin turns vibration off for the rest of the run (one log line); the switch can still
// be stored, and the next run tries again.
TEST_F(VibrationTest, FailingPluginTurnsVibrationOffForTheRun) {
    failing = true;
    Vibration::Vibrate(20);
    EXPECT_EQ(Vibration::valid_state, Vibration::kFailed);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception,
                         "Vibration: com.vidirarurav.nativevibration.Vibration class not found!\n"));
    EXPECT_FALSE(Vibration::IsEnabled());
    // The plugin works again, but the failed state is kept and no new attempt is made, so the next
    // pulse does not reach the recorder.
    failing = false;
    h.ClearLogs();
    Vibration::Vibrate(20);
    EXPECT_TRUE(pulses.empty());

    Vibration::SetEnabled(true, true);
    EXPECT_FALSE(Vibration::IsEnabled());
    // The choice is written even though it has no effect in this run. After the restart the stored
    // 1 is read and pulses arrive again.
    EXPECT_EQ(engine::Prefs::GetInt(Vibration::vibro_pref), 1);
    Restart();
    EXPECT_TRUE(Vibration::IsEnabled());
    Vibration::Vibrate(20);
    EXPECT_EQ(pulses, (std::vector<std::int64_t>{20}));
}

// The listener's exception must not leave SetEnabled, and the switch keeps its new value.
TEST_F(VibrationTest, FailingSwitchListenerIsLogged) {
    Vibration::OnVibroEnabled += engine::Delegate<void(bool)>::Lambda([](bool) { throw std::runtime_error("broke"); });
    Vibration::SetEnabled(false, false);
    EXPECT_FALSE(Vibration::IsEnabled());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Vibration"));
}

}  // namespace
