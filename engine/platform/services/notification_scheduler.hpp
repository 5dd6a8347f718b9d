#pragma once
// NotificationScheduler: the notification stand-in. Notifications are kept in
// <persistent folder>/notifications.json (rewritten atomically on every change and read back on
// first use, so they survive restarts like the phone's). Each frame (installed on first use) the due
// ones are "shown": one information line each,
//   Notification 7 shown: Rocket | Come back!
// after which a one-off is marked delivered in the file, so it is logged once even across runs, and
// a repeating one moves to its next time after now. A damaged file is logged and treated as empty.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/platform/services/notification_service.hpp"

namespace engine {

class World;

class NotificationScheduler : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    NotificationScheduler();

    bool Schedule(const ScheduledNotification& notification) override;
    bool Cancel(int id) override;
    void CancelAll() override;
    int CancelDelivered() override;
    std::vector<ScheduledNotification> All() override;

    // Shows what is due now; returns how many were shown. The frame loop calls it.
    int ShowDue();
    std::filesystem::path path() const;

private:
    void EnsureLoaded();
    void Save();
    void EnsureInstalled();

    std::vector<ScheduledNotification> items_;
    std::optional<std::filesystem::path> loadedFrom_;
    World* installedIn_ = nullptr;
    std::weak_ptr<int> worldToken_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
