/*
 * Reads preference keys of uncertain kind by asking twice with different defaults: answers that
 * agree came from the store, answers that differ are the defaults themselves. Failures go through
 * one log gate shared by both readers and outside callers.
 */
#include "map/stored_values.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"

namespace GameMap {
namespace {

std::set<std::string, std::less<>>& LoggedKeys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

}  // namespace

std::optional<int> ReadStoredInt(std::string_view key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    // An integer key returns its value whatever the default; a key of another kind returns each default.
    const int first = engine::Prefs::GetInt(key, 0);
    // A stored 0 answers 0 twice and is returned; a text answers 0, then 1.
    if (first == engine::Prefs::GetInt(key, 1)) return first;
    LogStoredValueOnce(key, std::string("Stored progress: \"") + std::string(key) +
                                "\" does not hold a whole number; it reads as absent");
    return std::nullopt;
}

std::optional<std::string> ReadStoredString(std::string_view key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    std::string first = engine::Prefs::GetString(key, "a");
    if (first == engine::Prefs::GetString(key, "b")) return first;
    LogStoredValueOnce(key, std::string("Stored progress: \"") + std::string(key) +
                                "\" does not hold a text; it reads as absent");
    return std::nullopt;
}

bool LogStoredValueOnce(std::string_view key, std::string_view message) {
    // The key alone decides, so a second, different message for the same key is dropped too.
    if (!LoggedKeys().emplace(key).second) return false;
    engine::Log::Error(message);
    return true;
}

void ResetStoredValueLogsForTests() { LoggedKeys().clear(); }

}  // namespace GameMap
