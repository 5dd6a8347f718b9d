#pragma once
// NotificationService: local notifications the phone shows at a set time, even when the game is
// not running. On the desktop the NotificationScheduler stand-in keeps them in a file and logs each
// one when it falls due (notification_scheduler.hpp).
//
//   engine::NotificationService::Current().Schedule({.id = 7, .title = "Rocket", .text = "Come back!",
//       .fireTimeUtcMs = engine::Clock::NowUtcMs() + 24 * 3600 * 1000});
//
// Units: instants in UTC milliseconds since 1970 (engine::Clock), periods in milliseconds.
// State: the current service (notification_scheduler.cpp), main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::int64_t fireTimeUtcMs = 0;  // when it shows
    std::int64_t repeatMs = 0;       // > 0: shows again every period; 0: once
    bool delivered = false;          // a one-off that has been shown (kept until obsolete ones are cancelled)
    bool operator==(const ScheduledNotification&) const = default;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // A notification with the id of a scheduled one replaces it. A fire time of 0 or less is refused
    // with a logged error.
    virtual bool Schedule(const ScheduledNotification& notification) = 0;
    // False when no notification has that id.
    virtual bool Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // Drops one-off notifications that were already shown; returns how many.
    virtual int CancelDelivered() = 0;
    // Every kept notification, in fire-time order.
    virtual std::vector<ScheduledNotification> All() = 0;

    static NotificationService& Current();
    // Null puts a fresh NotificationScheduler back.
    static void SetCurrent(std::unique_ptr<NotificationService> service);
};

}  // namespace engine
