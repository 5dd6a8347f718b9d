#pragma once
// Checked reads of the progress keys in the preference store. The store is the player's own file,
// so a key may have been damaged or written with another kind (a float or a text where a number
// belongs); these reads never fail on that: a key of the wrong kind reads as absent and is logged
// once per key for the rest of the run, so a map that reads every level each frame does not flood
// the log.
//
//   std::optional<int> tickets = GameMap::ReadStoredInt("TicketCount");   // nullopt: absent
//   GameMap::LogStoredValueOnce("Map_Minigame7", "Map_Minigame7 holds 9 ...");
//
// State: the keys logged so far (static, main thread only; ResetStoredValueLogsForTests empties it).
#include <optional>
#include <string>
#include <string_view>

namespace GameMap {

// The integer under `key`; nullopt when the key is absent or holds another kind (logged once).
std::optional<int> ReadStoredInt(std::string_view key);
// The text under `key`; nullopt when the key is absent or holds another kind (logged once).
std::optional<std::string> ReadStoredString(std::string_view key);
// Logs `message` as an error the first time it is asked for `key`; true when it logged.
bool LogStoredValueOnce(std::string_view key, std::string_view message);
void ResetStoredValueLogsForTests();

}  // namespace GameMap
