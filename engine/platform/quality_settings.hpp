#pragma once
// Graphics quality levels, as the phone's settings menu shows them: a fixed list of names and the
// current level (the highest by default). The desktop renderer draws the same at every level; the
// level is kept so menus that offer it behave. Main thread only; ResetForTests restores the default.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int count();
    static int GetQualityLevel();
    // Out of range is refused with a logged error.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void ResetForTests();
};

}  // namespace engine
