/*
 * Keeps a list of notifications in memory, mirrors it to a JSON file and logs the entries whose
 * time has come. Operations on the list first go through EnsureLoaded(), which hooks ShowDue()
 * into the current World and reads the file when its path is new; those that change something
 * finish with Save(). Nothing is shown by itself until some call has reached the scheduler while a
 * World exists.
 */
#include "engine/platform/services/notification_scheduler.hpp"

#include <algorithm>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/json_numbers.hpp"

namespace engine {
namespace {

std::unique_ptr<NotificationService>& CurrentSlot() {
    static std::unique_ptr<NotificationService> service;
    return service;
}

// The first time after `now` of a notification first due at `first` repeating every `period` (> 0),
// or nullopt when that time is beyond the clock's range.
std::optional<std::int64_t> NextTimeAfter(std::int64_t first, std::int64_t period, std::int64_t now) {
    // Counts whole periods: first 1000, period 300 and now 1700 give late 700, 700 / 300 + 1 = 3
    // periods and a result of 1900. With now exactly on a repeat, 1600, the result is also 1900,
    // so it is strictly later than now. The caller passes a first that is not after now.
    std::int64_t late = 0, step = 0, next = 0;
    if (__builtin_sub_overflow(now, first, &late)) return std::nullopt;
    if (__builtin_mul_overflow(late / period + 1, period, &step)) return std::nullopt;
    if (__builtin_add_overflow(first, step, &next)) return std::nullopt;
    return next;
}

}  // namespace

NotificationService& NotificationService::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<NotificationScheduler>();
    return *slot;
}

void NotificationService::SetCurrent(std::unique_ptr<NotificationService> service) {
    CurrentSlot() = service ? std::move(service) : std::make_unique<NotificationScheduler>();
}

NotificationScheduler::NotificationScheduler() = default;

std::filesystem::path NotificationScheduler::path() const { return Folders::persistentDataPath() / kFileName; }

bool NotificationScheduler::Schedule(const ScheduledNotification& notification) {
    // Loading has to come first: otherwise Save() would overwrite the stored notifications with
    // this one alone.
    EnsureLoaded();
    if (notification.fireTimeUtcMs <= 0) {
        Log::Error("Notifications: notification " + std::to_string(notification.id) +
                   " has no fire time and was not scheduled");
        return false;
    }
    if (notification.repeatMs < 0) {
        Log::Error("Notifications: notification " + std::to_string(notification.id) + " has a negative repeat period");
        return false;
    }
    // Dropping the old entry first keeps ids unique in the list. The copy starts undelivered, so
    // scheduling an id that was already shown makes it pending again.
    std::erase_if(items_, [&](const ScheduledNotification& n) { return n.id == notification.id; });
    ScheduledNotification copy = notification;
    copy.delivered = false;
    items_.push_back(std::move(copy));
    Save();
    return true;
}

bool NotificationScheduler::Cancel(int id) {
    EnsureLoaded();
    const auto removed = std::erase_if(items_, [&](const ScheduledNotification& n) { return n.id == id; });
    if (removed) Save();
    return removed > 0;
}

void NotificationScheduler::CancelAll() {
    EnsureLoaded();
    items_.clear();
    Save();
}

int NotificationScheduler::CancelDelivered() {
    EnsureLoaded();
    const auto removed = std::erase_if(items_, [](const ScheduledNotification& n) { return n.delivered; });
    if (removed) Save();
    return static_cast<int>(removed);
}

std::vector<ScheduledNotification> NotificationScheduler::All() {
    EnsureLoaded();
    std::vector<ScheduledNotification> sorted = items_;
    // Equal fire times keep the order they have in items_, which itself stays unsorted.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.fireTimeUtcMs < b.fireTimeUtcMs;
    });
    return sorted;
}

int NotificationScheduler::ShowDue() {
    EnsureLoaded();
    const std::int64_t now = Clock::NowUtcMs();
    int shown = 0;
    for (ScheduledNotification& n : items_) {
        if (n.delivered || n.fireTimeUtcMs > now) continue;
        Log::Info("Notification " + std::to_string(n.id) + " shown: " + n.title + " | " + n.text);
        ++shown;
        // Periods missed while the game was closed are shown once, not once per period. A repeating
        // one whose next time the clock cannot hold is done, like a one-off.
        const std::optional<std::int64_t> next =
            n.repeatMs > 0 ? NextTimeAfter(n.fireTimeUtcMs, n.repeatMs, now) : std::nullopt;
        if (next) {
            n.fireTimeUtcMs = *next;
        } else {
            n.delivered = true;
        }
    }
    if (shown) Save();
    return shown;
}

void NotificationScheduler::EnsureLoaded() {
    EnsureInstalled();
    const std::filesystem::path file = path();
    if (loadedFrom_ == file) return;
    // Set before reading, so a missing or damaged file is not read again on each call. A changed
    // persistent folder gives a different path, and the list is then replaced by that folder's.
    loadedFrom_ = file;
    items_.clear();
    const std::optional<std::string> text = ReadJsonFile(file);
    if (!text) return;
    // With exceptions off, a syntax error yields a discarded value, which is not an object and so
    // ends in the error branch below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const auto list = doc.is_object() ? doc.find("notifications") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        Log::Error("Notifications: " + file.string() + " has no \"notifications\" list; starting empty");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        // The try sits inside the loop so that a bad entry costs only itself.
        try {
            ScheduledNotification n;
            n.id = JsonWholeNumber<int>(entry, "id");
            n.title = entry.value("title", "");
            n.text = entry.value("text", "");
            n.fireTimeUtcMs = JsonWholeNumber<std::int64_t>(entry, "fireTimeUtcMs");
            n.repeatMs = std::max<std::int64_t>(0, JsonWholeNumber<std::int64_t>(entry, "repeatMs", 0));
            n.delivered = entry.value("delivered", false);
            // When a file repeats an id, the later entry wins.
            std::erase_if(items_, [&](const ScheduledNotification& o) { return o.id == n.id; });
            items_.push_back(std::move(n));
        } catch (const std::exception& e) {  // nlohmann's type errors and the range checks above
            Log::Error("Notifications: " + file.string() + ": an entry was skipped (" + e.what() + ")");
        }
    }
}

void NotificationScheduler::Save() {
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& n : items_) {
        list.push_back({{"id", n.id},
                        {"title", n.title},
                        {"text", n.text},
                        {"fireTimeUtcMs", n.fireTimeUtcMs},
                        {"repeatMs", n.repeatMs},
                        {"delivered", n.delivered}});
    }
    const nlohmann::json doc = {{"notifications", std::move(list)}};
    // The replace handler swaps invalid UTF-8 in a title or text for the replacement character;
    // the default handler would throw before anything is written.
    WriteFileAtomically(path(), doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

void NotificationScheduler::EnsureInstalled() {
    World* world = World::Current();
    // A new World can be allocated at the address of a destroyed one, so the pointer alone proves
    // nothing. The lambda owns the token, which therefore expires together with the registered
    // system.
    if (!world || (world == installedIn_ && !worldToken_.expired())) return;
    auto token = std::make_shared<int>(0);
    installedIn_ = world;
    worldToken_ = token;
    // alive_ dies with the scheduler, so the lambda can tell whether this is still valid before
    // using it.
    std::weak_ptr<int> alive = alive_;
    world->AddSystem(
        FramePhase::AfterSceneLoad,
        [this, token, alive] {
            if (!alive.expired()) ShowDue();
        },
        50);
}

}  // namespace engine
