#pragma once
// JavaBridge: calls on the phone's Java classes, answered on the desktop by a table from
// (class name, static method name) to a handler. The built-in table stands in for the two plugin
// classes the game calls:
//   com.vidirarurav.notification.Notification
//     initNotification(activity, json)          -> NotificationService::Current().Schedule
//     cancelObsoleteNotifications(activity)     -> CancelDelivered
//     getAllSavedNotificationsString(activity)  -> a text, one line per kept notification
//     cancelNotification(activity, id), cancelAllNotifications(activity)
//   com.vidirarurav.nativevibration.Vibration
//     Vibrate(milliseconds as a 64-bit integer) -> Vibrator::Current().Vibrate
//     Cancel()                                  -> Vibrator::Current().Cancel
//
//   engine::JavaBridge::CallStatic(engine::JavaBridge::kVibrationClass, "Vibrate", {std::int64_t{40}});
//
// initNotification reads the plugin's JSON form: id, title, message, targetTime (UTC ms since
// 1970) and repeatRate (ms; 0 once); other members are accepted and ignored.
// An unknown class or method, arguments of the wrong kind, or a handler that throws: a logged error
// and an empty JavaValue, as a failed call on the phone raises in the caller instead of crashing.
// State: the handler table (java_bridge.cpp), main thread only.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A reference to a Java object the game passes back unchanged (the current activity).
struct JavaObject {
    std::string name;
    bool operator==(const JavaObject&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, JavaObject>;
using JavaArgs = std::vector<JavaValue>;
// A failed call on a Java class, as the phone raises it in the caller.
struct JavaException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using JavaStaticMethod = std::function<JavaValue(const JavaArgs& args)>;

class JavaBridge {
public:
    static constexpr std::string_view kNotificationClass = "com.vidirarurav.notification.Notification";
    static constexpr std::string_view kVibrationClass = "com.vidirarurav.nativevibration.Vibration";

    static JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args = {});
    // The same call as the phone's plugin callers see it: a failure is thrown (a JavaException for
    // an unknown class or method or wrong arguments, the handler's own failure as it is) instead of
    // being logged.
    static JavaValue CallStaticOrThrow(std::string_view className, std::string_view method,
                                       const JavaArgs& args = {});
    // True when the class has at least one handler (the phone's "class found").
    static bool HasClass(std::string_view className);
    // Adds or replaces one handler.
    static void Register(std::string_view className, std::string_view method, JavaStaticMethod handler);
    // The activity object the plugin methods take first.
    static JavaObject CurrentActivity();
    // Back to the built-in table only.
    static void ResetForTests();
};

}  // namespace engine
