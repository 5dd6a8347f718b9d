#pragma once
// Zorv::Vibration: the player's vibration switch (stored under "vibroEnabled", 1 on by default) and
// the short haptic pulses of buttons and games, sent to the phone's vibration plugin class
// com.vidirarurav.nativevibration.Vibration ("Vibrate", one 64-bit count of milliseconds) through
// the runtime's Java bridge. Only Android vibrates. When the plugin class is missing or a call on it
// fails, vibration stays off for the rest of the run (one log line for a failed call).
//
//   Zorv::Vibration::Vibrate(20);                    // a 20 ms pulse, when the switch is on
//   Zorv::Vibration::SetEnabled(false, true);        // stored, saved with the next frame
//
// valid_state: -1 not read yet, 0 disabled, 1 enabled, -5 the plugin failed. Main thread only.
// State: the statics below, until ResetForTests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/platform/platform.hpp"

namespace Zorv {

class Vibration {
public:
    static constexpr const char* vibro_pref = "vibroEnabled";
    static constexpr const char* native_class_name = "com.vidirarurav.nativevibration.Vibration";
    static constexpr int kNotRead = -1;
    static constexpr int kDisabled = 0;
    static constexpr int kEnabled = 1;
    static constexpr int kFailed = -5;

    static void SetEnabled(bool enabled, bool save_settings);
    static bool IsEnabled();
    static void Vibrate(std::int64_t milliseconds);
    static bool IsAllowPlatform(engine::RuntimePlatform platform) { return platform == engine::RuntimePlatform::Android; }
    static bool IsAllowPlatform() { return IsAllowPlatform(engine::Application::platform()); }

    static void ResetForTests();

    // The plugin class, once a vibrate request found it.
    static inline std::optional<std::string> native_android_class;
    static inline int valid_state = kNotRead;
    // Told the switch value on every change; a failing listener is logged ("Vibration").
    static inline engine::Event<bool> OnVibroEnabled;

private:
    static void ReadState();
    static void CallNative(const char* method, std::int64_t argument);
};

}  // namespace Zorv
