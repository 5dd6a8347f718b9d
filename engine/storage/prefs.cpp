/*
 * Keeps one map of typed values in memory, fills it from the file on first use and writes the
 * whole map back on request. The accessors reach it through Loaded, which waits for pending
 * writes, clears stale temporaries, then parses the file, salvages it member by member or moves it
 * aside. Setters and deletions touch just the map and raise the changed flag. Save and SaveLater
 * turn the map into text and lower the flag again; a background write that failed raises it once
 * more, so the next save retries.
 */
#include "engine/storage/prefs.hpp"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "engine/core/log.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

// The one in-memory copy of the preferences. Until loaded is true the other fields are not
// meaningful, so code asks Loaded for it; State alone is for Loaded itself and for the test reset.
struct PrefsState {
    bool loaded = false;
    // Raised when the map may differ from what was last read or handed to a writer; a save that
    // finds it false does no encoding and no disk work.
    bool changed = false;
    fs::path file;
    // std::less<> lets find take a string_view as it is, without building a std::string for the
    // lookup.
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Decodes one code point at a time: the lead byte gives the length and the top bits, each
// continuation byte adds six more. The setters depend on this check because the JSON encoder
// throws on invalid UTF-8, so a single bad string would keep the whole map from being saved. Empty
// text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t codePoint;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past it.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by sequence length; a code point below its entry was written with more bytes
        // than it needs. The bytes C0 AF have length 2 and decode to 0x2F, which is below 0x80, so
        // they are refused.
        static constexpr uint32_t kSmallestForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        bool overlong = codePoint < kSmallestForLength[length];
        bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (overlong || surrogate || codePoint > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

// Stores the float as the shortest decimal that reads back as the same float, so the file says
// 0.1 rather than 0.10000000149011612.
double ReadableDouble(float value) {
    char buffer[32];
    // to_chars picks the shortest digits that identify the float, and reading them back as a
    // double gives a number the JSON encoder prints equally short: 0.1f becomes the text 0.1, then
    // the double 0.1. If the conversion fails, the plain widened value is used.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    if (error == std::errc()) std::from_chars(buffer, end, result);
    return result;
}

// Local time, ordered from year to second so that backup names sort by age. The text is 15
// characters long for a four-digit year, well within the buffer.
std::string TimeSuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Beyond this a preferences file is judged damaged without being read (the game's own stay tiny).
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

// A name next to the file that no earlier backup has taken.
fs::path FreeBackupPath(const fs::path& file) {
    std::error_code error;
    fs::path backup = file.string() + ".bad";
    if (fs::exists(backup, error)) {
        // A rename onto an existing file would replace it, so the search goes on until a name is
        // free: first the plain .bad, then one with the time, then, for backups within the same
        // second, that name with -2, -3 and so on.
        std::string stamped = file.string() + ".bad-" + TimeSuffix();
        backup = stamped;
        for (int n = 2; fs::exists(backup, error); ++n) backup = stamped + "-" + std::to_string(n);
    }
    return backup;
}

// Keeps the damaged file for whoever wants to look at it, out of the way of the next save.
void MoveAside(const fs::path& file, const std::string& reason) {
    std::error_code error;
    const fs::path backup = FreeBackupPath(file);
    fs::rename(file, backup, error);
    if (error) {
        Log::Error("Prefs: " + file.string() + " is damaged (" + reason + ") and could not be moved to " +
                   backup.string() + " (" + error.message() + "); starting with defaults");
        return;
    }
    Log::Error("Prefs: " + file.string() + " is damaged (" + reason + "); kept as " + backup.string() +
               ", starting with defaults");
}

// Adds to the map without clearing it, which lets ReadMembersOneByOne call this once per member. A
// key seen again overwrites the earlier value.
void ReadValues(PrefsState& state, const Json& document) {
    for (const auto& [key, item] : document.items()) {
        if (item.is_number_integer()) {
            // Unsigned numbers are compared as unsigned because a huge one would wrap if read as
            // signed: 18446744073709551615 would turn into -1 and pass as an int. With this test
            // it exceeds 2147483647 and is ignored.
            bool fits = item.is_number_unsigned()
                            ? item.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                            : item.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                  item.get<int64_t>() <= std::numeric_limits<int>::max();
            if (fits) {
                state.values[key] = static_cast<int>(item.get<int64_t>());
                continue;
            }
        } else if (item.is_number_float()) {
            auto value = static_cast<float>(item.get<double>());
            // The same rule as in SetFloat, so a value from the file cannot bring in what the
            // setter refuses.
            if (std::isfinite(value)) {
                state.values[key] = value;
                continue;
            }
        } else if (item.is_string()) {
            state.values[key] = item.get<std::string>();
            continue;
        }
        // Booleans, nulls, arrays and objects arrive here, as do numbers that failed the range
        // checks above. The item is not stored, so it will be absent from the next file written.
        Log::Warning("Prefs: " + state.file.string() + ": key \"" + key + "\" holds " + item.dump() +
                     ", which is not an int, float or string; ignored");
    }
}

// The members of a top-level JSON object as texts of their own ("key": value), split at the commas
// outside strings and nested values; nullopt when the text is not one whole object.
std::optional<std::vector<std::string_view>> SplitMembers(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(kSpace);
    const std::size_t end = text.find_last_not_of(kSpace);
    if (begin == std::string_view::npos || text[begin] != '{' || text[end] != '}' || end == begin) return std::nullopt;
    std::vector<std::string_view> members;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    std::size_t start = begin + 1;
    // Commas count just at depth 0 and outside strings. In {"a": [1, 2], "b": 3} the comma between
    // 1 and 2 is at depth 1 and is passed over; the next one is at depth 0 and ends the first
    // member.
    for (std::size_t i = begin + 1; i < end; ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash shields the character after it, so an escaped quote does not end the
            // string, while a quote after an escaped backslash does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closing bracket with nothing open means the outer object ended before the last
            // brace, as in {} {}, so the text is not one object. Bracket kinds are not matched
            // here; the parser catches that later.
            if (--depth < 0) return std::nullopt;
        } else if (c == ',' && depth == 0) {
            members.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (inString || depth != 0) return std::nullopt;
    // No comma follows the last member, so it is added after the loop.
    members.push_back(text.substr(start, end - start));
    return members;
}

// The key of a member as written in the file (for the log), up to its closing quote.
std::string WrittenKey(std::string_view member) {
    const std::size_t open = member.find('"');
    if (open == std::string_view::npos) return std::string(member.substr(0, 40));
    std::size_t close = open + 1;
    for (bool escaped = false; close < member.size(); ++close) {
        if (escaped) {
            escaped = false;
        } else if (member[close] == '\\') {
            escaped = true;
        } else if (member[close] == '"') {
            break;
        }
    }
    // Without a closing quote the loop stops at the end of the member, and the min keeps close + 1
    // from going beyond it.
    return std::string(member.substr(open, std::min(close + 1, member.size()) - open));
}

// A file whose structure is whole but some values cannot be read (a number out of range, a lone
// surrogate): reads the members one by one and keeps those that can be read. False when none can,
// so the file counts as damaged as a whole.
bool ReadMembersOneByOne(PrefsState& state, std::string_view text, const std::string& reason) {
    std::optional<std::vector<std::string_view>> members = SplitMembers(text);
    if (!members) return false;
    std::vector<std::string> unreadable;
    std::size_t readable = 0;
    for (std::string_view member : *members) {
        try {
            // Braces around the member make it a document of its own, so the normal parser and
            // ReadValues can handle it. With {"a": 1e999, "b": 2} the first member throws because
            // the number exceeds a double, and the second still gives b = 2.
            const Json one = Json::parse("{" + std::string(member) + "}");
            ReadValues(state, one);
            ++readable;
        } catch (const Json::exception&) {
            unreadable.push_back(WrittenKey(member));
        }
    }
    if (readable == 0) {
        state.values.clear();
        return false;
    }
    std::string keys;
    for (const std::string& key : unreadable) keys += (keys.empty() ? "" : ", ") + key;
    std::error_code error;
    // The file is copied, not moved: the salvaged values do not raise the changed flag, so the
    // original has to stay in place until a later change is saved over it.
    const fs::path backup = FreeBackupPath(state.file);
    fs::copy_file(state.file, backup, error);
    Log::Error("Prefs: " + state.file.string() + " has values that cannot be read (" + reason + "): " + keys +
               " dropped, the other values kept; the original is " +
               (error ? "not copied (" + error.message() + ")" : "kept as " + backup.string()));
    return true;
}

// Removes the temporary files of saves that a crash interrupted (their writer is gone).
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    std::error_code error;
    // A folder that does not exist yet sets the error and ends the loop at once, which is the
    // normal case on a first run.
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // ".prefs.json.tmp-<pid>-<n>": a writer that still runs may be saving right now.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 delivers nothing and just tests whether the process exists; EPERM means it
        // exists but belongs to another user. The pid > 0 test comes first because kill treats 0
        // and negative numbers as process groups.
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        std::error_code ignored;
        if (fs::remove(it->path(), ignored)) Log::Info("Prefs: removed " + it->path().string() + ", left by an interrupted save");
    }
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (state.loaded) return state;
    FinishFileWrites();  // a write still on its way lands before the file is read
    // Set before the reading starts, so the early returns below also count as loaded: a damaged
    // file is handled once, not again at each access.
    state.loaded = true;
    state.changed = false;
    state.values.clear();
    state.file = Folders::persistentDataPath() / Prefs::kFileName;
    RemoveStaleTemporaries(state.file);

    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(state.file, sizeError);
    // A size error, such as a missing file, is no verdict here; the read below sorts out those
    // cases.
    if (!sizeError && size > kMaxFileBytes) {
        MoveAside(state.file, "it holds " + std::to_string(size) + " bytes, more than a preferences file can");
        return state;
    }
    std::optional<std::string> text = ReadFileBytes(state.file);
    if (!text) {
        std::error_code error;
        // A missing file is a first run and stays silent; one that exists but gave no text is
        // moved away so the next save starts fresh.
        if (fs::exists(state.file, error)) MoveAside(state.file, "it cannot be read");
        return state;
    }
    Json document;
    try {
        document = Json::parse(*text);
    } catch (const Json::exception& e) {
        // Salvage comes first. The file is moved aside just when its outer structure is broken or
        // no member could be parsed.
        if (!ReadMembersOneByOne(state, *text, e.what())) MoveAside(state.file, e.what());
        return state;
    }
    if (!document.is_object()) {
        MoveAside(state.file, std::string("it holds a JSON ") + document.type_name() + ", not an object");
        return state;
    }
    ReadValues(state, document);
    return state;
}

template <class T>
void Store(std::string_view key, T value) {
    PrefsState& state = Loaded();
    auto found = state.values.find(key);
    if (found != state.values.end()) {
        // Setting the value a key already has leaves the changed flag alone, so repeated setters
        // cause no disk writes. When the key holds another kind, get_if gives null and the value
        // is replaced.
        if (const T* old = std::get_if<T>(&found->second); old && *old == value) return;
        found->second = std::move(value);
    } else {
        state.values.emplace(std::string(key), std::move(value));
    }
    state.changed = true;
}

bool AcceptKey(std::string_view key, const char* setter) {
    if (IsValidUtf8(key)) return true;
    Log::Error(std::string("Prefs: ") + setter + " refused a key that is not valid UTF-8");
    return false;
}

// T has to be exactly one of the variant's types, since get_if does no conversion: a stored int 1
// asked for as a float yields the default.
template <class T>
T Fetch(std::string_view key, T defaultValue) {
    PrefsState& state = Loaded();
    auto found = state.values.find(key);
    if (found == state.values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return defaultValue;
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    if (AcceptKey(key, "SetInt")) Store(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!AcceptKey(key, "SetFloat")) return;
    // JSON has no infinity or NaN. The encoder would write null, and the next load would drop the
    // key.
    if (!std::isfinite(value)) {
        Log::Error("Prefs: SetFloat(\"" + std::string(key) +
                   "\") refused a value that is not a finite number");
        return;
    }
    Store(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (!AcceptKey(key, "SetString")) return;
    if (!IsValidUtf8(value)) {
        Log::Error("Prefs: SetString(\"" + std::string(key) + "\") refused a value that is not valid UTF-8");
        return;
    }
    // The view is copied into a std::string so that T matches the variant and the stored value
    // outlives the caller's buffer.
    Store(key, std::string(value));
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Fetch(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Fetch(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Fetch(key, std::string(defaultValue));
}

// Looks at the key alone, not the kind, so it can be true while a getter of another kind still
// returns its default.
bool Prefs::HasKey(std::string_view key) {
    PrefsState& state = Loaded();
    return state.values.find(key) != state.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& state = Loaded();
    auto found = state.values.find(key);
    if (found == state.values.end()) return;
    state.values.erase(found);
    state.changed = true;
}

void Prefs::DeleteAll() {
    PrefsState& state = Loaded();
    if (state.values.empty()) return;
    state.values.clear();
    state.changed = true;
}

namespace {

// The values as the file's text; empty (and logged) when they cannot be encoded.
std::string EncodedValues(const PrefsState& state) {
    Json document = Json::object();
    for (const auto& [key, value] : state.values) {
        if (const int* number = std::get_if<int>(&value)) {
            document[key] = *number;
        } else if (const float* real = std::get_if<float>(&value)) {
            // A whole float keeps its decimal point in the text, 1.0 rather than 1, and so loads
            // as a float again instead of an int.
            document[key] = ReadableDouble(*real);
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    try {
        return document.dump(2) + "\n";
    } catch (const Json::exception& e) {
        Log::Error("Prefs: could not encode " + state.file.string() + ": " + e.what());
        return {};
    }
}

// A background write that failed leaves the values to be written again.
PrefsState& LoadedNotingFailures() {
    // Loaded runs first because the failure is looked up by the path it binds.
    PrefsState& state = Loaded();
    if (TakeFileWriteFailure(state.file)) state.changed = true;
    return state;
}

}  // namespace

bool Prefs::Save() {
    // Waiting first also means the outcome of that write is known when LoadedNotingFailures asks,
    // so a failure is made good by this very save.
    FinishFileWrites();  // one handed over earlier must not land after this one
    PrefsState& state = LoadedNotingFailures();
    if (!state.changed) return true;
    const std::string text = EncodedValues(state);
    if (text.empty() || !WriteFileAtomically(state.file, text)) return false;
    // Lowered after the write has succeeded; on either failure above it stays raised and the next
    // save tries again.
    state.changed = false;
    return true;
}

void Prefs::SaveLater() {
    PrefsState& state = LoadedNotingFailures();
    if (!state.changed) return;
    std::string text = EncodedValues(state);
    if (text.empty()) return;
    WriteFileAtomicallyLater(state.file, std::move(text));
    // Lowered at the handover, not when the bytes reach the disk, so changes made from here on
    // count as new. A later save learns of a failed write through LoadedNotingFailures.
    state.changed = false;
}

// Asking for the path counts as an access: it loads the file and fixes the folder if that has not
// happened yet.
fs::path Prefs::FilePath() {
    return Loaded().file;
}

void Prefs::ResetForTests() {
    // Lets a write of the old values land before the state is dropped, so it cannot appear in the
    // middle of the next test.
    FinishFileWrites();
    State() = PrefsState{};
}

}  // namespace engine
