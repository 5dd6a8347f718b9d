/*
 * Checks loading, finding and listing of resource files against a small tree that is written to
 * disk again for each test. The fixture builds the tree in a scratch folder, points Resources at
 * it and clears that root afterwards, because the root is static state that would otherwise carry
 * over into later tests. The tests share one set of files, so a file added for one of them can
 * change the listings another expects. Log recorders start after the tree stands and show whether
 * a lookup failed silently or with an error.
 */
#include "engine/storage/resources.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/storage/storage_test_support.hpp"
#include "tests/support/case_name.hpp"

namespace {

using namespace storage_test;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp / "resources";
        // Lies next to the root, not in it, so "../secret" has a real target and an empty result
        // there means a refusal, not a missing file.
        WriteFile(temp / "secret.txt", "outside the root");
        WriteFile(root / "LanguageText/en.txt", "hello");
        WriteFile(root / "Records/level.json", "{\"stars\": 3}");
        WriteFile(root / "Records/layout.xml", "<layout/>");
        WriteFile(root / "Records/table.csv", "a,b");
        // The length is given because the first byte is zero; built from the literal alone, the
        // string would end there and be empty.
        WriteFile(root / "Records/blob.bytes", std::string("\0\1\2", 3));
        WriteFile(root / "Records/plain", "no extension");
        // Shares its stem with both.json, so the text loader and the JSON loader must pick
        // different files for "Records/both".
        WriteFile(root / "Records/both.txt", "text wins");
        WriteFile(root / "Records/both.json", "{\"json\": \"loses\"}");
        WriteFile(root / "Records/notes.txt", "not a record");
        WriteFile(root / "Records/broken.json", "{\"stars\": ");
        WriteFile(root / "Sprites/Map/rocket.svg", "<svg/>");
        WriteFile(root / "Sprites/Map/rocket.png", "png");
        WriteFile(root / "Sprites/Map/Ground/tree.svg", "<svg/>");
        WriteFile(root / "Sprites/Map/cloud.svg", "<svg/>");
        WriteFile(root / "Sprites/Map/readme.md", "not a sprite");
        WriteFile(root / "Sprites/Map/.hidden.svg", "editor leftovers");
        // The file name has no leading dot but its folder does, so a listing must skip hidden
        // folders as well as hidden files.
        WriteFile(root / "Sprites/Map/.cache/old.svg", "editor leftovers");
        // A folder whose name looks like a sprite file, for the check that a matching name is not
        // enough.
        fs::create_directories(root / "Sprites/Folder.svg");
        Resources::SetRoot(root);
    }
    // Runs before the members are destroyed, so Resources lets go of the root before the scratch
    // folder is deleted.
    void TearDown() override { Resources::SetRoot({}); }

    TempFolder temp;
    fs::path root;
};

struct TextCase {
    const char* path;
    std::optional<std::string> expected;
};

// GoogleTest finds this overload through the type's own namespace and uses it to show the path in
// place of the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class ResourcesTextTest : public ResourcesTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ResourcesTextTest, LoadsByPathWithoutExtension) {
    LogRecorder log;
    EXPECT_EQ(Resources::LoadText(GetParam().path), GetParam().expected);
    EXPECT_TRUE(log.Empty()) << "a missing resource is the caller's business";
}

// A path may name its extension or leave it out. A missing file, a folder and the empty path all
// give nullopt. For "Records/both" the text file is chosen ahead of the JSON one.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResourcesTextTest,
    ::testing::Values(TextCase{"LanguageText/en", "hello"}, TextCase{"Records/level", "{\"stars\": 3}"},
                      TextCase{"Records/layout", "<layout/>"}, TextCase{"Records/table", "a,b"},
                      TextCase{"Records/blob", std::string("\0\1\2", 3)},
                      TextCase{"Records/plain", "no extension"},
                      TextCase{"Records/level.json", "{\"stars\": 3}"}, TextCase{"Records/both", "text wins"},
                      TextCase{"./LanguageText/en", "hello"}, TextCase{"LanguageText/ru", std::nullopt},
                      TextCase{"Nowhere/at/all", std::nullopt}, TextCase{"Records", std::nullopt},
                      TextCase{"", std::nullopt}),
    [](const auto& info) { return testnames::Sanitised(info.param.path); });

TEST_F(ResourcesTest, RecordsAreJsonFiles) {
    LogRecorder log;
    EXPECT_EQ(Resources::LoadJsonText("Records/level"), "{\"stars\": 3}");
    EXPECT_EQ(Resources::LoadJsonText("Records/both"), "{\"json\": \"loses\"}");
    EXPECT_EQ(Resources::LoadJsonText("Records/notes"), std::nullopt);
    EXPECT_EQ(Resources::LoadJsonText("Records/missing"), std::nullopt);
    EXPECT_TRUE(log.Empty());

    // An absent record stays silent, but one that exists and does not parse gives a single error
    // with its full path.
    EXPECT_EQ(Resources::LoadJsonText("Records/broken"), std::nullopt);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(AnyContains(log.Errors(), (root / "Records/broken.json").string()));
}

TEST_F(ResourcesTest, FindsTheFirstListedExtension) {
    // Both rocket files exist, so the order of the extension list alone decides which one is
    // returned.
    EXPECT_EQ(Resources::FindFile("Sprites/Map/rocket", {".png", ".svg"}), root / "Sprites/Map/rocket.png");
    EXPECT_EQ(Resources::FindFile("Sprites/Map/rocket", {".svg", ".png"}), root / "Sprites/Map/rocket.svg");
    EXPECT_EQ(Resources::FindFile("Sprites/Map/cloud", {".png", ".svg"}), root / "Sprites/Map/cloud.svg");
    EXPECT_EQ(Resources::FindFile("Sprites/Map/cloud.svg"), root / "Sprites/Map/cloud.svg");
    EXPECT_TRUE(Resources::Exists("Sprites/Map/Ground/tree", {".svg"}));
    EXPECT_FALSE(Resources::Exists("Sprites/Map/Ground/tree", {".png"}));
    EXPECT_FALSE(Resources::Exists("Sprites/Folder", {".svg"})) << "a folder is not a resource";
    EXPECT_FALSE(Resources::Exists("Sprites/Map"));
}

TEST_F(ResourcesTest, ListsFilesInPathOrderWithoutExtensions) {
    // Upper case sorts before lower case, which puts Ground/tree ahead of cloud. The rocket has
    // two matching files but is listed once, since both shorten to the same name.
    EXPECT_EQ(
        Resources::ListFiles("Sprites/Map", {".svg", ".png"}),
        (std::vector<std::string>{"Sprites/Map/Ground/tree", "Sprites/Map/cloud", "Sprites/Map/rocket"}));
    EXPECT_EQ(Resources::ListFiles("Sprites/Map/", {".png"}),
              (std::vector<std::string>{"Sprites/Map/rocket"}));
    // An empty extension list accepts every extension, so readme appears, while names starting
    // with a dot are still left out.
    EXPECT_EQ(Resources::ListFiles("Sprites/Map", {}),
              (std::vector<std::string>{"Sprites/Map/Ground/tree", "Sprites/Map/cloud", "Sprites/Map/readme",
                                        "Sprites/Map/rocket"}));
    EXPECT_EQ(Resources::ListFiles("LanguageText"), (std::vector<std::string>{"LanguageText/en"}));
    EXPECT_EQ(Resources::ListFiles("", {".xml"}), (std::vector<std::string>{"Records/layout"}));
    EXPECT_TRUE(Resources::ListFiles("Nowhere").empty());
    EXPECT_TRUE(Resources::ListFiles("LanguageText/en.txt").empty()) << "a file is not a folder";
}

// Each path would reach secret.txt (or a system file) if it were followed.
TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
    // The last path resolves to a place inside the root and is refused too, so a ".." in the
    // middle is enough.
    for (const char* path :
         {"../secret", "../secret.txt", "Records/../../secret", "/etc/passwd", "LanguageText/../en"}) {
        SCOPED_TRACE(path);
        // Made anew for each path, so the count below starts from zero: five calls, one error
        // each.
        LogRecorder log;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_EQ(Resources::LoadJsonText(path), std::nullopt);
        EXPECT_FALSE(Resources::Exists(path, {".txt"}));
        EXPECT_EQ(Resources::FindFile(path, {".txt"}), std::nullopt);
        EXPECT_TRUE(Resources::ListFiles(path).empty());
        EXPECT_EQ(log.Errors().size(), 5u);
        EXPECT_TRUE(AnyContains(log.Errors(), path));
    }
    // The parent folder does contain entries, so an empty list shows that it was not read.
    EXPECT_TRUE(Resources::ListFiles("..").empty());
}

TEST_F(ResourcesTest, RootComesFromTheOverrideThenTheEnvironment) {
    TempFolder other;
    WriteFile(other / "LanguageText/en.txt", "from the environment");
    // Declared after the folder it points to, so the variable is restored before that folder is
    // removed.
    ScopedEnv env("STARPORT_RESOURCES", other.path().string());

    EXPECT_EQ(Resources::root(), root);
    EXPECT_EQ(Resources::LoadText("LanguageText/en"), "hello");
    // Clearing the override takes effect at once: the next call reads the variable, not a
    // remembered root.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::root(), other.path());
    EXPECT_EQ(Resources::LoadText("LanguageText/en"), "from the environment");
}

TEST_F(ResourcesTest, WithoutOverridesTheBuildsResourcesFolderIsUsed) {
    ScopedEnv env("STARPORT_RESOURCES", std::nullopt);
    Resources::SetRoot({});
    EXPECT_EQ(Resources::LoadText("Tests/resource_root_marker"), "resources root found\n");
}

}  // namespace
