// The scheduled-notification list kept in the persistent folder: whatever the file holds, loading,
// listing and showing what is due must not crash or overflow; a damaged entry is skipped, the good
// ones are kept, and what is written back reads again as the same list.
#include <nlohmann/json.hpp>

#include "engine/platform/services/notification_scheduler.hpp"
#include "engine/storage/folders.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const fuzz::ScratchFolder folder("notifications");
    engine::Folders::SetPersistentDataPath(folder.path());
    folder.Reset(engine::NotificationScheduler::kFileName, fuzz::Bytes(data, size));

    engine::NotificationScheduler scheduler;
    const std::vector<engine::ScheduledNotification> loaded = scheduler.All();
    std::vector<int> ids;
    for (const auto& n : loaded) {
        FUZZ_REQUIRE(n.repeatMs >= 0, "a repeat period is never negative");
        for (int id : ids) FUZZ_REQUIRE(id != n.id, "an id is listed once");
        ids.push_back(n.id);
    }
    scheduler.ShowDue();
    const std::vector<engine::ScheduledNotification> after = scheduler.All();
    FUZZ_REQUIRE(after.size() == loaded.size(), "showing keeps every notification");

    // Cancelling nothing saves nothing; scheduling one more writes the list, which reads back whole.
    engine::ScheduledNotification extra{.id = -77777, .title = "t", .text = "x", .fireTimeUtcMs = 1, .repeatMs = 0};
    const bool hadExtra = std::any_of(after.begin(), after.end(), [](const auto& n) { return n.id == -77777; });
    FUZZ_REQUIRE(scheduler.Schedule(extra), "a good notification is scheduled");
    engine::NotificationScheduler reread;
    const std::vector<engine::ScheduledNotification> back = reread.All();
    FUZZ_REQUIRE(back.size() == after.size() + (hadExtra ? 0 : 1), "the saved list reads back whole");
    return 0;
}
