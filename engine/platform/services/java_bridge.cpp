/*
 * Answers static Java calls by name from a two-level table, class and then method, filled with the
 * built-in handlers on first use. Those handlers check their arguments before passing the work to
 * the current NotificationService or Vibrator. CallStaticOrThrow does the lookup and turns
 * argument errors into JavaExceptions; CallStatic wraps it and turns standard exceptions into a
 * log entry and an empty value.
 */
#include "engine/platform/services/java_bridge.hpp"

#include <exception>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/services/notification_service.hpp"
#include "engine/platform/services/vibrator.hpp"
#include "engine/storage/json_numbers.hpp"

namespace engine {
namespace {

using MethodTable = std::map<std::string, JavaStaticMethod, std::less<>>;
using ClassTable = std::map<std::string, MethodTable, std::less<>>;

// Raised by the built-in handlers for arguments of the wrong kind; CallStatic logs it.
struct JavaArgumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The built-in handlers call this first, which keeps their later args[0] and args[1] in range.
void ExpectCount(const JavaArgs& args, std::size_t count) {
    if (args.size() != count)
        throw JavaArgumentError("expected " + std::to_string(count) + " arguments, got " + std::to_string(args.size()));
}

// Checks only that the first value holds a JavaObject; its name is not compared, so another object
// passes as well.
void ExpectActivity(const JavaArgs& args) {
    if (args.empty() || !std::holds_alternative<JavaObject>(args[0]))
        throw JavaArgumentError("the first argument must be the activity");
}

// Nothing is converted: a double 5.0 or a bool is refused. The second parameter names the argument
// in the error text.
std::int64_t AsLong(const JavaValue& value, const char* what) {
    if (const auto* v = std::get_if<std::int64_t>(&value)) return *v;
    throw JavaArgumentError(std::string(what) + " must be a 64-bit integer");
}

// The result refers into the caller's argument list and is valid only as long as that list.
const std::string& AsString(const JavaValue& value, const char* what) {
    if (const auto* v = std::get_if<std::string>(&value)) return *v;
    throw JavaArgumentError(std::string(what) + " must be a string");
}

JavaValue InitNotification(const JavaArgs& args) {
    ExpectCount(args, 2);
    ExpectActivity(args);
    const std::string& text = AsString(args[1], "the notification");
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // either. The one check below therefore catches both broken JSON and valid JSON of another
    // shape, such as [1].
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) throw JavaArgumentError("the notification is not a JSON object: " + text);
    ScheduledNotification n;
    try {
        n.id = JsonWholeNumber<int>(doc, "id");
        // The empty default applies only when the member is absent; a title of another type, such
        // as 5, throws and lands in the catch below. Schedule runs after all members are read, so
        // a bad one schedules nothing.
        n.title = doc.value("title", "");
        n.text = doc.value("message", "");
        n.fireTimeUtcMs = JsonWholeNumber<std::int64_t>(doc, "targetTime");
        n.repeatMs = JsonWholeNumber<std::int64_t>(doc, "repeatRate", 0);
    } catch (const std::exception& e) {  // nlohmann's type errors and the whole-number checks
        // Rethrown as an argument error so that CallStaticOrThrow puts the class and method in
        // front of it.
        throw JavaArgumentError(std::string("the notification JSON is incomplete: ") + e.what());
    }
    NotificationService::Current().Schedule(n);
    return {};
}

JavaValue AllNotificationsText(const JavaArgs& args) {
    ExpectCount(args, 1);
    ExpectActivity(args);
    std::string text;
    for (const ScheduledNotification& n : NotificationService::Current().All()) {
        // A delivered notification with id 7 that repeats each minute reads as 7, its time, "UTC
        // every 60000 ms shown:", then title and text parted by a bar. One with repeatMs 0 leaves
        // out the "every" part.
        text += std::to_string(n.id) + " " + Clock::ToUtc(n.fireTimeUtcMs).ToString() + " UTC" +
                (n.repeatMs > 0 ? " every " + std::to_string(n.repeatMs) + " ms" : "") +
                (n.delivered ? " shown" : "") + ": " + n.title + " | " + n.text + "\n";
    }
    return text;
}

// Builds a new table on each call, so a reset does not depend on what was registered before. The
// handlers ask for the current service when they run, not here, so a service exchanged later is
// the one they use.
ClassTable BuiltInTable() {
    ClassTable table;
    MethodTable& notification = table[std::string(JavaBridge::kNotificationClass)];
    notification["initNotification"] = InitNotification;
    notification["cancelObsoleteNotifications"] = [](const JavaArgs& args) -> JavaValue {
        ExpectCount(args, 1);
        ExpectActivity(args);
        NotificationService::Current().CancelDelivered();
        return {};
    };
    notification["getAllSavedNotificationsString"] = AllNotificationsText;
    notification["cancelNotification"] = [](const JavaArgs& args) -> JavaValue {
        ExpectCount(args, 2);
        ExpectActivity(args);
        return NotificationService::Current().Cancel(static_cast<int>(AsLong(args[1], "the id")));
    };
    notification["cancelAllNotifications"] = [](const JavaArgs& args) -> JavaValue {
        ExpectCount(args, 1);
        ExpectActivity(args);
        NotificationService::Current().CancelAll();
        return {};
    };

    MethodTable& vibration = table[std::string(JavaBridge::kVibrationClass)];
    vibration["Vibrate"] = [](const JavaArgs& args) -> JavaValue {
        ExpectCount(args, 1);
        Vibrator::Current().Vibrate(AsLong(args[0], "the length"));
        return {};
    };
    vibration["Cancel"] = [](const JavaArgs& args) -> JavaValue {
        ExpectCount(args, 0);
        Vibrator::Current().Cancel();
        return {};
    };
    return table;
}

ClassTable& Table() {
    static ClassTable table = BuiltInTable();
    return table;
}

}  // namespace

JavaValue JavaBridge::CallStaticOrThrow(std::string_view className, std::string_view method, const JavaArgs& args) {
    const std::string where = std::string(className) + "." + std::string(method);
    ClassTable& table = Table();
    // Uses find and not operator[], which would add an empty entry for an unknown class. The
    // std::less<> comparator lets it search by string_view without building a string.
    const auto cls = table.find(className);
    if (cls == table.end()) {
        throw JavaException("class " + std::string(className) + " not found (calling " + std::string(method) + ")");
    }
    const auto entry = cls->second.find(method);
    if (entry == cls->second.end()) {
        throw JavaException("no static method " + where + " with " + std::to_string(args.size()) + " args");
    }
    // A copy, so a handler that re-registers its own entry does not destroy itself mid-call.
    const JavaStaticMethod handler = entry->second;
    try {
        return handler(args);
    } catch (const JavaArgumentError& e) {
        // Calling Vibrate without arguments, for example, ends in the full class name, then
        // ".Vibrate: expected 1 arguments, got 0". Other exceptions from the handler are not
        // caught here and pass through unchanged.
        throw JavaException(where + ": " + e.what());
    }
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
    try {
        return CallStaticOrThrow(className, method, args);
    } catch (const JavaException& e) {
        // This catch must stay ahead of the std::exception one, which would also match. The
        // message already names the class and method, so no prefix with them is needed, unlike
        // below.
        Log::Error(std::string("JavaBridge: ") + e.what());
    } catch (const std::exception& e) {
        Log::Exception(e, "JavaBridge: " + std::string(className) + "." + std::string(method) + ": ");
    }
    return {};
}

bool JavaBridge::HasClass(std::string_view className) {
    const auto cls = Table().find(className);
    return cls != Table().end() && !cls->second.empty();
}

void JavaBridge::Register(std::string_view className, std::string_view method, JavaStaticMethod handler) {
    // Checked before the table is touched, because operator[] below creates missing entries. An
    // empty function stored there would be found by the lookup and throw std::bad_function_call
    // when called.
    if (className.empty() || method.empty() || !handler) {
        Log::Error("JavaBridge: a handler needs a class, a method name and a function");
        return;
    }
    Table()[std::string(className)][std::string(method)] = std::move(handler);
}

JavaObject JavaBridge::CurrentActivity() { return {"currentActivity"}; }

// Replaces the whole table, dropping added handlers and restoring replaced built-in ones. A
// handler may call this while it runs, since CallStaticOrThrow works on its own copy.
void JavaBridge::ResetForTests() { Table() = BuiltInTable(); }

}  // namespace engine
