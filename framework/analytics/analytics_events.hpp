#pragma once
// Zorv::AnalyticsEvents: the event names the framework logs. An event's name is the member's name
// ("LogScreen"); the values are fixed and some numbers (5, 6, 8, 9) are no member.
//
//   Zorv::AnalyticsManager::Log(Zorv::AnalyticsEvents::LevelComplete, "Minigame14");
#include <string>

namespace Zorv {

enum class AnalyticsEvents : int {
    StartApplication = 0,
    CloseApplication = 1,
    LogScreen = 2,
    Promo = 3,
    VersionApplication = 4,
    Custom = 7,
    LevelComplete = 10,
    DownloadFromServer = 11,
    Notification = 12,
};

// The member's name; a value that is no member reads as its decimal number ("5").
std::string AnalyticsEventName(AnalyticsEvents event);

}  // namespace Zorv
