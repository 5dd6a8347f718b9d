#pragma once
// Zorv::NativeNotifications: local notifications through the phone's notification plugin (the Java
// class com.vidirarurav.notification.Notification; on the desktop engine::JavaBridge answers for it
// with the notification scheduler stand-in). Only Android schedules anything.
//
//   Zorv::NativeNotifications::Builder("Rocket", "Come back!").DelaySeconds(10).Build();
//   std::string saved = Zorv::NativeNotifications::GetAllNotifications();   // the plugin's own text
//
// The plugin receives one compact JSON object with exactly twelve members, in this order: id,
// title, message, targetTime, repeatRate, intentInfo, sound, visibleIcon, url, backgroundName,
// smallIconName, styleName (times in UTC milliseconds since 1970; strings made valid UTF-8).
// Before the first notification of an installation the plugin is asked once to cancel obsolete
// ones; "ObsoleteNotifications" is stored as 1 only once that call went through, so a failed call
// is tried again. A failing plugin call logs its method and the failure and turns every later call
// of the run off (valid_class).
// State: valid_class (main thread only).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.hpp"
#include "engine/platform/services/java_bridge.hpp"

namespace Zorv {

class NativeNotifications {
public:
    static inline constexpr const char* kObsoletePref = "ObsoleteNotifications";
    static constexpr int kRandomIdMin = 50;   // random ids are drawn from [50, 1499]
    static constexpr int kRandomIdMax = 1499;

    class Builder {
    public:
        int id = -1;  // -1: a random id when built
        std::string title;
        std::string message;
        std::int64_t targetTime = 0;  // UTC ms since 1970; 0: not set
        std::int64_t repeatRate = 0;  // as the plugin reads it (ms); 0: once
        std::string intentInfo;
        int sound = 1;
        int visibleIcon = 1;
        std::string url;
        std::string backgroundName = "zorv_style_1";
        std::string smallIconName = "ic_notify_small_gamepad";
        std::string styleName = "zorv_notification_default";

        Builder() = default;
        // A random id and the two texts.
        Builder(std::string title, std::string message);

        Builder& DelayMillis(std::int64_t delay);
        Builder& DelaySeconds(std::int64_t delay);
        // A local date and time.
        Builder& TargetTime(const engine::DateTime& time);

        // Hands the notification to the plugin; true when the plugin took it.
        bool Build();
        std::string ToJson() const;
    };

    static inline bool valid_class = true;

    static engine::JavaObject GetActivity();
    // True when the method was called and returned without a failure.
    static bool CallNative(std::string_view nameMethod, const engine::JavaArgs& args);
    template <class ReturnType>
    static std::optional<ReturnType> CallNative(std::string_view nameMethod, const engine::JavaArgs& args) {
        std::optional<engine::JavaValue> result = Call(nameMethod, args);
        if (!result) return std::nullopt;
        if (const ReturnType* value = std::get_if<ReturnType>(&*result)) return *value;
        return std::nullopt;
    }
    static bool CancelObsoleteNotifications();
    // Empty when nothing answers (off Android, or after a failure).
    static std::string GetAllNotifications();

    static void ResetForTests() { valid_class = true; }

private:
    static std::optional<engine::JavaValue> Call(std::string_view nameMethod, const engine::JavaArgs& args);
};

}  // namespace Zorv
