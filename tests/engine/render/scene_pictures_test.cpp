// Every demo scene and the menu, drawn the fast way (fills, rasters at the drawn size, tints baked
// once) and the plain way (every quad through SDL's own scaled, modulated copy) from the same frame
// of the same run: the pictures may differ only in edge anti-aliasing. Comparing within one run
// keeps the check true when a scene's content changes on purpose.
//
// Two scenes are also held against stored pictures (tests/engine/render/pictures/). After a
// deliberate change to "UiDemo" or "RenderDemo", write them again with
//   STARPORT_WRITE_PICTURES=1 build/debug/tests/engine_render_tests --gtest_filter='*ScenePictures*'
// and look at them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demos/audio_demo.hpp"
#include "demos/effects_demo.hpp"
#include "demos/fade_demo.hpp"
#include "demos/message_demo.hpp"
#include "demos/physics_demo.hpp"
#include "demos/placeholder_menu.hpp"
#include "demos/render_demo.hpp"
#include "demos/result_demo.hpp"
#include "demos/tutorial_demo.hpp"
#include "demos/ui_demo.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"
#include "engine/testing/picture_compare.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "framework/messages/message_templates.hpp"
#include "map/level_progress_panel.hpp"
#include "map/main_menu_scene.hpp"
#include "toolkit/tutorials/finger_template.hpp"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct SceneCase {
    const char* scene;
    std::function<void()> registerScene;
    int frames;         // frames stepped before the picture
    bool stored;        // also held against a stored picture
};

const std::vector<SceneCase>& Cases() {
    static const std::vector<SceneCase> cases = {
        {"MainMenu", [] { Core::RegisterMainMenuScene(); }, 90, false},
        {"PlaceholderMenu", [] { Zorv::SceneManagement::RegisterPlaceholderScenes(); }, 30, false},
        {"ResultDemo", [] { GameMap::RegisterLevelProgressPanel(); RegisterResultDemo(); }, 1200, false},
        {"UiDemo", [] { engine::RegisterUiDemo(); }, 60, true},
        {"RenderDemo", [] { engine::RegisterRenderDemo(); }, 60, true},
        {"PhysicsDemo", [] { engine::RegisterPhysicsDemo(); }, 90, false},
        // Frame 61: half-way through the demo's fade, the blended full-screen fill.
        {"FadeDemo", [] { Zorv::RegisterFadeTemplates(); Zorv::RegisterFadeDemo(); }, 61, false},
        {"MessageDemo", [] { Zorv::RegisterMessageTemplates(); Zorv::RegisterMessageDemo(); }, 60, false},
        {"AudioDemo", [] { app::RegisterAudioDemo(); }, 30, false},
        {"TutorialDemo", [] { Zorv_Tutorials::RegisterFingerTemplate(); RegisterTutorialDemo(); }, 90, false},
        {"EffectsDemo", [] { RegisterEffectsDemo(); }, 120, false},
    };
    return cases;
}

std::filesystem::path StoredPicture(const std::string& scene) {
    return std::filesystem::path(STARPORT_TESTS_DIR) / "engine" / "render" / "pictures" / (scene + ".png");
}

class ScenePictures : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ScenePictures, TheFastWayMatchesThePlainWay) {
    const SceneCase& c = Cases()[GetParam()];
    engine::testing::Harness h;
    engine::Screen::SetSize(kWidth, kHeight);
    c.registerScene();
    h.Start(c.scene);
    h.Step(c.frames);

    std::vector<engine::Color32> fast;
    int width = 0, height = 0;
    ASSERT_TRUE(engine::FrameRenderer::ReadLastFrame(fast, width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    auto plainDevice = engine::CreateOffscreenRenderDevice(kWidth, kHeight, engine::OffscreenPath::Plain);
    std::vector<engine::Color32> plain;
    ASSERT_TRUE(engine::FrameRenderer::ReadFrameWith(*plainDevice, plain, width, height));
    const auto d = engine::testing::ComparePictures(fast, plain, kWidth, kHeight);
    EXPECT_TRUE(d.Matches()) << c.scene << ": " << d.Describe();

    if (!c.stored) return;
    const std::filesystem::path file = StoredPicture(c.scene);
    if (std::getenv("STARPORT_WRITE_PICTURES")) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(h.Screenshot(file.string()));
        return;
    }
    auto stored = engine::SpriteLibrary::LoadFile(file);
    ASSERT_TRUE(stored && stored->texture());
    ASSERT_EQ(stored->texture()->width(), kWidth) << file << " is missing or of another size";
    const auto s = engine::testing::ComparePictures(fast, stored->texture()->GetPixels32(), kWidth, kHeight);
    EXPECT_TRUE(s.Matches()) << c.scene << " against " << file << ": " << s.Describe();
}

INSTANTIATE_TEST_SUITE_P(EveryDemoScene, ScenePictures, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Cases()[info.param].scene);
                         });

}  // namespace

// The comparison itself: edge pixels may move, flat areas may not.
TEST(PictureCompare, TellsEdgeAntiAliasingFromAMovedArea) {
    constexpr int w = 16, h = 16;
    const engine::Color32 dark(20, 20, 40, 255), light(230, 230, 250, 255), mid(125, 125, 145, 255);
    std::vector<engine::Color32> square(w * h, dark);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) square[static_cast<std::size_t>(y) * w + x] = light;

    struct Case {
        const char* name;
        std::function<void(std::vector<engine::Color32>&)> change;
        long long changed;
        long long offEdge;
        bool matches;
    };
    const Case cases[] = {
        {"the same picture", [](auto&) {}, 0, 0, true},
        {"a small drift everywhere", [](auto& p) { for (auto& c : p) c.r = static_cast<std::uint8_t>(c.r + 10); }, 0, 0, true},
        {"an edge pixel blended", [&](auto& p) { p[4 * w + 4] = mid; }, 1, 0, true},
        {"a flat pixel changed", [&](auto& p) { p[1 * w + 1] = light; }, 1, 1, false},
        {"the square one pixel over", [&](auto& p) {
             for (int y = 4; y < 12; ++y) {
                 p[static_cast<std::size_t>(y) * w + 4] = dark;
                 p[static_cast<std::size_t>(y) * w + 12] = light;
             }
         }, 16, 0, false},  // only edges moved, but 6 % of the picture: more than edge anti-aliasing
    };
    for (const Case& c : cases) {
        std::vector<engine::Color32> other = square;
        c.change(other);
        const auto d = engine::testing::ComparePictures(square, other, w, h);
        EXPECT_EQ(d.changed, c.changed) << c.name;
        EXPECT_EQ(d.offEdge, c.offEdge) << c.name;
        EXPECT_EQ(d.Matches(), c.matches) << c.name << ": " << d.Describe();
    }
    EXPECT_FALSE(engine::testing::ComparePictures(square, std::vector<engine::Color32>(3), w, h).Matches());
}
