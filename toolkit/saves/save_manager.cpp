/*
 * Converts the save record to and from JSON text and moves it between memory and disk. Loading
 * parses into a separate record and hands it over only when the whole text has passed, so a
 * damaged file never leaves the caller's record half filled. The begin step sets the path, loads
 * or creates, and writes back; SaveInfo later writes the same member record. Reasons for a refused
 * text travel up as a string, which LoadOrCreate logs with the file name.
 */
#include "toolkit/saves/save_manager.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"

namespace {

using Json = nlohmann::json;

// The member `key` of `object` as an int into `out` (left alone when the member is missing).
bool ReadInt(const Json& object, const char* key, int& out, std::string& error, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    bool fits = false;
    // Unsigned comes first because the library counts unsigned numbers as integers too. Compared
    // as 64-bit unsigned, 3000000000 fails against 2147483647 and a huge value cannot wrap to a
    // negative one. A number such as 1.0 is a float, matches neither branch and is refused.
    if (it->is_number_unsigned()) {
        fits = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    } else if (it->is_number_integer()) {
        const std::int64_t value = it->get<std::int64_t>();
        fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    }
    if (!fits) {
        error = where + key + " is not an integer that fits an int";
        return false;
    }
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
}

std::string Quoted(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

}  // namespace

std::string Save::ToJson() const {
    // The ordered type keeps members in the order they are added; the plain Json type would sort
    // them by key.
    nlohmann::ordered_json document;
    document["cityIndex"] = cityIndex;
    // Made an array up front, so that an empty list is written as [] and not left out.
    document["mg5"] = nlohmann::ordered_json::array();
    for (const Minigame5& record : mg5) {
        nlohmann::ordered_json item;
        item["gameType"] = record.gameType;
        document["mg5"].push_back(std::move(item));
    }
    return document.dump(4);
}

std::optional<Save> Save::FromJson(std::string_view text, std::string& error) {
    // The false turns exceptions off: bad text comes back as a discarded value, tested next.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "the text is not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "the text is not one JSON object";
        return std::nullopt;
    }
    Save record;
    if (!ReadInt(document, "cityIndex", record.cityIndex, error, "")) return std::nullopt;
    const auto list = document.find("mg5");
    if (list != document.end()) {
        if (!list->is_array()) {
            error = "mg5 is not an array";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            const std::string where = "mg5[" + std::to_string(i) + "].";
            if (!item.is_object()) {
                error = "mg5[" + std::to_string(i) + "] is not an object";
                return std::nullopt;
            }
            // Stays 0 when the item has no gameType, so {} becomes a record of type 0, not -1.
            int gameType = 0;
            if (!ReadInt(item, "gameType", gameType, error, where)) return std::nullopt;
            record.mg5.emplace_back(gameType);
        }
    }
    return record;
}

void SaveManager::OnCreate() { instance = this; }

void SaveManager::OnBegin() {
    path = engine::Folders::persistentDataPath() / kFileName;
    LoadOrCreate(path, sv);
}

void SaveManager::JsonInit() { sv.mg5.emplace_back(-1); }

bool SaveManager::SaveInfo() {
    // Covers a save asked for before OnBegin has set the path.
    if (path.empty()) path = engine::Folders::persistentDataPath() / kFileName;
    return engine::WriteFileAtomically(path, sv.ToJson());
}

bool SaveManager::LoadOrCreate(const std::filesystem::path& file, Save& record) {
    std::error_code failure;
    const bool exists = std::filesystem::exists(file, failure);
    // A failed check is not taken as absence; otherwise a fresh record could replace a save that
    // does exist.
    if (failure) {
        engine::Log::Error("SaveManager: cannot tell whether " + Quoted(file) + " exists (" + failure.message() +
                           "); it is left as it is");
        return false;
    }
    if (exists) {
        const std::optional<std::string> text = engine::ReadFileBytes(file);
        if (!text) return false;  // logged by the reader
        std::string error;
        std::optional<Save> read = Save::FromJson(*text, error);
        if (!read) {
            engine::Log::Error("SaveManager: " + Quoted(file) + " is damaged (" + error +
                               "); it is left as it is and not rewritten");
            return false;
        }
        record = std::move(*read);
    } else {
        // Appends without clearing, so `record` must come in with an empty list for a new file to
        // hold a single entry.
        record.mg5.emplace_back(-1);
    }
    // Also reached after a successful read: the rewritten file gains missing members with their
    // defaults and loses unknown ones.
    return engine::WriteFileAtomically(file, record.ToJson());
}
