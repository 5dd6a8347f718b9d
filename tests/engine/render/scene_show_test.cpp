// A scene an asynchronous load activates is shown only once its pictures are in: its vector art is
// rasterized on worker threads over the frames after the activation, those frames show what was
// there before it (never the scene with pictures missing), and the load completes on a frame fixed
// by the pictures' sizes, so headless runs repeat exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/testing/harness.hpp"
#include "engine/testing/picture_compare.hpp"
#include "render_test_support.hpp"

namespace {

using engine::Color32;

const Color32 kSky{40, 80, 200, 255};
const Color32 kDisc{232, 70, 60, 255};

// A red disc on a transparent square, drawn `units` wide at 100 px per unit.
std::shared_ptr<engine::Sprite> DiscSprite() {
    return engine::SpriteLibrary::FromSvgText(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<circle cx="50" cy="50" r="48" fill="#E8463C"/></svg>)",
        "show-disc");
}

// The disc every build of the scene draws (one texture, so a second build finds its raster).
std::shared_ptr<engine::Sprite> gDisc;

void BuildSky(engine::Scene) {
    render_test::MakeCamera(2.f, engine::Color(kSky));
    // 300 x 300 px: due on the next frame after it is asked for.
    auto& disc = render_test::MakeSprite("Disc", gDisc);
    disc.transform().SetLocalScale({3.f, 3.f, 1.f});
}

class SceneShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(400, 400);
        gDisc = DiscSprite();
        engine::SceneManager::RegisterScene("Start", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("Sky", BuildSky);
        h.Start("Start");
        engine::FrameRenderer::Install();
        h.Step();
    }
    void TearDown() override {
        engine::SceneManager::ResetForTests();
        gDisc.reset();
    }

    engine::testing::Harness h;
};

TEST_F(SceneShowTest, AnAsyncLoadShowsItsSceneOnceThePicturesAreIn) {
    engine::AsyncOperationPtr op = engine::SceneManager::LoadSceneAsync("Sky");
    h.Step(3);  // two loading stages, then the activation
    ASSERT_NE(engine::GameObject::Find("Disc"), nullptr);
    EXPECT_FALSE(op->isDone());

    // The frames on the way draw no part of it: the screen stays as the start left it.
    int frames = 0;
    render_test::Frame frame;
    do {
        h.Step();
        ++frames;
        frame = render_test::ReadFrame();
        if (op->isDone()) break;
        EXPECT_EQ(frame.At(200, 200), Color32(0, 0, 0, 255)) << "frame " << frames;
        EXPECT_EQ(frame.At(5, 5), Color32(0, 0, 0, 255)) << "frame " << frames;
    } while (frames < 60);
    // The first pass asks for the disc, which is put in place as that frame starts drawing; the
    // next pass finds everything in, and that frame shows the scene whole as the load completes.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(frame.At(200, 200), kDisc);
    EXPECT_EQ(frame.At(5, 5), kSky);
    const long long made = engine::FrameRenderer::device().rastersMade();
    h.Step();
    EXPECT_EQ(engine::FrameRenderer::device().rastersMade(), made);

    // It matches the scene loaded and drawn at once.
    const render_test::Frame& shown = frame;
    engine::SceneManager::LoadScene("Sky");
    h.Step(2);
    const render_test::Frame direct = render_test::ReadFrame();
    const auto difference = engine::testing::ComparePictures(shown.pixels, direct.pixels, 400, 400);
    EXPECT_TRUE(difference.Matches()) << difference.Describe();
}

TEST_F(SceneShowTest, AScenePreparedBeforeIsShownInTheNextFrame) {
    engine::SceneManager::LoadScene("Sky");
    h.Step(2);  // its rasters are made and kept
    engine::AsyncOperationPtr op = engine::SceneManager::LoadSceneAsync("Sky");
    h.Step(3);
    EXPECT_FALSE(op->isDone());  // the activation: its first pass comes with the next frame's draw
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(render_test::ReadFrame().At(200, 200), kDisc);
}

}  // namespace
