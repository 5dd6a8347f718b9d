// The notification plugin's JSON form (initNotification's text): no crash; a text without a whole
// id, a whole positive target time and a whole repeat rate of at least 0 schedules nothing and is
// reported; a good one is scheduled with exactly the values written.
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/services/java_bridge.hpp"
#include "engine/platform/services/notification_service.hpp"
#include "engine/storage/folders.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using Json = nlohmann::json;

// Counts Error and Exception log messages; set back to zero for each input, so the final check
// sees only what that input caused.
int errors = 0;

// The member as a whole number within [low, high], or nullopt.
std::optional<std::int64_t> Whole(const Json& doc, const char* key, std::int64_t low, std::int64_t high) {
    auto it = doc.find(key);
    if (it == doc.end()) return std::nullopt;
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass as
    // a valid id.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return std::nullopt;
    // True for signed and unsigned whole numbers but not for floats, so 5 passes while 5.0 and "5"
    // give nullopt.
    if (!it->is_number_integer()) return std::nullopt;
    const std::int64_t value = it->get<std::int64_t>();
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const fuzz::ScratchFolder folder("plugin-notification");
    // Static, so the listener is added once per process; adding it for each input would count
    // every message several times.
    static const int listener = engine::Log::AddListener([](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Error || m.level == engine::LogLevel::Exception) ++errors;
    });
    (void)listener;
    engine::Folders::SetPersistentDataPath(folder.path());
    // Called for its emptying of the folder, so no list saved by an earlier input can reach the
    // checks on `all`; the empty file itself has no use.
    folder.Reset("unused", "");
    engine::NotificationService::SetCurrent(nullptr);
    errors = 0;

    const std::string text(fuzz::Bytes(data, size));
    engine::JavaBridge::CallStatic(engine::JavaBridge::kNotificationClass, "initNotification",
                                   {engine::JavaBridge::CurrentActivity(), text});
    const auto all = engine::NotificationService::Current().All();

    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // With exceptions turned off, a malformed text comes back as a discarded value instead of
    // throwing.
    const Json doc = Json::parse(text, nullptr, false);
    const bool object = !doc.is_discarded() && doc.is_object();
    const auto id = object ? Whole(doc, "id", std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                           : std::nullopt;
    const auto target = object ? Whole(doc, "targetTime", 1, kMax) : std::nullopt;
    // A missing rate counts as 0, but one that is present and wrong, such as null or -1, gives
    // nullopt and makes the text bad.
    const auto repeat = object && doc.contains("repeatRate") ? Whole(doc, "repeatRate", 0, kMax)
                                                              : std::optional<std::int64_t>(0);
    // The contains test must come first, because operator[] on a const object requires the key to
    // exist.
    const bool texts = object && (!doc.contains("title") || doc["title"].is_string()) &&
                       (!doc.contains("message") || doc["message"].is_string());
    // The optionals are tested for presence, not value, so an id of 0 or a repeat of 0 is still
    // good.
    if (!(id && target && repeat && texts)) {
        FUZZ_REQUIRE(all.empty(), "a bad notification text schedules nothing");
        FUZZ_REQUIRE(errors >= 1, "a bad notification text is reported");
        return 0;
    }
    FUZZ_REQUIRE(all.size() == 1, "a good notification text schedules one notification");
    FUZZ_REQUIRE(all[0].id == *id && all[0].fireTimeUtcMs == *target && all[0].repeatMs == *repeat,
                 "a good notification text is scheduled as written");
    return 0;
}
