/*
 * Checks that scheduled notifications are stored in a JSON file, survive a restart, are logged
 * once when due, and that bad requests or bad file entries do no harm to the rest. The clock is
 * pinned to a fixed time, so a test decides when something is due by moving it and then stepping
 * the harness. Dropping the current service plays the part of a restart, since the next service()
 * call works with a new scheduler that reads the file. Showing is observed through the harness
 * log, stored state through All().
 */
#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/platform/services/notification_scheduler.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/testing/harness.hpp"

namespace {

constexpr std::int64_t kNow = 1718000000000;
constexpr std::int64_t kMinute = 60'000;

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is pinned and the old scheduler dropped before the harness starts, so start-up
        // already sees kNow and nothing scheduled by an earlier test is still in memory.
        engine::Clock::SetNowForTests(kNow);
        engine::NotificationService::SetCurrent(nullptr);
        h.Start("NotifyTest");
    }
    // The override is static state and would otherwise reach the tests that run after this one.
    void TearDown() override { engine::Clock::ClearNowOverride(); }
    engine::NotificationService& service() { return engine::NotificationService::Current(); }
    // Counts Info lines that begin with the prefix; rfind with position 0 can match nowhere but at
    // the start. The " shown" after the number keeps ids apart: "Notification 1 shown" does not
    // match a line for id 10.
    int ShownLines(int id) const {
        int count = 0;
        const std::string prefix = "Notification " + std::to_string(id) + " shown";
        for (const auto& log : h.logs())
            if (log.level == engine::LogLevel::Info && log.text.rfind(prefix, 0) == 0) ++count;
        return count;
    }
    engine::testing::Harness h;
};

TEST_F(NotificationsTest, KeptInAFileAndReadBackByTheNextRun) {
    ASSERT_TRUE(service().Schedule({.id = 7, .title = "Rocket", .text = "Come back!", .fireTimeUtcMs = kNow + 10 * kMinute}));
    ASSERT_TRUE(service().Schedule({.id = 3, .title = "Early", .text = "First", .fireTimeUtcMs = kNow + kMinute}));
    // The same id as the first request, so it replaces that one: two entries remain, not three.
    ASSERT_TRUE(service().Schedule({.id = 7, .title = "Rocket", .text = "Replaced", .fireTimeUtcMs = kNow + 20 * kMinute}));
    // path() belongs to the concrete scheduler, hence the downcast; it holds as long as the
    // current service is a NotificationScheduler.
    EXPECT_TRUE(engine::ReadJsonFile(static_cast<engine::NotificationScheduler&>(service()).path()).has_value());

    // A new scheduler stands for the next start of the game.
    engine::NotificationService::SetCurrent(nullptr);
    const auto all = service().All();
    ASSERT_EQ(all.size(), 2u);
    // Id 3 was scheduled after id 7 but comes first, so All() does not follow the order of the
    // calls.
    EXPECT_EQ(all[0].id, 3);
    EXPECT_EQ(all[1].text, "Replaced");

    EXPECT_TRUE(service().Cancel(3));
    EXPECT_FALSE(service().Cancel(3));
    // No save is asked for here, so the cancel itself must have updated the file for the new
    // scheduler to see one entry.
    engine::NotificationService::SetCurrent(nullptr);
    ASSERT_EQ(service().All().size(), 1u);
    service().CancelAll();
    engine::NotificationService::SetCurrent(nullptr);
    EXPECT_TRUE(service().All().empty());
}

TEST_F(NotificationsTest, DueNotificationsAreLoggedOnceEvenAcrossRuns) {
    service().Schedule({.id = 7, .title = "Rocket", .text = "Come back!", .fireTimeUtcMs = kNow + kMinute});
    service().Schedule({.id = 8, .title = "Later", .text = "Not yet", .fireTimeUtcMs = kNow + 60 * kMinute});
    h.Step(3);
    EXPECT_EQ(ShownLines(7), 0);
    // Moves the clock by 60000 ms to the fire time of id 7; id 8 is due at kNow + 3600000 and must
    // stay silent.
    engine::Clock::AdvanceNowForTests(kMinute);
    h.Step(3);
    EXPECT_EQ(ShownLines(7), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Notification 7 shown: Rocket | Come back!"));
    EXPECT_EQ(ShownLines(8), 0);

    engine::NotificationService::SetCurrent(nullptr);
    h.Step(3);
    EXPECT_EQ(ShownLines(7), 1) << "a delivered one is remembered in the file";
    // Id 7 is counted and removed as delivered, and the waiting id 8 is what remains.
    EXPECT_EQ(service().CancelDelivered(), 1);
    EXPECT_EQ(service().All().size(), 1u);
}

TEST_F(NotificationsTest, RepeatingNotificationMovesToItsNextTimeAndMissedPeriodsShowOnce) {
    service().Schedule({.id = 5, .title = "Daily", .text = "Play", .fireTimeUtcMs = kNow + kMinute, .repeatMs = 10 * kMinute});
    // The fire times are minutes 1, 11, 21, 31 and 41. At minute 35 four of them have passed, yet
    // one line is logged, and the next time is 41.
    engine::Clock::AdvanceNowForTests(35 * kMinute);
    h.Step(2);
    EXPECT_EQ(ShownLines(5), 1);
    const auto all = service().All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].fireTimeUtcMs, kNow + 41 * kMinute);
    // A repeating entry goes back to waiting once it has a next time, so CancelDelivered would not
    // count it.
    EXPECT_FALSE(all[0].delivered);
}

TEST_F(NotificationsTest, BadRequestsAndADamagedFileAreLogged) {
    EXPECT_FALSE(service().Schedule({.id = 1, .title = "t", .text = "x", .fireTimeUtcMs = 0}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no fire time"));
    const auto path = static_cast<engine::NotificationScheduler&>(service()).path();
    // The first entry has a text where the id should be a number. The second lacks title, text and
    // repeat, and still loads.
    ASSERT_TRUE(engine::WriteFileAtomically(path, R"({"notifications":[{"id":"x"},{"id":2,"fireTimeUtcMs":5}]})"));
    engine::NotificationService::SetCurrent(nullptr);
    const auto all = service().All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, 2);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "an entry was skipped"));

    // Here the text as a whole does not parse, so no entry can be rescued and the list starts
    // empty.
    ASSERT_TRUE(engine::WriteFileAtomically(path, "{ not json"));
    engine::NotificationService::SetCurrent(nullptr);
    EXPECT_TRUE(service().All().empty());
}

// Numbers in the file that do not fit: the entry is skipped, never cast (a cast of 8.6e19 to a
// 64-bit integer is undefined); the good entries beside them load.
TEST_F(NotificationsTest, EntriesWithNumbersOutOfRangeAreSkipped) {
    const auto path = static_cast<engine::NotificationScheduler&>(service()).path();
    // In order: an id with a fraction, an id above 2147483647, a time and a repeat beyond 64 bits,
    // and 2^64 - 1, which fits an unsigned but not a signed 64-bit integer. The last entry is
    // good.
    ASSERT_TRUE(engine::WriteFileAtomically(path, R"({"notifications":[
        {"id": 1.5, "fireTimeUtcMs": 5},
        {"id": 5000000000, "fireTimeUtcMs": 5},
        {"id": 3, "fireTimeUtcMs": 1e300},
        {"id": 4, "fireTimeUtcMs": 5, "repeatMs": 86004017000000000000},
        {"id": 6, "fireTimeUtcMs": 18446744073709551615},
        {"id": 2, "fireTimeUtcMs": 5, "repeatMs": 0}]})"));
    engine::NotificationService::SetCurrent(nullptr);
    const auto all = service().All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, 2);
    int skipped = 0;
    // Each matching line adds 1, because the bool converts to int; five bad entries must give five
    // lines.
    for (const auto& log : h.logs())
        skipped += log.level == engine::LogLevel::Error && log.text.find("an entry was skipped") != std::string::npos;
    EXPECT_EQ(skipped, 5);
}

// A repeating notification whose next time is past what the clock holds is shown once and done.
TEST_F(NotificationsTest, RepeatsBeyondTheClockRangeEndAfterOneShowing) {
    const auto path = static_cast<engine::NotificationScheduler&>(service()).path();
    // For id 4 the distance from its fire time to now does not fit a signed 64-bit integer, and
    // for id 5 the sum 1 + 9223372036854775807 does not. Id 6 is the ordinary case beside them.
    ASSERT_TRUE(engine::WriteFileAtomically(path, R"({"notifications":[
        {"id": 4, "fireTimeUtcMs": -9223372036854775807, "repeatMs": 1},
        {"id": 5, "fireTimeUtcMs": 1, "repeatMs": 9223372036854775807},
        {"id": 6, "fireTimeUtcMs": 1, "repeatMs": 1000}]})"));
    engine::NotificationService::SetCurrent(nullptr);
    ASSERT_EQ(service().All().size(), 3u);  // the first use puts the scheduler into the frame
    h.Step(2);
    // A second round of frames at the same clock time, which would log ids 4 and 5 again if they
    // were still waiting.
    h.Step(2);
    EXPECT_EQ(ShownLines(4), 1);
    EXPECT_EQ(ShownLines(5), 1);
    EXPECT_EQ(ShownLines(6), 1);
    const auto all = service().All();
    ASSERT_EQ(all.size(), 3u);
    for (const auto& n : all) {
        SCOPED_TRACE(n.id);
        EXPECT_EQ(n.delivered, n.id != 6);
    }
    // The one in range moves to its first period after now: 1 + 1718000000 * 1000.
    EXPECT_EQ(all[2].fireTimeUtcMs, kNow + 1);
}

}  // namespace
