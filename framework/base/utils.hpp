#pragma once
// Zorv::Utils: small framework-wide helpers. LogException is the one way framework code logs a
// failure it caught: an exception-level log line whose type is Zorv::CatchedException and whose
// text is "<prefix> <failure type> - <failure message>".
//
//   catch (const std::exception& e) { Zorv::Utils::LogException(e, "NextFrameCall"); }
//
// isEditor() is true only when the runtime's platform setting is Editor (never in a release build).
#include <exception>
#include <string_view>

#include "engine/platform/platform.hpp"

namespace Zorv {

class Utils {
public:
    static void LogException(const std::exception& e, std::string_view prefix);
    static bool isEditor();
    static engine::RuntimePlatform GetTargetPlatform();
};

namespace Utility {
// The authoring editor's own preference store does not exist in the app: every read is the default.
class GetEditorPrefs {
public:
    static bool Bool(std::string_view key, bool defValue) {
        (void)key;
        return defValue;
    }
};
}  // namespace Utility

}  // namespace Zorv
