#pragma once
// SaveManager: keeps the small save record Save as the JSON file "Save.json" in the persistent data
// folder. When its scene begins it reads the file, or starts a fresh record with one Minigame5 of
// game type -1 when there is none, and writes the record back.
//
//   auto& saves = go.AddComponent<SaveManager>();   // SaveManager::instance points at it
//   ... the scene begins: "Save.json" is read (or made) and rewritten
//   SaveManager::instance->sv.mg5.emplace_back(2);
//   SaveManager::instance->SaveInfo();
//
// The file is the record pretty-printed, members in field order:
//   {
//       "cityIndex": 0,
//       "mg5": [
//           {
//               "gameType": -1
//           }
//       ]
//   }
// Reading: the text must be one JSON object; cityIndex and every gameType, when present, integers
// that fit an int, and mg5, when present, an array of objects. Missing members keep their defaults
// (0, an empty list) and unknown ones are ignored. A file that cannot be read so is damaged: the
// begin step logs an error naming the file and the reason and stops, so the record stays the fresh
// one built at construction (an empty mg5) and the file is left as it is, never overwritten.
// Writing replaces the file atomically (a temporary file, flushed, renamed over it), so an
// interrupted write leaves the old file whole; a failed write is logged with the file system's
// error and not retried. Main thread only; the file is written synchronously.
// State: the static instance (the newest SaveManager; it reads empty once that one is gone).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "toolkit/saves/minigame5.hpp"

struct Save {
    int cityIndex = 0;  // no code changes it
    std::vector<Minigame5> mg5;

    // The pretty-printed JSON text of the file (4-space indents, members in field order).
    std::string ToJson() const;
    // The record in `text`; none, with the reason in `error`, for a damaged text.
    static std::optional<Save> FromJson(std::string_view text, std::string& error);

    friend bool operator==(const Save&, const Save&) = default;
};

class SaveManager : public engine::Component {
public:
    static constexpr const char* kFileName = "Save.json";

    static inline engine::Ref<SaveManager> instance;

    Save sv;
    std::filesystem::path path;  // the file's full path, set when the scene begins

    void OnCreate() override;
    void OnBegin() override;

    // Appends a Minigame5 of game type -1 to sv.mg5.
    void JsonInit();
    // Writes sv to path (the persistent folder's "Save.json" when path is still empty), replacing
    // the file. False when the write failed (logged).
    bool SaveInfo();

    // The begin step on its own: reads the file at `file` into `record`, or, when there is none,
    // appends the first record; then writes the record back. A damaged or unreadable file is logged
    // and left alone, `record` unchanged. True when the file was written.
    static bool LoadOrCreate(const std::filesystem::path& file, Save& record);
};
