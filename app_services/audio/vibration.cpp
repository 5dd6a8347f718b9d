/*
 * Gates native pulses behind a switch cached in valid_state, which is filled from the prefs at the
 * first query or pulse. A pulse passes the state and platform checks before it reaches the Java
 * bridge, and a bridge failure moves the state to kFailed.
 */
#include "app_services/audio/vibration.hpp"

#include <exception>

#include "engine/platform/services/java_bridge.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv {

void Vibration::ReadState() {
    // Only a stored 1 enables: a missing key reads as 1, while 0 or 2 gives kDisabled.
    if (valid_state == kNotRead) valid_state = engine::Prefs::GetInt(vibro_pref, 1) == 1 ? kEnabled : kDisabled;
}

void Vibration::SetEnabled(bool enabled, bool save_settings) {
    if (save_settings) {
        engine::Prefs::SetInt(vibro_pref, enabled ? 1 : 0);
        NextFrameCall::SavePrefs();
    }
    // A failed plugin outlasts the player's choice: listeners still hear the new value, but
    // IsEnabled() keeps returning false.
    if (valid_state != kFailed) valid_state = enabled ? kEnabled : kDisabled;
    try {
        OnVibroEnabled.Invoke(enabled);
    } catch (const std::exception& e) {
        Utils::LogException(e, "Vibration");
    }
}

bool Vibration::IsEnabled() {
    ReadState();
    return valid_state == kEnabled;
}

void Vibration::Vibrate(std::int64_t milliseconds) { CallNative("Vibrate", milliseconds); }

void Vibration::CallNative(const char* method, std::int64_t argument) {
    ReadState();
    if (valid_state != kEnabled || !IsAllowPlatform()) return;
    try {
        // The class lookup has to succeed only once; later pulses reuse the stored name.
        if (!native_android_class) {
            if (!engine::JavaBridge::HasClass(native_class_name)) {
                valid_state = kFailed;
                return;
            }
            native_android_class = native_class_name;
        }
        engine::JavaBridge::CallStaticOrThrow(*native_android_class, method, {argument});
    } catch (const std::exception& e) {
        Utils::LogException(e, std::string("Vibration: ") + native_class_name + " class not found!\n");
        valid_state = kFailed;
    }
}

void Vibration::ResetForTests() {
    native_android_class.reset();
    valid_state = kNotRead;
    OnVibroEnabled = {};
}

}  // namespace Zorv
