#pragma once
// Zorv::BufferManager: a process-wide table for handing a value from one scene or object to
// another without a shared owner.
//
//   Zorv::BufferManager::SetVar("ChosenShip", 3);
//   int ship = Zorv::BufferManager::GetVar<int>("ChosenShip", -1);   // -1 when absent or not an int
//   Zorv::BufferManager::RemoveVar("ChosenShip");
//
// Keys are texts; values are any copyable type and are read back only as exactly that type. The
// table exists only while it holds something (it is dropped when the last key is removed).
// State (main thread only): the table, for the whole run.
#include <any>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Zorv {

class BufferManager {
public:
    template <class V>
    static void SetVar(std::string_view key, V value) {
        if (!buffer) buffer.emplace();
        (*buffer)[std::string(key)] = std::any(std::move(value));
    }
    static void RemoveVar(std::string_view key) {
        if (!buffer) return;
        buffer->erase(std::string(key));
        if (buffer->empty()) buffer.reset();
    }
    template <class T>
    static T GetVar(std::string_view key) {
        return GetVar<T>(key, T{});
    }
    template <class T>
    static T GetVar(std::string_view key, T defaultValue) {
        if (!buffer) return defaultValue;
        auto found = buffer->find(std::string(key));
        if (found == buffer->end()) return defaultValue;
        if (const T* value = std::any_cast<T>(&found->second)) return *value;
        return defaultValue;
    }
    static bool exists() { return buffer.has_value(); }

private:
    static inline std::optional<std::map<std::string, std::any, std::less<>>> buffer;
};

}  // namespace Zorv
