// The decorated map and the level chooser as the child sees them at 1280 x 720, probed pixel by
// pixel, with no missing art and nothing logged missing. STARPORT_MAP_SHOTS=<folder> keeps the
// pictures.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/math/color32.hpp"
#include "engine/render/frame_renderer.hpp"
#include "map/chooser/level_chooser_scene.hpp"
#include "map/point_on_map.hpp"
#include "tests/map/decor/decor_fixture.hpp"
#include "tests/map/level_map/map_fixture.hpp"
#include "tests/map/pixel_probes.hpp"

namespace decor_test {
namespace {

using namespace Varnok::Map;
using engine::GameObject;
using engine::Vector3;
using map_test::MagentaPixels;
using map_test::Near;
using map_test::Pixel;

// MapTest's constructor runs before this class's own, so the harness is already started and the
// map registered when the body below begins. Each test then opens a scene, lets simulated time
// pass, takes a shot and compares pixels of the last frame with the colours the art is painted in.
class DecorPictureTest : public map_test::MapTest {
protected:
    DecorPictureTest() {
        // The reset comes first because it drops the decorations builder and empties the template
        // registry; anything put there earlier would be lost before the scene is built.
        ResetDecorStatics();
        GameMap::RegisterMapDecorations();
        GameMap::RegisterLevelChooser();
    }
    // Runs before the base destructor, so the map's own statics are reset after these. PointOnMap
    // is included because the chooser test changes its selected level and stored stars.
    ~DecorPictureTest() override {
        ResetDecorStatics();
        GameMap::PointOnMap::ResetForTests();
    }
    // The picture goes to the harness's data folder unless the environment variable names another
    // one. A failed assertion leaves only this helper, and the calling test goes on.
    void Shoot(const char* name) {
        std::filesystem::path shot = h.dataDir() / name;
        if (const char* keep = std::getenv("STARPORT_MAP_SHOTS")) shot = std::filesystem::path(keep) / name;
        ASSERT_TRUE(h.Screenshot(shot.string()));
    }
    static engine::Color32 At(const Vector3& world) {
        const engine::Vector2 p = ScreenOf(world);
        // ScreenOf counts rows from the bottom while Pixel counts them from the top, so y is
        // flipped for a frame 720 high: a point at y = 100.4 is read from row 619.
        return Pixel(static_cast<int>(p.x), 720 - 1 - static_cast<int>(p.y));
    }
    // Pixels near `hex` within `radius` screen pixels of a world point (every second pixel).
    static int PixelsNear(const Vector3& world, const char* hex, int radius, int tolerance) {
        std::vector<engine::Color32> frame;
        int w = 0, hgt = 0;
        // If the read fails, w and hgt stay 0, so every sample below is out of bounds and the
        // count is 0.
        EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(frame, w, hgt));
        const engine::Color32 want(engine::Color::FromHex(hex));
        const engine::Vector2 p = ScreenOf(world);
        int n = 0;
        // The area is a square, not a circle. Radius 40 gives 41 x 41 = 1681 samples, so a caller
        // asking for more than 10 hits wants only a small patch of the colour.
        for (int y = -radius; y <= radius; y += 2) {
            for (int x = -radius; x <= radius; x += 2) {
                const int px = static_cast<int>(p.x) + x, py = static_cast<int>(p.y) + y;  // rows from the bottom
                // Samples beyond the frame are skipped, so a point near an edge yields fewer hits
                // and a point far outside yields none.
                if (px < 0 || py < 0 || px >= w || py >= hgt) continue;
                const engine::Color32 c = frame[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)];
                // The comparison adds 1 or 0. Each channel must be within the tolerance on its
                // own; alpha is ignored.
                n += std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
            }
        }
        return n;
    }
    void ExpectNothingMissing() {
        EXPECT_EQ(MagentaPixels(), 0);
        EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "not in resources"));
        EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "not found"));
        EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "no part named"));
        EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "to send"));
    }
    // A meteor on screen, clear of the levels and the saucer, or none.
    static MapMeteorObj* ClearMeteor() {
        // Returns the first match, or null so that a caller can keep stepping and ask again. The
        // map must be open, since the saucer is looked up by name.
        for (MapMeteorObj* m : engine::FindObjectsOfType<MapMeteorObj>()) {
            const Vector3 p = m->transform().position();
            if (!Extensions::IsVisible(m->transform()) || std::abs(p.x) > 15.f || p.y < 12.f || p.y > 28.f) continue;
            bool clear = true;
            for (MapItem* level : engine::FindObjectsOfType<MapItem>()) {
                const Vector3 d = level->transform().position() - p;
                // Squared distances in the map plane, with z ignored: a level 3 across and 2 up
                // gives 13 against 12.25 and is far enough, while 3 across and 1 up gives 10 and
                // is too close.
                clear = clear && d.x * d.x + d.y * d.y > 3.5f * 3.5f;
            }
            const Vector3 u = GameObject::Find("UfoSpace")->transform().position() - p;
            if (clear && u.x * u.x + u.y * u.y > 3.f * 3.f) return m;
        }
        return nullptr;
    }
};

TEST_F(DecorPictureTest, TheGroundWithCarsWavesTheDishAndTheSaucer) {
    Open();
    h.RunFor(3.f);
    Shoot("decor_ground.png");
    int carsSeen = 0;
    for (MapCar* car : engine::FindObjectsOfType<MapCar>()) {
        if (car->gameObject().name == "PadCar") continue;
        const Vector3 p = car->transform().position();
        // At orthographic size 5 and 16:9 the view is about 17.8 units wide. This 16.5 unit window
        // leaves out cars near its edges, whose bodies could be cut off.
        if (p.x < -8.f || p.x > 8.5f) continue;
        ++carsSeen;
        const std::string& name = car->gameObject().name;
        // The name's prefix picks the body colour; a car that is neither a fuel truck nor a bus is
        // expected in orange.
        const char* body = name.starts_with("FuelTruck") ? "#FFC83D" : name.starts_with("Bus") ? "#2BB5A8" : "#FF8C42";
        EXPECT_GT(PixelsNear(p, body, 40, 30), 10) << name << " at " << p.x;
    }
    // Without this the loop would pass with no car in the window at all.
    EXPECT_GE(carsSeen, 1);
    EXPECT_GT(PixelsNear(GameObject::Find("WaterWave (1)")->transform().position(), "#FFFFFF", 60, 20), 20) << "a wave";
    // One unit is 72 pixels here (720 rows over 10 units), so the probe sits about 10 pixels below
    // the saucer's centre.
    EXPECT_TRUE(Near(At(GameObject::Find("UfoSmashed")->transform().position() + Vector3{0.f, -0.14f, 0.f}), "#B8C2D6", 30))
        << "the saucer";
    EXPECT_TRUE(Near(At(GameObject::Find("PadRocket")->transform().position() + Vector3{0.f, -0.1f, 0.f}), "#FFFFFF", 30))
        << "the pad's rocket";
    ExpectNothingMissing();
}

TEST_F(DecorPictureTest, TheSpaceSideWithMeteorsTheSaucerAndTheSatellitesThenAnExplosion) {
    Open();
    // The opening camera move is over by now, so the screen point worked out for the tap still
    // lies on the rocket.
    h.RunFor(1.6f);
    TapRocket();
    h.RunFor(7.f);
    MapMeteorObj* meteor = nullptr;
    // Meteors move, so the test waits up to 30 s for one with nothing close by: a neighbour could
    // cover its colour or take the tap meant for it.
    ASSERT_TRUE(h.RunUntil([&] { return (meteor = ClearMeteor()) != nullptr; }, 30.f));
    Shoot("decor_space.png");
    // This refers to the name inside the meteor's own object, so it is read only before the tap
    // destroys that object.
    const std::string& rock = meteor->gameObject().name;
    const char* colour = rock.starts_with("Rock (1)") ? "#FF8C42" : rock.starts_with("Rock (2)") ? "#8E6CEF" : "#B08A6A";
    EXPECT_GT(PixelsNear(meteor->transform().position(), colour, 30, 30), 10) << rock;
    for (const char* sputnik : {"Sputnik (1)", "Sputnik (2)"}) {
        EXPECT_TRUE(Near(At(GameObject::Find(sputnik)->transform().position()), "#FFC83D", 30)) << sputnik;
    }
    EXPECT_TRUE(Near(At(GameObject::Find("MapEarth")->transform().position()), "#3D7BFF", 30)) << "the Earth";
    const Vector3 ufo = GameObject::Find("UfoSpace")->transform().position();
    // The saucer may be out of view at this moment; its colour is checked only when it can be
    // seen.
    if (Extensions::IsVisible(GameObject::Find("UfoSpace")->transform())) {
        EXPECT_GT(PixelsNear(ufo + Vector3{0.f, -0.3f, 0.f}, "#8E6CEF", 30, 30), 10) << "the saucer";
    }
    ExpectNothingMissing();

    // A tap on the meteor: it is gone and a burst of star sparks stands where it was.
    const Vector3 at = meteor->transform().position();
    // The Ref turns empty once the meteor is destroyed, whereas the raw pointer would dangle. The
    // position was copied above for the same reason.
    engine::Ref<MapMeteorObj> tapped = meteor;
    TapWorld(at);
    h.Step(20);
    EXPECT_FALSE(tapped);
    Shoot("decor_explosion.png");
    // After 20 frames the sparks have spread, hence the wide area, the looser tolerance and the
    // low count.
    EXPECT_GT(PixelsNear(at, "#FFC83D", 110, 40), 8) << "the sparks";
    ExpectNothingMissing();
}

TEST_F(DecorPictureTest, TheChooserFreshAndAfterPointOneWithTwoStars) {
    engine::SceneManager::LoadScene(GameMap::kLevelChooserScene);
    h.RunFor(2.5f);
    Shoot("chooser_fresh.png");
    // 1280 / 1920: the canvas at two thirds. Point 1 at (-800, -360) from the centre, point 2 at
    // (-420, -330).
    const auto onScreen = [](float x, float y) { return Pixel(static_cast<int>(640 + x * 2 / 3), static_cast<int>(360 - y * 2 / 3)); };
    EXPECT_TRUE(Near(onScreen(-800.f, -360.f + 40.f), "#E8463C", 30)) << "point 1 open, in rocket red";
    // In a negative check the wider tolerance is the stricter one: a red only slightly faded would
    // still count as near and fail.
    EXPECT_FALSE(Near(onScreen(-420.f, -330.f + 40.f), "#E8463C", 60)) << "point 2 locked, clearly duller";
    EXPECT_TRUE(Near(onScreen(-420.f, -330.f - 20.f), "#FFC83D", 40)) << "its padlock";
    EXPECT_TRUE(Near(onScreen(830.f, -410.f + 55.f), "#FFFFFF", 30)) << "the switch button";
    ExpectNothingMissing();

    // The point is chosen first because SetLevelDone takes only the stars, here 2, and applies
    // them to the selected level.
    GameMap::PointOnMap::selectedLevel = 1;
    GameMap::PointOnMap::SetLevelDone(2);
    engine::SceneManager::LoadScene(GameMap::kLevelChooserScene);
    h.RunFor(3.f);
    Shoot("chooser_point1_two_stars.png");
    EXPECT_TRUE(Near(onScreen(-800.f - 60.f, -360.f + 100.f), "#FFC83D", 40)) << "the first star";
    EXPECT_TRUE(Near(onScreen(-800.f, -360.f + 112.f), "#FFC83D", 40)) << "the second star";
    // The third star's place mirrors the first's about the point, so a star drawn there by mistake
    // would be caught.
    EXPECT_FALSE(Near(onScreen(-800.f + 60.f, -360.f + 100.f), "#FFC83D", 40)) << "no third star";
    EXPECT_TRUE(Near(onScreen(-420.f, -330.f + 40.f), "#E8463C", 30)) << "point 2 open now";
    ExpectNothingMissing();
}

}  // namespace
}  // namespace decor_test
