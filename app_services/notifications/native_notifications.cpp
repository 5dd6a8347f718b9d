/*
 * Turns a filled-in Builder into JSON text and passes it to the Android plugin through the Java
 * bridge. Build prepares the data, and every plugin call then goes through Call, which checks the
 * platform and the shared valid_class flag and turns exceptions into an empty result. Callers
 * therefore see failure as false or an empty value, not as an exception from the plugin.
 */
#include "app_services/notifications/native_notifications.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv {

namespace {

// Returns the text quoted and escaped, ready to be placed in the object. The replace handler swaps
// invalid UTF-8 for the replacement character; the default handler would throw.
std::string JsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// The upper bound of Range is exclusive, hence the + 1 that keeps 1499 reachable. Draws are
// independent, so two builders can get the same id.
NativeNotifications::Builder::Builder(std::string title, std::string message)
    : id(engine::Random::Range(kRandomIdMin, kRandomIdMax + 1)), title(std::move(title)), message(std::move(message)) {}

// Counts from this call, not from Build. The delay and TargetTime setters write the same field, so
// the last one called wins.
NativeNotifications::Builder& NativeNotifications::Builder::DelayMillis(std::int64_t delay) {
    targetTime = engine::Clock::NowUtcMs() + delay;
    return *this;
}

NativeNotifications::Builder& NativeNotifications::Builder::DelaySeconds(std::int64_t delay) {
    return DelayMillis(delay * 1000);
}

NativeNotifications::Builder& NativeNotifications::Builder::TargetTime(const engine::DateTime& time) {
    targetTime = engine::Clock::FromLocal(time);
    return *this;
}

// Joined by hand because a default nlohmann object would sort its members by name and lose the
// fixed order.
std::string NativeNotifications::Builder::ToJson() const {
    return "{\"id\":" + std::to_string(id) + ",\"title\":" + JsonText(title) + ",\"message\":" + JsonText(message) +
           ",\"targetTime\":" + std::to_string(targetTime) + ",\"repeatRate\":" + std::to_string(repeatRate) +
           ",\"intentInfo\":" + JsonText(intentInfo) + ",\"sound\":" + std::to_string(sound) +
           ",\"visibleIcon\":" + std::to_string(visibleIcon) + ",\"url\":" + JsonText(url) +
           ",\"backgroundName\":" + JsonText(backgroundName) + ",\"smallIconName\":" + JsonText(smallIconName) +
           ",\"styleName\":" + JsonText(styleName) + "}";
}

bool NativeNotifications::Builder::Build() {
    // Runs before the new notification is handed over, and even when the check below refuses it.
    // Off Android the call yields false, so the preference stays unset.
    if (engine::Prefs::GetInt(kObsoletePref, 0) != 1 && CancelObsoleteNotifications()) {
        engine::Prefs::SetInt(kObsoletePref, 1);
        NextFrameCall::SavePrefs();
    }
    if (targetTime == 0) {
        engine::Log::Error("NativeNotifications: Unable to build a notification without target time.");
        return false;
    }
    // The drawn id stays in the builder, so building it again reuses the same id.
    if (id == -1) id = engine::Random::Range(kRandomIdMin, kRandomIdMax + 1);
    // True means that the call returned; the plugin's own return value is not examined.
    // GetActivity is evaluated before Call checks the platform.
    const bool built = CallNative("initNotification", {GetActivity(), ToJson()});
    if (engine::Application::isDebugBuild()) {
        engine::Log::Info("Build NativeNotification Id: " + std::to_string(id) + "\nMsg: " + title + " | " + message +
                          "\nTime: " + std::to_string(targetTime) + " Repeat: " + std::to_string(repeatRate) +
                          "\nStyle: " + styleName + "\nBackground: " + backgroundName + "\nSmall Icon: " +
                          smallIconName + "\nIcon: " + std::to_string(visibleIcon) + "\nTarget URL: " + url);
    }
    return built;
}

engine::JavaObject NativeNotifications::GetActivity() { return engine::JavaBridge::CurrentActivity(); }

std::optional<engine::JavaValue> NativeNotifications::Call(std::string_view nameMethod, const engine::JavaArgs& args) {
    if (!valid_class || engine::Application::platform() != engine::RuntimePlatform::Android) return std::nullopt;
    try {
        return engine::JavaBridge::CallStaticOrThrow(engine::JavaBridge::kNotificationClass, nameMethod, args);
    } catch (const std::exception& e) {
        engine::Log::Error("NativeNotifications: Exeption in method " + std::string(nameMethod) + " with " +
                           std::to_string(args.size()) + " args\n");
        Utils::LogException(e, "NativeNotifications:");
        // One exception disables the plugin for the rest of the run, so a failed cancel above also
        // makes the following initNotification return false.
        valid_class = false;
        return std::nullopt;
    }
}

bool NativeNotifications::CallNative(std::string_view nameMethod, const engine::JavaArgs& args) {
    return Call(nameMethod, args).has_value();
}

bool NativeNotifications::CancelObsoleteNotifications() {
    return CallNative("cancelObsoleteNotifications", {GetActivity()});
}

// An answer of another type than string also ends up as the empty string.
std::string NativeNotifications::GetAllNotifications() {
    return CallNative<std::string>("getAllSavedNotificationsString", {GetActivity()}).value_or(std::string());
}

}  // namespace Zorv
