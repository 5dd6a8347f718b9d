#pragma once
// Zorv::ConstSettings: fixed facts about the app build. GetVersionNumber turns a version text into
// one number by joining its decimal digits ("1.2.3" -> 123); it is 1 for an empty text, a text
// without digits, or digits that overflow an unsigned 32-bit number.
#include <cstdint>
#include <string_view>

namespace Zorv {

class ConstSettings {
public:
    // The number of the app's own version (engine::Application::version()).
    static std::uint32_t GetVersionNumber();
    static std::uint32_t GetVersionNumber(std::string_view versionText);
};

}  // namespace Zorv
