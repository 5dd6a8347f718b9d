#pragma once
// The stage-drop game's voice lists: praise after a good drop (and as the pause before the next
// stage), blame after an early one. The clips themselves belong to the shared phrase sets.
#include <string>
#include <vector>

namespace Minigame6 {

inline const std::vector<std::string>& PraiseList() {
    static const std::vector<std::string> list = {"qx-bm-40", "qx-bm-23", "qx-bm-18", "qx-bm-25", "qx-bm-28"};
    return list;
}

inline const std::vector<std::string>& BlameList() {
    static const std::vector<std::string> list = {"qx-bm-53", "qx-bm-59", "qx-bm-65", "qx-bm-66", "qx-bm-57"};
    return list;
}

// One name drawn uniformly from its list.
std::string RandomPraise();
std::string RandomBlame();

}  // namespace Minigame6
