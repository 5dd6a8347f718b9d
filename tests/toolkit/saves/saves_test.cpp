// Integer preferences keyed by enumeration names, and the save file "Save.json": first run, second
// run, damaged files (reported and left alone) and writes that replace the file whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/saves/prefs_manager.hpp"
#include "toolkit/saves/save_manager.hpp"

namespace {

using engine::LogLevel;
using Pref = PrefsManager::Prefs;

// Compares what the preference wrapper and the save component hold in memory with the bytes on
// disk. The fixture registers a scene whose builder adds a SaveManager; that component reads or
// creates the file in its begin step, so a prepared file has to be written before the scene starts
// and the results are read after a frame has been stepped. Loading the scene again plays a further
// run, which shares only the file with the one before. The text below is matched byte for byte, so
// indentation, member order and the missing final newline all count.
constexpr const char* kFreshFile =
    "{\n"
    "    \"cityIndex\": 0,\n"
    "    \"mg5\": [\n"
    "        {\n"
    "            \"gameType\": -1\n"
    "        }\n"
    "    ]\n"
    "}";

// Binary mode keeps the line ends as they are stored, since the expected texts contain bare
// newlines. A file that cannot be opened gives an empty string instead of an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content and creates the file if needed, but not its folder: the stream does
// not make directories and its state is not checked, so callers create the parent folder first.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

TEST(PrefsManagerTest, IntegersLiveUnderTheMembersNamesAndTheClearListResetsOnlyItsOwn) {
    engine::testing::Harness h;
    EXPECT_EQ(PrefsManager::GetIntPrefs(Pref::Minigame6Save), 0);  // never stored
    PrefsManager::SetIntPrefs(Pref::Minigame6Save, 1);
    // This member is outside the clear list. It is set next to one that is inside, so that
    // ClearPrefs is shown to reset the first to 0 and leave the 7 alone.
    PrefsManager::SetIntPrefs(Pref::LastChosenLevel, 7);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Pref Minigame6Save set to 1"));
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Pref LastChosenLevel set to 7"));
    // Reads the store directly by text, which proves that the key is the member's name and not its
    // number.
    EXPECT_EQ(engine::Prefs::GetInt("Minigame6Save"), 1);
    EXPECT_EQ(PrefsManager::GetIntPrefs(Pref::LastChosenLevel), 7);
    PrefsManager::ClearPrefs();
    EXPECT_EQ(PrefsManager::GetIntPrefs(Pref::Minigame6Save), 0);
    EXPECT_TRUE(engine::Prefs::HasKey("Minigame6Save"));  // stored as 0, not deleted
    EXPECT_EQ(PrefsManager::GetIntPrefs(Pref::LastChosenLevel), 7);
    // Nothing reached the disk: the store saves at its own times.
    EXPECT_FALSE(std::filesystem::exists(engine::Prefs::FilePath()));
}

// Fixture for a run of the save component. The harness member is constructed before SetUp runs, so
// the data folder is asked for with the harness in place.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only registers the builder. No component exists until a test starts or loads the scene,
        // which leaves room to put a file in place first.
        engine::SceneManager::RegisterScene("Saves", [](engine::Scene) {
            engine::GameObject::Create("SaveManager").AddComponent<SaveManager>();
        });
        file = engine::Folders::persistentDataPath() / SaveManager::kFileName;
    }
    // The failure stage is set through a free function and so outlives the fixture. Resetting it
    // here covers a test that leaves early on a failed assertion, which would otherwise make later
    // tests' writes fail.
    void TearDown() override { engine::SetAtomicWriteFailureForTests(engine::AtomicWriteStage::None); }
    // Loads the scene with the component and lets it begin.
    SaveManager& Begin() {
        engine::SceneManager::LoadScene("Saves");
        h.Step(2);
        EXPECT_TRUE(SaveManager::instance);
        return *SaveManager::instance;
    }

    engine::testing::Harness h;
    std::filesystem::path file;
};

TEST_F(SaveFileTest, FirstRunMakesTheFileAndASecondRunReadsItBackUnchanged) {
    h.Start("Saves");
    ASSERT_TRUE(SaveManager::instance);
    EXPECT_TRUE(SaveManager::instance->sv.mg5.empty());  // before the begin step
    h.Step();
    SaveManager& first = *SaveManager::instance;
    EXPECT_EQ(first.path, file);
    EXPECT_EQ(ReadText(file), kFreshFile);
    // The begin step adds one entry of type -1 when there is no file, and the record in memory
    // matches what was written.
    EXPECT_EQ(first.sv, (Save{0, {Minigame5(-1)}}));

    SaveManager& second = Begin();
    EXPECT_NE(&second, &first);
    // If the begin step added its first entry on each run, the list would hold two here.
    EXPECT_EQ(second.sv.mg5.size(), 1u);  // read, not appended to
    EXPECT_EQ(ReadText(file), kFreshFile);

    // What a game adds is kept by the next run.
    second.sv.mg5.emplace_back(2);
    // The entry was added in memory only. The write has to succeed before the next run can be
    // judged by what it reads, hence the fatal assertion.
    ASSERT_TRUE(second.SaveInfo());
    SaveManager& third = Begin();
    EXPECT_EQ(third.sv, (Save{0, {Minigame5(-1), Minigame5(2)}}));
    EXPECT_FALSE(h.HasLog(LogLevel::Error, "SaveManager"));
}

struct DamagedCase {
    const char* name;
    const char* text;
    const char* reason;
};
// GoogleTest finds this overload by argument type and prints the case's short name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// Joins the scene fixture with the parameter interface, so each damaged text gets its own harness
// and its own run of SetUp and TearDown.
class DamagedSaveFile : public SaveFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSaveFile, IsReportedAndLeftAsItIsWithTheFreshRecordKept) {
    const DamagedCase& c = GetParam();
    // Nothing has run yet that would create the data folder, and WriteText would silently write
    // nothing without it.
    std::filesystem::create_directories(file.parent_path());
    WriteText(file, c.text);
    h.Start("Saves");
    h.Step();
    SaveManager& saves = *SaveManager::instance;
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "SaveManager: \"" + file.string() + "\" is damaged (" + c.reason +
                                              "); it is left as it is and not rewritten"));
    // Also holds for the Empty case: a file of zero length counts as damaged, not as a first run,
    // and stays at zero length.
    EXPECT_EQ(ReadText(file), c.text);
    // A first run would hold one entry of type -1 here. The damaged path keeps the plain default
    // record, so the two outcomes can be told apart.
    EXPECT_EQ(saves.sv, Save{});  // the fresh record: no first entry appended
}

// The cases go from the outside in: text that does not parse, a root of the wrong kind, then
// single members. 4294967296 is 2 to the power 32, one past the range of 32 bits, and must be
// refused rather than wrapped to 0. Indices in the reasons count from 0, so the bare 3 after one
// good record is reported as mg5[1]; that good record does not rescue the file. The last argument
// turns each name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSaveFile,
    ::testing::Values(DamagedCase{"Truncated", "{\n    \"cityIndex\": 0,\n    \"mg5\": [\n", "the text is not valid JSON"},
                      DamagedCase{"Empty", "", "the text is not valid JSON"},
                      DamagedCase{"Array", "[1, 2]", "the text is not one JSON object"},
                      DamagedCase{"TextCity", "{\"cityIndex\": \"zero\"}", "cityIndex is not an integer that fits an int"},
                      DamagedCase{"HugeCity", "{\"cityIndex\": 4294967296}", "cityIndex is not an integer that fits an int"},
                      DamagedCase{"ListIsObject", "{\"mg5\": {\"gameType\": 1}}", "mg5 is not an array"},
                      DamagedCase{"RecordIsNumber", "{\"mg5\": [{\"gameType\": 1}, 3]}", "mg5[1] is not an object"},
                      DamagedCase{"FractionalType", "{\"mg5\": [{\"gameType\": 1.5}]}",
                                  "mg5[0].gameType is not an integer that fits an int"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, MissingMembersTakeTheirDefaultsAndUnknownOnesAreDropped) {
    std::filesystem::create_directories(file.parent_path());
    // cityIndex is absent and becomes 0. The empty record becomes type 0, not the -1 that a first
    // run writes, and the second keeps its 2 while "extra" is ignored.
    WriteText(file, R"({"future": true, "mg5": [{}, {"gameType": 2, "extra": [1]}]})");
    h.Start("Saves");
    h.Step();
    EXPECT_EQ(SaveManager::instance->sv, (Save{0, {Minigame5(0), Minigame5(2)}}));
    std::string error;
    EXPECT_EQ(Save::FromJson(ReadText(file), error), (Save{0, {Minigame5(0), Minigame5(2)}}));
    // The unknown member is gone from the disk too, so a successful read is followed by a rewrite
    // of the file in the begin step.
    EXPECT_EQ(ReadText(file).find("future"), std::string::npos);
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileWholeAndIsReported) {
    h.Start("Saves");
    h.Step();
    ASSERT_EQ(ReadText(file), kFreshFile);
    SaveManager& saves = *SaveManager::instance;
    // Makes the record differ from the disk, so a write that got through in spite of the failure
    // would change the text compared below.
    saves.sv.mg5.emplace_back(1);
    for (engine::AtomicWriteStage stage : {engine::AtomicWriteStage::Write, engine::AtomicWriteStage::Rename}) {
        engine::SetAtomicWriteFailureForTests(stage);
        // Without this the error logged in the Write pass would satisfy the check in the Rename
        // pass.
        h.ClearLogs();
        EXPECT_FALSE(saves.SaveInfo());
        EXPECT_GT(h.CountLogs(LogLevel::Error), 0);
        EXPECT_EQ(ReadText(file), kFreshFile);  // never half written
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            // rfind with start position 0 is a test for a prefix. It collects the save file and
            // anything named after it with a suffix, which is how a leftover temporary file would
            // show up.
            if (entry.path().filename().string().rfind("Save.json", 0) == 0) left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{"Save.json"});  // no temporary file left behind
    }
    engine::SetAtomicWriteFailureForTests(engine::AtomicWriteStage::None);
    // The failed attempts did not touch the record in memory, so the same call now writes both
    // entries, -1 and 1.
    EXPECT_TRUE(saves.SaveInfo());
    std::string error;
    EXPECT_EQ(Save::FromJson(ReadText(file), error), (Save{0, {Minigame5(-1), Minigame5(1)}}));
}

}  // namespace
