#pragma once
// Small player preferences: int, float and string values under UTF-8 keys, kept in one JSON file,
// "prefs.json" in the persistent data folder (see folders.hpp).
//
//   Prefs::SetInt("SoundOn", 1);
//   int stars = Prefs::GetInt("Stars_Minigame14");        // 0 when never set
//   Prefs::Save();                                         // nothing is written before this
//   Prefs::SaveLater();                                    // the same, off the frame
//
// Values are typed: a key holds one kind at a time, and asking for another kind (GetInt on a key
// set with SetFloat) returns the default. Setting a key with another kind replaces it.
// The file is read on first access and is bound to the persistent folder of that moment. Save
// writes it atomically (json_file.hpp), so an interrupted save keeps the previous file. A damaged
// file is logged as an error naming it, moved aside to "prefs.json.bad" (or "prefs.json.bad-<time>"
// when that exists), and the game goes on with defaults. Bad values (invalid UTF-8, a float that is
// not finite) are refused with a logged error and the previous value stays.
//
// State (main thread only): the loaded values, the bound file and a changed flag, in prefs.cpp.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the values when they changed since the last load or save. False (and a logged error)
    // when the file could not be written; the values stay in memory for a later try.
    static bool Save();
    // Save without waiting for the disk, for saves inside a frame: the text is made now and written
    // by the background writer (json_file.hpp). A failed write is logged there and the values are
    // written again at the next save.
    static void SaveLater();

    // The file the values are loaded from and saved to.
    static std::filesystem::path FilePath();

    // Forgets everything in memory without saving; the next access loads from the persistent folder
    // of that moment.
    static void ResetForTests();

    static constexpr const char* kFileName = "prefs.json";
};

}  // namespace engine
