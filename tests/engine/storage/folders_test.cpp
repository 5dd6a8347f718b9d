/*
 * Checks where the engine puts its data, cache and working folders: at an explicit override, below
 * a data root, or at the defaults taken from the XDG variables, HOME and the app name. Folders
 * keeps its settings in static state, so the fixture resets them before and after each test. Paths
 * and environment values point into a temporary folder, which keeps the data and cache tests out
 * of the user's real folders. Setting a path touches nothing on disk; asking for it creates the
 * folder.
 */
#include "engine/storage/folders.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/storage/storage_test_support.hpp"

namespace {

using namespace storage_test;
using engine::Folders;

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { Folders::ResetToDefaults(); }
    // Runs before temp is destroyed, so no override still points into the temporary folder once
    // that is gone.
    void TearDown() override { Folders::ResetToDefaults(); }
    TempFolder temp;
};

TEST_F(FoldersTest, OverridesAreReturnedAndCreatedOnDemand) {
    Folders::SetPersistentDataPath(temp / "save/deep");
    Folders::SetTemporaryCachePath(temp / "scratch");
    Folders::SetWorkingFolder(temp / "work");
    // The setters store the path without creating it; the getters below do the creating, including
    // the missing parent "save".
    EXPECT_FALSE(fs::exists(temp / "save/deep"));

    EXPECT_EQ(Folders::persistentDataPath(), temp / "save/deep");
    EXPECT_EQ(Folders::temporaryCachePath(), temp / "scratch");
    EXPECT_EQ(Folders::workingFolder(), temp / "work");
    EXPECT_TRUE(fs::is_directory(temp / "save/deep"));
    EXPECT_TRUE(fs::is_directory(temp / "scratch"));
    EXPECT_TRUE(fs::is_directory(temp / "work"));
}

TEST_F(FoldersTest, DataRootPutsDataAndCacheBelowIt) {
    // One call moves both folders, to fixed names below the root, and they must stay apart.
    Folders::SetDataRoot(temp.path());
    EXPECT_EQ(Folders::persistentDataPath(), temp / "data");
    EXPECT_EQ(Folders::temporaryCachePath(), temp / "cache");
    EXPECT_NE(Folders::persistentDataPath(), Folders::temporaryCachePath());
}

TEST_F(FoldersTest, EmptyOverrideGoesBackToTheDefault) {
    // The default is steered into the temporary folder, so the expected path is known and nothing
    // is created in the real home.
    ScopedEnv data("XDG_DATA_HOME", (temp / "xdg").string());
    Folders::SetPersistentDataPath(temp / "override");
    // An empty path clears the override set just before, and the lookup goes back to XDG_DATA_HOME
    // with the app name added.
    Folders::SetPersistentDataPath({});
    EXPECT_EQ(Folders::persistentDataPath(), temp / "xdg/StarPort");
}

TEST_F(FoldersTest, WorkingFolderDefaultsToTheCurrentFolder) {
    EXPECT_EQ(Folders::workingFolder(), fs::current_path());
}

struct DefaultCase {
    std::string name;
    std::optional<std::string> xdgBelowTemp;  // nullopt: unset; a relative value is used as written
    bool xdgAbsolute;
    std::string expectedDataBelowTemp;
    std::string expectedCacheBelowTemp;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const DefaultCase& c, std::ostream* out) { *out << c.name; }

// Takes the reset and the temporary folder from FoldersTest and adds the case as a parameter.
class FoldersDefaultTest : public FoldersTest, public ::testing::WithParamInterface<DefaultCase> {};

// The XDG variables count only when absolute; otherwise the folders go below HOME.
TEST_P(FoldersDefaultTest, FollowsTheXdgRules) {
    const DefaultCase& c = GetParam();
    // Gives each variable its own leaf, so mixing up the two would show: in the "Absolute" case
    // data becomes temp/xdg/data and cache temp/xdg/cache. Other values pass through unchanged.
    auto value = [&](const char* leaf) -> std::optional<std::string> {
        if (!c.xdgBelowTemp) return std::nullopt;
        return c.xdgAbsolute ? (temp / *c.xdgBelowTemp / leaf).string() : *c.xdgBelowTemp;
    };
    ScopedEnv home("HOME", (temp / "home").string());
    ScopedEnv data("XDG_DATA_HOME", value("data"));
    ScopedEnv cache("XDG_CACHE_HOME", value("cache"));

    EXPECT_EQ(Folders::persistentDataPath(), temp / c.expectedDataBelowTemp);
    EXPECT_EQ(Folders::temporaryCachePath(), temp / c.expectedCacheBelowTemp);
    // The test never creates "home", so the whole chain, such as home/.local/share/StarPort, has
    // to be made by the getter.
    EXPECT_TRUE(fs::is_directory(temp / c.expectedDataBelowTemp));
}

// Only "Absolute" is expected below the XDG values; the other rows share the fallback below HOME.
// The lambda turns each row's name into the test's name, so names must be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Variables, FoldersDefaultTest,
    ::testing::Values(
        DefaultCase{"Unset", std::nullopt, false, "home/.local/share/StarPort", "home/.cache/StarPort"},
        DefaultCase{"Absolute", "xdg", true, "xdg/data/StarPort", "xdg/cache/StarPort"},
        DefaultCase{"Relative", "relative/xdg", false, "home/.local/share/StarPort", "home/.cache/StarPort"},
        DefaultCase{"Empty", "", false, "home/.local/share/StarPort", "home/.cache/StarPort"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FoldersTest, AppNameNamesTheDefaultFolders) {
    ScopedEnv data("XDG_DATA_HOME", (temp / "xdg").string());
    EXPECT_EQ(Folders::appName(), "StarPort");
    // The name is read when the path is asked for, so changing it after the start moves the
    // default folder.
    Folders::SetAppName("StarPortBeta");
    EXPECT_EQ(Folders::persistentDataPath(), temp / "xdg/StarPortBeta");
}

TEST_F(FoldersTest, AppNamesThatAreNotOneFolderAreRefused) {
    // A name becomes one path component. With "../../etc" the data folder would land outside its
    // parent, and "a/b" would make two levels.
    for (const char* name : {"", "..", ".", "a/b", "../../etc"}) {
        // A new recorder for each name, so the count of one error belongs to that name alone.
        LogRecorder log;
        Folders::SetAppName(name);
        EXPECT_EQ(Folders::appName(), "StarPort") << name;
        EXPECT_EQ(log.Errors().size(), 1u) << name;
    }
}

TEST_F(FoldersTest, AFolderThatCannotBeMadeIsReportedOnceAndStillReturned) {
    // A plain file stands where the parent folder should be, so creating "blocker/data" must fail.
    WriteFile(temp / "blocker", "a file where a folder should go");
    Folders::SetPersistentDataPath(temp / "blocker/data");
    LogRecorder log;
    EXPECT_EQ(Folders::persistentDataPath(), temp / "blocker/data");
    // The second call returns the same path without another error, so a caller asking often does
    // not flood the log.
    EXPECT_EQ(Folders::persistentDataPath(), temp / "blocker/data");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(AnyContains(log.Errors(), (temp / "blocker/data").string()));
}

}  // namespace
