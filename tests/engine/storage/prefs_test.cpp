/*
 * Checks the key-value preferences: typed values held in memory, loaded from prefs.json at first
 * use, and written by Save or by SaveLater in the background. Restart forgets the memory, so
 * whatever is read afterwards must have come from the file. Tests of damaged input write the file
 * first and let the first getter trigger the load, then look at the values, the log and the backup
 * prefs.json.bad. Failed writes are forced through the shared test switch, which the fixture turns
 * off again. The folder has to be set before the first use, because that is when the file is
 * chosen.
 */
#include "engine/storage/prefs.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "tests/engine/storage/storage_test_support.hpp"

namespace {

using namespace storage_test;
using engine::Prefs;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Folders::SetPersistentDataPath(temp.path());
        // Comes after the folder is set, so the first use in the test finds its file in temp and
        // carries no values over from an earlier test.
        Prefs::ResetForTests();
    }
    void TearDown() override {
        engine::SetAtomicWriteFailureForTests(engine::AtomicWriteStage::None);
        // Forgets the values while the folder override still stands; the override is dropped last.
        Prefs::ResetForTests();
        engine::Folders::ResetToDefaults();
    }
    // What a fresh start of the game would see.
    static void Restart() { Prefs::ResetForTests(); }
    fs::path File() const { return temp / "prefs.json"; }

    TempFolder temp;
};

TEST_F(PrefsTest, ValuesSurviveASaveAndAFreshLoad) {
    Prefs::SetInt("Stars_Minigame14", 3);
    // Both ends of the int range, where a detour through float would lose digits.
    Prefs::SetInt("Lowest", INT_MIN);
    Prefs::SetInt("Highest", INT_MAX);
    Prefs::SetFloat("MusicVolume", 0.1f);
    Prefs::SetFloat("Tiny", 1e-30f);
    Prefs::SetFloat("Negative", -2.5f);
    Prefs::SetString("Language", "Russian");
    Prefs::SetString("Имя", "Ракета 🚀");
    Prefs::SetString("Empty", "");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::FilePath(), File());

    Restart();
    EXPECT_EQ(Prefs::GetInt("Stars_Minigame14"), 3);
    EXPECT_EQ(Prefs::GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("Highest"), INT_MAX);
    // Exact comparison on purpose: the written digits must lead back to the same float, for 1e-30f
    // as well.
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("Tiny"), 1e-30f);
    EXPECT_EQ(Prefs::GetFloat("Negative"), -2.5f);
    EXPECT_EQ(Prefs::GetString("Language"), "Russian");
    EXPECT_EQ(Prefs::GetString("Имя"), "Ракета 🚀");
    EXPECT_TRUE(Prefs::HasKey("Empty"));
    EXPECT_EQ(Prefs::GetString("Empty", "fallback"), "");
}

TEST_F(PrefsTest, TheFileIsReadableJsonWithShortFloats) {
    Prefs::SetFloat("MusicVolume", 0.1f);
    Prefs::SetInt("Stars", 2);
    ASSERT_TRUE(Prefs::Save());
    std::string text = ReadFile(File());
    EXPECT_NE(text.find("0.1"), std::string::npos) << text;
    // 0.1f widened to double prints as 0.10000000149..., so finding that here would mean the float
    // was not written in its own shortest form.
    EXPECT_EQ(text.find("0.100000001"), std::string::npos) << text;
    nlohmann::json document = nlohmann::json::parse(text);
    // The kind of a value survives in the way its number is written, which is what lets a reload
    // tell ints from floats.
    EXPECT_TRUE(document["Stars"].is_number_integer());
    EXPECT_TRUE(document["MusicVolume"].is_number_float());
}

TEST_F(PrefsTest, NothingReachesTheDiskBeforeSave) {
    Prefs::SetInt("Stars", 1);
    EXPECT_FALSE(fs::exists(File()));
    // Forgetting without a save loses the value, so neither the setter nor the reset writes on its
    // own.
    Restart();
    EXPECT_FALSE(Prefs::HasKey("Stars"));
}

TEST_F(PrefsTest, MissingKeysGiveTheDefault) {
    // Without a default argument a missing int reads as 0.
    EXPECT_EQ(Prefs::GetInt("Missing"), 0);
    EXPECT_EQ(Prefs::GetInt("Missing", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("Missing", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("Missing", "none"), "none");
    EXPECT_FALSE(Prefs::HasKey("Missing"));
}

enum class Kind { Int, Float, String };

struct TypedCase {
    const char* name;
    Kind setAs;
    Kind getAs;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

// Runs the typed check on top of the prefs fixture, one test for each pair of kinds.
class PrefsTypedTest : public PrefsTest, public ::testing::WithParamInterface<TypedCase> {};

// A key answers only to the kind it was set with; the other getters give their default, also after
// the value went through the file.
TEST_P(PrefsTypedTest, OtherKindsReadAsTheDefault) {
    const TypedCase& c = GetParam();
    switch (c.setAs) {
        case Kind::Int:
            Prefs::SetInt("Key", 5);
            break;
        case Kind::Float:
            // A whole number on purpose: it must still be a float after the reload, so the file
            // has to keep it distinct from the int 5.
            Prefs::SetFloat("Key", 5.f);
            break;
        case Kind::String:
            Prefs::SetString("Key", "5");
            break;
    }
    // The first pass checks the values in memory, the second the same ones read from the file; the
    // order matters because the reload drops the memory.
    for (bool reloaded : {false, true}) {
        if (reloaded) {
            ASSERT_TRUE(Prefs::Save());
            Restart();
        }
        SCOPED_TRACE(reloaded ? "after reload" : "in memory");
        // HasKey does not look at the kind, so the key exists even though the getter below gives
        // its default.
        EXPECT_TRUE(Prefs::HasKey("Key"));
        switch (c.getAs) {
            case Kind::Int:
                // The default differs from the stored 5, so a silent conversion would show.
                EXPECT_EQ(Prefs::GetInt("Key", -1), -1);
                break;
            case Kind::Float:
                EXPECT_EQ(Prefs::GetFloat("Key", -1.f), -1.f);
                break;
            case Kind::String:
                EXPECT_EQ(Prefs::GetString("Key", "default"), "default");
                break;
        }
    }
}

// All six pairs of two different kinds. A pair of equal kinds would return the stored value and
// fail the test.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsTypedTest,
                         ::testing::Values(TypedCase{"IntAsFloat", Kind::Int, Kind::Float},
                                           TypedCase{"IntAsString", Kind::Int, Kind::String},
                                           TypedCase{"FloatAsInt", Kind::Float, Kind::Int},
                                           TypedCase{"FloatAsString", Kind::Float, Kind::String},
                                           TypedCase{"StringAsInt", Kind::String, Kind::Int},
                                           TypedCase{"StringAsFloat", Kind::String, Kind::Float}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, SettingAnotherKindReplacesTheValue) {
    Prefs::SetInt("Volume", 1);
    // A key holds one value: the float takes the place of the int instead of standing beside it.
    Prefs::SetFloat("Volume", 0.75f);
    EXPECT_EQ(Prefs::GetInt("Volume", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.75f);
}

TEST_F(PrefsTest, DeletionsArePersisted) {
    Prefs::SetInt("Keep", 1);
    Prefs::SetInt("Drop", 2);
    ASSERT_TRUE(Prefs::Save());
    // The deletion then works on values loaded from the file and not on ones just set.
    Restart();
    Prefs::DeleteKey("Drop");
    // Deleting an unknown key does nothing, and the save after it still succeeds.
    Prefs::DeleteKey("NeverThere");
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_TRUE(Prefs::HasKey("Keep"));
    EXPECT_FALSE(Prefs::HasKey("Drop"));

    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_FALSE(Prefs::HasKey("Keep"));
    // Deleting everything leaves a file with an empty object, not a missing file.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File())), nlohmann::json::object());
}

TEST_F(PrefsTest, BadValuesAreRefusedAndTheOldValueStays) {
    Prefs::SetFloat("Speed", 2.f);
    Prefs::SetString("Name", "Rocket");
    LogRecorder log;
    // JSON has no way to write NaN or infinity, so they are turned away when set and not at the
    // save.
    Prefs::SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("Speed", std::numeric_limits<float>::infinity());
    Prefs::SetString("Name", "\xC3\x28");      // broken two-byte sequence
    Prefs::SetString("Name", "\xED\xA0\x80");  // a lone surrogate
    Prefs::SetInt(
        "\xFF"
        "key",
        1);  // a key that is not UTF-8
    // One error for each of the five refused calls.
    EXPECT_EQ(log.Errors().size(), 5u);

    EXPECT_EQ(Prefs::GetFloat("Speed"), 2.f);
    EXPECT_EQ(Prefs::GetString("Name"), "Rocket");
    EXPECT_FALSE(
        Prefs::HasKey("\xFF"
                      "key"));
    // None of the refused text got into the store, so the save still goes through.
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, TheFileIsBoundWhenFirstUsed) {
    Prefs::SetInt("Stars", 1);
    ASSERT_TRUE(Prefs::Save());

    TempFolder other;
    // The new folder is set before Restart, so the next use picks its file there and does not see
    // the saved Stars.
    engine::Folders::SetPersistentDataPath(other.path());
    Restart();
    EXPECT_FALSE(Prefs::HasKey("Stars"));
    EXPECT_EQ(Prefs::FilePath(), other / "prefs.json");
}

struct DamagedCase {
    const char* name;
    std::string content;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class PrefsDamagedTest : public PrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamagedTest, IsLoggedKeptAsABackupAndDefaultsGoOn) {
    // Written before any call to Prefs, because the load happens at first use and the file must be
    // there by then.
    WriteFile(File(), GetParam().content);
    LogRecorder log;

    // This getter triggers the load. The file is unusable, so the caller gets its default.
    EXPECT_EQ(Prefs::GetInt("Stars", 4), 4);

    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(AnyContains(log.Errors(), File().string()));
    // The damaged file is moved aside byte for byte, which leaves its place free for the next
    // save.
    EXPECT_EQ(ReadFile(temp / "prefs.json.bad"), GetParam().content);
    EXPECT_FALSE(fs::exists(File()));

    Prefs::SetInt("Stars", 1);
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("Stars"), 1);
    // The save writes a new prefs.json and leaves the backup as it was.
    EXPECT_EQ(ReadFile(temp / "prefs.json.bad"), GetParam().content);
}

// "Array" and "BareString" are valid JSON, but the top level must be an object. "Garbage" needs
// its length of 10 because it begins with a zero byte.
INSTANTIATE_TEST_SUITE_P(Contents, PrefsDamagedTest,
                         ::testing::Values(DamagedCase{"Truncated", "{\"Stars\": 3, \"Mus"},
                                           DamagedCase{"Empty", ""},
                                           DamagedCase{"Garbage", std::string("\0\x01\x02garbage", 10)},
                                           DamagedCase{"Array", "[1, 2, 3]"},
                                           DamagedCase{"BareString", "\"Stars\""},
                                           DamagedCase{"BrokenUtf8", "{\"Name\": \"\xC3\x28\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One value that cannot be read costs that value only: the others load, the key is logged, and the
// file as it was stays beside the prefs as the backup.
struct PartlyReadableCase {
    const char* name;
    std::string content;
    const char* badKey;  // as the log names it
};

// Shown as the case's name in test lists and failures.
void PrintTo(const PartlyReadableCase& c, std::ostream* out) { *out << c.name; }

class PrefsPartlyReadableTest : public PrefsTest, public ::testing::WithParamInterface<PartlyReadableCase> {};

TEST_P(PrefsPartlyReadableTest, KeepsTheReadableValuesAndLogsTheBadKey) {
    const PartlyReadableCase& c = GetParam();
    // Must come before the first getter, which does the loading.
    WriteFile(File(), c.content);
    LogRecorder log;

    EXPECT_EQ(Prefs::GetInt("Stars"), 3);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey(c.badKey));
    ASSERT_EQ(log.Errors().size(), 1u);
    // The key is matched with its quotes and the word "dropped", so an error about another key
    // would not pass.
    EXPECT_TRUE(AnyContains(log.Errors(), std::string("\"") + c.badKey + "\" dropped")) << log.Errors()[0];
    // The backup holds the whole original text, bad value included, since the next save writes the
    // file without it.
    EXPECT_EQ(ReadFile(temp / "prefs.json.bad"), c.content);

    Prefs::SetInt("Stars", 4);
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("Stars"), 4);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    // The second load reads a good file and must not replace the backup.
    EXPECT_EQ(ReadFile(temp / "prefs.json.bad"), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsPartlyReadableTest,
    ::testing::Values(
        PartlyReadableCase{"NumberOutOfRange", R"({"Stars": 3, "Big": 1e400, "Volume": 0.5})", "Big"},
        PartlyReadableCase{"LoneSurrogate", R"({"Stars": 3, "Name": "\ud800", "Volume": 0.5})", "Name"},
        PartlyReadableCase{"BrokenUtf8", "{\"Volume\": 0.5, \"Name\": \"\xC3\x28\", \"Stars\": 3}", "Name"},
        PartlyReadableCase{"NestedValueAfterIt", R"({"Stars": 3, "Bad": [1e999, {"a": 1}], "Volume": 0.5})", "Bad"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, AFileBeyondTheSizeCapIsDamagedAndSetAside) {
    WriteFile(File(), "{\"Stars\": 3}");
    // Grows the file with zero bytes to 16777216 + 1, one byte over the cap; the error names that
    // size.
    fs::resize_file(File(), 16u * 1024u * 1024u + 1u);
    LogRecorder log;
    EXPECT_FALSE(Prefs::HasKey("Stars"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(AnyContains(log.Errors(), "16777217 bytes"));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(fs::file_size(temp / "prefs.json.bad"), 16u * 1024u * 1024u + 1u);

    // Exactly at the cap the file is read as usual.
    Restart();
    // The JSON is 12 bytes long, so 16777204 spaces before it fill the file to exactly 16777216.
    // Leading spaces are valid JSON.
    WriteFile(File(), std::string(16u * 1024u * 1024u - 12u, ' ') + "{\"Stars\": 3}");
    LogRecorder atCap;
    EXPECT_EQ(Prefs::GetInt("Stars"), 3);
    EXPECT_TRUE(atCap.Errors().empty());
}

TEST_F(PrefsTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextLoad) {
    WriteFile(File(), "{\"Stars\": 3}");
    // Pids beyond the system's limit never run; this process does, and may be saving right now.
    const std::string stale = ".prefs.json.tmp-2147483646-0";
    // The name carries the writing process's pid. This one belongs to the running test process, so
    // the clean-up must leave it alone.
    const std::string live = ".prefs.json.tmp-" + std::to_string(::getpid()) + "-7";
    WriteFile(temp / stale, "{\"Stars\": 1");
    WriteFile(temp / live, "{\"Stars\": 2");
    // Has the same dead pid but belongs to another target, so matching the pid alone would be too
    // wide.
    WriteFile(temp / ".other.json.tmp-2147483646-0", "not ours");
    // The load does the clean-up, and the half-written values 1 and 2 in the temporary files must
    // not be taken for the real 3.
    EXPECT_EQ(Prefs::GetInt("Stars"), 3);
    EXPECT_FALSE(fs::exists(temp / stale));
    EXPECT_TRUE(fs::exists(temp / live));
    EXPECT_TRUE(fs::exists(temp / ".other.json.tmp-2147483646-0"));
}

TEST_F(PrefsTest, AnEarlierBackupIsNotOverwritten) {
    WriteFile(temp / "prefs.json.bad", "first damage");
    WriteFile(File(), "second damage");
    LogRecorder log;
    EXPECT_FALSE(Prefs::HasKey("Anything"));

    std::vector<std::string> names = FileNamesIn(temp.path());
    // Two names and no prefs.json: the damaged file was moved to a name of its own, the taken one
    // with a suffix.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "prefs.json.bad");
    EXPECT_EQ(names[1].rfind("prefs.json.bad-", 0), 0u) << names[1];
    EXPECT_EQ(ReadFile(temp / names[0]), "first damage");
    EXPECT_EQ(ReadFile(temp / names[1]), "second damage");
    // The log gives the backup's actual name, so it can be found when it is not the usual one.
    EXPECT_TRUE(AnyContains(log.Errors(), names[1]));
}

TEST_F(PrefsTest, UnusableEntriesAreSkippedAndTheRestIsKept) {
    // "Huge" is above 2147483647 and "Infinite" above the float limit of about 3.4e38. Both still
    // parse as JSON numbers, unlike 1e400, so they cost a warning and not an error. "Big" at 1e20
    // fits a float.
    WriteFile(File(), R"({"Stars": 3, "Volume": 0.5, "Name": "Rocket", "Big": 1e20,
                          "Flag": true, "List": [1], "Nothing": null, "Huge": 99999999999, "Infinite": 1e39})");
    LogRecorder log;
    EXPECT_EQ(Prefs::GetInt("Stars"), 3);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("Name"), "Rocket");
    EXPECT_EQ(Prefs::GetFloat("Big"), 1e20f);
    for (const char* skipped : {"Flag", "List", "Nothing", "Huge", "Infinite"}) {
        EXPECT_FALSE(Prefs::HasKey(skipped)) << skipped;
        EXPECT_TRUE(AnyContains(log.Warnings(), std::string("\"") + skipped + "\"")) << skipped;
    }
    EXPECT_TRUE(log.Errors().empty());
    // An entry of an unusable kind or size does not make the file damaged, so no backup is made.
    EXPECT_FALSE(fs::exists(temp / "prefs.json.bad"));
}

TEST_F(PrefsTest, AFailedSaveKeepsTheOldFileAndTheValuesForALaterTry) {
    Prefs::SetInt("Stars", 1);
    ASSERT_TRUE(Prefs::Save());
    std::string saved = ReadFile(File());

    Prefs::SetInt("Stars", 2);
    engine::SetAtomicWriteFailureForTests(engine::AtomicWriteStage::Write);
    {
        LogRecorder log;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(AnyContains(log.Errors(), File().string()));
    }
    EXPECT_EQ(ReadFile(File()), saved);
    EXPECT_EQ(FileNamesIn(temp.path()), std::vector<std::string>{"prefs.json"});
    // The failed save leaves the new value in memory while the file still holds 1.
    EXPECT_EQ(Prefs::GetInt("Stars"), 2);

    engine::SetAtomicWriteFailureForTests(engine::AtomicWriteStage::None);
    // Nothing was set since the failure, so the values must still count as unsaved or this save
    // would write nothing.
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("Stars"), 2);
}

TEST_F(PrefsTest, SaveReportsAFolderThatCannotExist) {
    WriteFile(temp / "blocker", "x");
    engine::Folders::SetPersistentDataPath(temp / "blocker/data");
    // Needed for the changed folder to take effect, as the file is chosen at first use.
    Restart();
    LogRecorder log;
    Prefs::SetInt("Stars", 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(log.Errors().empty());
}

// A save handed to the background writer lands, and a later synchronous save is never overtaken by
// it: the file ends with the newest values.
TEST_F(PrefsTest, ABackgroundSaveLandsBeforeALaterSave) {
    Prefs::SetInt("Stars", 1);
    Prefs::SaveLater();
    // Waits for the background writer; reading the file earlier could find it missing.
    engine::FinishFileWrites();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File()))["Stars"], 1);

    // Queues several saves in a row, so the synchronous save of 5 meets background work that may
    // still be pending.
    for (int stars = 2; stars <= 4; ++stars) {
        Prefs::SetInt("Stars", stars);
        Prefs::SaveLater();
    }
    Prefs::SetInt("Stars", 5);
    ASSERT_TRUE(Prefs::Save());
    // Gives a late background write the chance to land before the check; if one overtook the save,
    // the file would hold 2, 3 or 4.
    engine::FinishFileWrites();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File()))["Stars"], 5);
    EXPECT_EQ(FileNamesIn(temp.path()), std::vector<std::string>{"prefs.json"});
}

// A background save that fails is logged, keeps the old file, and the values are written at the
// next save even when nothing changed since.
TEST_F(PrefsTest, AFailedBackgroundSaveIsWrittenAgainAtTheNextSave) {
    Prefs::SetInt("Stars", 1);
    ASSERT_TRUE(Prefs::Save());
    const std::string saved = ReadFile(File());

    Prefs::SetInt("Stars", 2);
    {
        LogRecorder log;
        engine::SetAtomicWriteFailureForTests(engine::AtomicWriteStage::Sync);
        Prefs::SaveLater();
        // The failure must stay on until the writer is done; switching it off earlier could let
        // the write succeed.
        engine::FinishFileWrites();
        engine::SetAtomicWriteFailureForTests(engine::AtomicWriteStage::None);
        EXPECT_TRUE(AnyContains(log.Errors(), File().string()));
    }
    EXPECT_EQ(ReadFile(File()), saved);

    // No setter was called in between, so this writes only because the failed save left the values
    // marked as unsaved.
    Prefs::SaveLater();
    engine::FinishFileWrites();
    Restart();
    EXPECT_EQ(Prefs::GetInt("Stars"), 2);
}

}  // namespace
