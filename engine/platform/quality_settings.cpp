/*
 * Holds one process-wide quality level, an index into a fixed list of names, and checks each new
 * index before storing it.
 */
#include "engine/platform/quality_settings.hpp"

#include "engine/core/log.hpp"

namespace engine {
namespace {
const std::vector<std::string> kNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
// Must stay below kNames, whose size it reads when initialized; six names give level 5.
int gLevel = static_cast<int>(kNames.size()) - 1;
}  // namespace

const std::vector<std::string>& QualitySettings::names() { return kNames; }

int QualitySettings::count() { return static_cast<int>(kNames.size()); }

int QualitySettings::GetQualityLevel() { return gLevel; }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    if (index < 0 || index >= count()) {
        Log::Error("QualitySettings: level " + std::to_string(index) + " does not exist");
        return;
    }
    gLevel = index;
}

void QualitySettings::ResetForTests() { gLevel = count() - 1; }

}  // namespace engine
