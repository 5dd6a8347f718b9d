#pragma once
// The runtime's log: info, warning and error lines, an exception form (type name, message, optional
// trace), and a message event that overlays and tests subscribe to. Lines go to stderr; colour tags
// such as <color=red>..</color> are stripped there unless KeepColorTags(true) was asked for.
// Listeners get the text as logged, tags included.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;           // the message; for exceptions "Type: message"
    std::string exceptionType;  // exceptions only
    std::string trace;          // exceptions only, may be empty
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view typeName, std::string_view message, std::string_view trace = {});
    // Logs a caught failure with its dynamic type name.
    static void Exception(const std::exception& e, std::string_view prefix = {});

    // Returns a key for RemoveListener. Listeners run on the logging thread, in subscription order.
    static int AddListener(Listener listener);
    static void RemoveListener(int key);

    static void KeepColorTags(bool keep);
    // Silences stderr (listeners still run); tests use it to keep their output readable.
    static void SetEcho(bool echo);
    static std::string StripColorTags(std::string_view text);
};

// Readable qualified name of a type, for logs ("Zorv::ServiceFade").
std::string Demangle(const char* mangled);
template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}
std::string TypeNameOf(const std::exception& e);

}  // namespace engine
