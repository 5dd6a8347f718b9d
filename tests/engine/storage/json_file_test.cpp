/*
 * Checks the file layer below the saved data: whole-file writes that replace the target in one
 * step, and readers that return nothing when a file cannot be used. A failure can be forced at a
 * chosen stage of the write, and the tests then look at the old content, the names left in the
 * folder and the logged errors. The forced failure is shared state, so the fixture switches it off
 * after each test. A missing file is a quiet result, while a file that exists but cannot be used
 * is logged.
 */
#include "engine/storage/json_file.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/engine/storage/storage_test_support.hpp"

namespace engine {

// The stage's own name; gtest finds PrintTo next to the enum, for test lists and failures.
static const char* StageName(AtomicWriteStage stage) {
    // Indexed by the stage's numeric value, so the order must follow the enum. A value past the
    // end, or a negative one turned into a huge size_t, gives "Unknown".
    static const char* const kNames[] = {"None", "Open", "Write", "Sync", "Rename"};
    const auto i = static_cast<std::size_t>(stage);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}
static void PrintTo(AtomicWriteStage stage, std::ostream* out) { *out << StageName(stage); }

}  // namespace engine

namespace {

using namespace storage_test;
using engine::AtomicWriteStage;

class JsonFileTest : public ::testing::Test {
protected:
    void TearDown() override { engine::SetAtomicWriteFailureForTests(AtomicWriteStage::None); }
    TempFolder temp;
};

TEST_F(JsonFileTest, AtomicWriteCreatesFoldersAndReplacesTheOldFile) {
    fs::path file = temp / "saves/slot1.json";
    ASSERT_TRUE(engine::WriteFileAtomically(file, "{\"stars\":1}"));
    // The length is given because the text holds a zero byte: 11 bytes of JSON, a line feed, the
    // zero and "tail" make 17. Without it the string would end after 12.
    ASSERT_TRUE(engine::WriteFileAtomically(file, std::string("{\"stars\":2}\n\0tail", 17)));

    EXPECT_EQ(ReadFile(file), std::string("{\"stars\":2}\n\0tail", 17));
    // One name in the folder shows that the temporary file of neither write stayed behind.
    EXPECT_EQ(FileNamesIn(temp / "saves"), std::vector<std::string>{"slot1.json"});
}

TEST_F(JsonFileTest, EmptyBytesMakeAnEmptyFile) {
    fs::path file = temp / "empty.txt";
    WriteFile(file, "old");
    // Having no bytes to write is still a write: the old content must go and the result counts as
    // success.
    ASSERT_TRUE(engine::WriteFileAtomically(file, ""));
    EXPECT_EQ(fs::file_size(file), 0u);
}

class AtomicWriteFailureTest : public JsonFileTest, public ::testing::WithParamInterface<AtomicWriteStage> {};

// Whatever step fails, the old file is exactly as it was and nothing is left beside it.
TEST_P(AtomicWriteFailureTest, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    fs::path file = temp / "prefs.json";
    WriteFile(file, "{\"old\":1}");
    // Set after the old file is in place, so the failure can hit only the write under test.
    engine::SetAtomicWriteFailureForTests(GetParam());
    LogRecorder log;

    EXPECT_FALSE(engine::WriteFileAtomically(file, "{\"new\":2, \"padding\":\"0123456789\"}"));

    EXPECT_EQ(ReadFile(file), "{\"old\":1}");
    EXPECT_EQ(FileNamesIn(temp.path()), std::vector<std::string>{"prefs.json"});
    // A failed write logs once, and the line names the target the caller asked for.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(AnyContains(log.Errors(), file.string()));

    // With the failure off the same target can be written again, so a failed attempt leaves
    // nothing that blocks the next.
    engine::SetAtomicWriteFailureForTests(AtomicWriteStage::None);
    EXPECT_TRUE(engine::WriteFileAtomically(file, "{\"new\":2}"));
    EXPECT_EQ(ReadFile(file), "{\"new\":2}");
}

// Adapts the stage's name to the signature gtest wants for naming parameterized tests; the call is
// qualified to reach the engine's overload.
std::string StageName(const ::testing::TestParamInfo<AtomicWriteStage>& info) { return engine::StageName(info.param); }

// None is left out because it forces no failure, and the test expects one.
INSTANTIATE_TEST_SUITE_P(Stages, AtomicWriteFailureTest,
                         ::testing::Values(AtomicWriteStage::Open, AtomicWriteStage::Write,
                                           AtomicWriteStage::Sync, AtomicWriteStage::Rename),
                         StageName);

TEST_F(JsonFileTest, WriteFailsWhenAFileBlocksTheFolder) {
    WriteFile(temp / "blocker", "x");
    LogRecorder log;
    // "blocker" is a plain file, so the missing folders below it cannot be created and the write
    // ends before there is a file.
    EXPECT_FALSE(engine::WriteFileAtomically(temp / "blocker/inner/file.json", "{}"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(JsonFileTest, WriteFailsWhenTheTargetIsAFolder) {
    fs::create_directories(temp / "taken");
    LogRecorder log;
    EXPECT_FALSE(engine::WriteFileAtomically(temp / "taken", "{}"));
    EXPECT_TRUE(fs::is_directory(temp / "taken"));
    // The folder survives and no temporary file is left next to it, although its path could not be
    // replaced.
    EXPECT_EQ(FileNamesIn(temp.path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(JsonFileTest, ReadersGiveNoneForMissingFilesWithoutComplaint) {
    // Callers may ask for a file that was not written yet, as on a first start, so absence must
    // leave the log empty.
    LogRecorder log;
    EXPECT_FALSE(engine::ReadFileBytes(temp / "missing.bin").has_value());
    EXPECT_FALSE(engine::ReadJsonFile(temp / "missing.json").has_value());
    EXPECT_TRUE(log.Empty());
}

TEST_F(JsonFileTest, ReadersReportWhatTheyCannotUse) {
    // Two kinds of unusable input: a path that exists but is a folder, and JSON cut off after the
    // colon.
    fs::create_directories(temp / "folder.json");
    WriteFile(temp / "broken.json", "{\"stars\": ");
    LogRecorder log;

    EXPECT_FALSE(engine::ReadFileBytes(temp / "folder.json").has_value());
    EXPECT_FALSE(engine::ReadJsonFile(temp / "broken.json").has_value());
    EXPECT_TRUE(AnyContains(log.Errors(), (temp / "folder.json").string()));
    EXPECT_TRUE(AnyContains(log.Errors(), (temp / "broken.json").string()));
}

TEST_F(JsonFileTest, ReadersReturnTheWholeFile) {
    // Fourteen bytes: a three-byte mark, "line", CR LF, a zero, "end" and the literal's own
    // closing zero. Text-mode translation, mark stripping or stopping at a zero would each change
    // them.
    std::string bytes("\xEF\xBB\xBFline\r\n\0end", 14);
    WriteFile(temp / "data.bin", bytes);
    WriteFile(temp / "record.json", "{\"name\": \"Ракета\"}");
    EXPECT_EQ(engine::ReadFileBytes(temp / "data.bin"), bytes);
    // The result is the text as written, spaces included, and not a parsed value; the parse
    // decides only whether there is a result.
    EXPECT_EQ(engine::ReadJsonFile(temp / "record.json"), "{\"name\": \"Ракета\"}");
}

}  // namespace
