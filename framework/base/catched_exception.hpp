#pragma once
// CatchedException: the wrapper with which the framework logs a failure it caught, so every such
// log line reads the same way: "<prefix> <failure type> - <failure message>".
//
//   try { Run(); } catch (const std::exception& e) { Zorv::Utils::LogException(e, "SceneLoader"); }
//
// C++ failures carry no stack trace of their own; a caller that has one (for example a failure
// forwarded from a script layer) passes it, and the wrapper cleans it and appends the "^^^" marker.
#include <exception>
#include <string>
#include <string_view>

namespace Zorv {

class CatchedException : public std::exception {
public:
    CatchedException(std::string_view prefix, const std::exception& e, std::string_view innerTrace = {});

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const { return message_; }
    // The wrapped failure's trace without the empty " (at <0...0>:0)" location stubs, then "\n^^^".
    const std::string& stackTrace() const { return stackTrace_; }
    // The wrapped failure: its readable type name and its message.
    const std::string& innerType() const { return innerType_; }
    const std::string& innerMessage() const { return innerMessage_; }

private:
    std::string message_;
    std::string stackTrace_;
    std::string innerType_;
    std::string innerMessage_;
};

}  // namespace Zorv
