// The files that numbered screenshots (--screenshot-at) go to.
#include <gtest/gtest.h>

#include "engine/runtime/runtime.hpp"

namespace {

TEST(ScreenshotPath, TheFrameNumberGoesBeforeTheFilesOwnExtension) {
    const struct {
        const char* base;
        int frame;
        const char* expected;
    } cases[] = {
        {"shots/menu.png", 3, "shots/menu-3.png"},
        {"/a/v1.0/shot", 3, "/a/v1.0/shot-3.png"},   // a dot in a folder is no extension
        {"/a/v1.0/shot.png", 12, "/a/v1.0/shot-12.png"},
        {"shot", 1, "shot-1.png"},
        {"archive.tar.png", 2, "archive.tar-2.png"},  // only the last extension moves
        {".hidden", 4, ".hidden-4.png"},             // a leading dot names the file
    };
    for (const auto& c : cases) EXPECT_EQ(engine::ScreenshotPathForFrame(c.base, c.frame), c.expected) << c.base;
}

}  // namespace
