#pragma once
// GameController: the praise and failure voice lines the mini-games draw from, and the state the
// computer-fault scenes hand to each other (which fault game the intro chose, the stars the fault
// game earned). The statics live for the whole run, across scene loads.
//
//   if (!GameController::IsSuccsesPhrasePlaying())
//       Zorv::AudioController::PlaySound(GameController::GetRandomSuccsesPhrase(), Zorv::StreamGroup::VOICE);
//   GameController::gameType = Enums::Minigame5::systemError;    // the intro's choice
//
// Draws are uniform over the entries, so a line that stands twice ("qx-bm-23") comes twice as often.
// Random numbers come from engine::Random. Main thread only.
#include <string>
#include <vector>

#include "toolkit/enums.hpp"

class GameController {
public:
    static inline std::vector<std::string> successPhrase = {"qx-bm-40", "qx-bm-23", "qx-bm-23",
                                                            "qx-bm-18", "qx-bm-25", "qx-bm-28"};
    static inline std::vector<std::string> failPhrase = {"qx-bm-53", "qx-bm-59", "qx-bm-65", "qx-bm-66", "qx-bm-57"};
    static inline Enums::Minigame5 gameType = Enums::Minigame5::connectionError;
    static inline int starsCountMg5 = 0;

    // An entry drawn uniformly; the empty name (logged) when the list was emptied.
    static std::string GetRandomSuccsesPhrase();
    static std::string GetRandomFailPhrase();
    // Goes through the lines in order, logging each name, and answers true at the first one that a
    // stream of any group plays now; false after the last.
    static bool IsSuccsesPhrasePlaying();
    static bool IsFailsPhrasePlaying();
};
