/*
 * Folds a version text into one number, digit by digit, skipping every other character.
 */
#include "framework/base/const_settings.hpp"

#include <limits>

#include "engine/platform/platform.hpp"

namespace Zorv {

std::uint32_t ConstSettings::GetVersionNumber() { return GetVersionNumber(engine::Application::version()); }

std::uint32_t ConstSettings::GetVersionNumber(std::string_view versionText) {
    std::uint64_t value = 0;
    bool anyDigit = false;
    for (char c : versionText) {
        if (c < '0' || c > '9') continue;
        anyDigit = true;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value never wraps; "4294967296" is one too large
        // and gives 1.
        if (value > std::numeric_limits<std::uint32_t>::max()) return 1;
    }
    return anyDigit ? static_cast<std::uint32_t>(value) : 1;
}

}  // namespace Zorv
