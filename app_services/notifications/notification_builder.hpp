#pragma once
// Zorv::NotificationBuilder: a scene component that, 3 s of game time after its scene opens (on
// Android), schedules its notification for a fixed local time of the next day, in the device's
// language. Here `info.targetTime` holds minutes after the next local midnight (600: 10:00
// tomorrow, also on a day the clocks change), not a time stamp.
//
//   auto& n = object.AddComponent<Zorv::NotificationBuilder>();
//   n.info.targetTime = 600;
//   n.localizedText = {{10, "StarPort", "Come back tomorrow!"}, {30, "StarPort", "Возвращайся завтра!"}};
//
// Text choice: the entry of the device language, else English (10), else the first entry; none
// logs an error and schedules nothing. A repeating notification (repeatRate != 0) with a fixed id is
// scheduled once per installation: "BuildNotify_" + id is stored once the plugin took it. The
// delayed build holds a copy of the notification and its texts, so it runs after the scene (and
// the component) are gone. A time below 0 or beyond a year of minutes is refused with an error. Languages are the platform's system-language numbers.
#include <optional>
#include <string>
#include <vector>

#include "app_services/notifications/native_notifications.hpp"
#include "engine/core/component.hpp"

namespace Zorv {

class NotificationBuilder : public engine::Component {
public:
    struct LocalizedNotify {
        int lang = 10;  // system-language number; English 10
        std::string title;
        std::string message;
    };

    static inline constexpr const char* kBuiltPrefPrefix = "BuildNotify_";
    static constexpr float kBuildDelaySeconds = 3.f;
    static constexpr std::int64_t kMaxMinutes = 366 * 24 * 60;  // a later time is refused

    bool awakeBuild = true;
    NativeNotifications::Builder info;
    std::vector<LocalizedNotify> localizedText;

    // Schedules now; true when the plugin took the notification.
    bool Build();
    std::optional<LocalizedNotify> SelectText(int systemLanguage) const;

    // The build itself, on copies (what the delayed call runs).
    static bool Build(NativeNotifications::Builder info, const std::vector<LocalizedNotify>& texts);
    static std::optional<LocalizedNotify> SelectText(const std::vector<LocalizedNotify>& texts, int systemLanguage);

protected:
    void OnCreate() override;
};

}  // namespace Zorv
