// The map as the child sees it at 1280 x 720: the ground on a fresh install, the rocket mid-flight
// and the space side after the flight, probed pixel by pixel, with no missing art and nothing
// logged missing. STARPORT_MAP_SHOTS=<folder> keeps the pictures.
#include <cstdlib>
#include <filesystem>

#include "tests/map/level_map/map_fixture.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "tests/map/pixel_probes.hpp"

namespace map_test {
namespace {

class MapPictureTest : public MapTest {
protected:
    void Shoot(const char* name) {
        std::filesystem::path shot = h.dataDir() / name;
        if (const char* keep = std::getenv("STARPORT_MAP_SHOTS")) shot = std::filesystem::path(keep) / name;
        ASSERT_TRUE(h.Screenshot(shot.string()));
    }
    // The pixel (from the top left) where a world point shows.
    static engine::Color32 At(const engine::Vector3& world) {
        const engine::Vector2 p = ScreenOf(world);
        return Pixel(static_cast<int>(p.x), 720 - 1 - static_cast<int>(p.y));
    }
    void ExpectNothingMissing() {
        EXPECT_EQ(MagentaPixels(), 0);
        EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "not in resources"));
        EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "not found"));
    }
};

TEST_F(MapPictureTest, TheGroundOnAFreshInstallShowsTheFirstLevelGlowingAndNoTickets) {
    Open();
    h.RunFor(2.f);
    Shoot("map_ground_fresh.png");
    EXPECT_TRUE(Near(Pixel(640, 20), "#8FD3FF", 16)) << "the sky";
    EXPECT_TRUE(Near(At(Rocket().transform().position() + engine::Vector3{0.f, 1.2f, 0.f}), "#E8463C", 30)) << "the rocket's nose";
    EXPECT_TRUE(Near(At(engine::GameObject::Find("PlayButton")->transform().position() + engine::Vector3{-0.5f, 0.f, 0.f}),
                     "#4CC76A", 30))
        << "the play button";
    // The counter: its gold ticket in the corner and the count 0.
    engine::Transform& ticket = *GameMap::TicketObjController::instance->ticketPanelPos;
    EXPECT_TRUE(Near(At(ticket.position() + engine::Vector3{-0.4f, 0.25f, 0.f}), "#FFC83D", 20)) << "the ticket";
    EXPECT_EQ(Counter().textTicketCounter->text, "0");
    // The first level open and glowing, the second grey behind its padlock.
    EXPECT_TRUE(LevelAt(0).isNext);
    engine::Transform* light = LevelAt(0).transform().Find("MapTouchLight");
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->gameObject().activeSelf());
    EXPECT_TRUE(light->gameObject().GetComponent<engine::ParticleSystem>()->isPlaying());
    // The suitcase of the locked scanner level shows pale: far from its own orange.
    const engine::Vector3 scanner = Level(Scenes::Minigame1_part1).transform().position();
    EXPECT_FALSE(Near(At(scanner + engine::Vector3{-0.15f, -0.3f, 0.f}), "#FF8C42", 40)) << "a locked picture is pale";
    EXPECT_TRUE(Near(At(scanner + engine::Vector3{0.35f, -0.63f, 0.f}), "#FFC83D", 40)) << "its padlock";
    // The open rocket level's picture is in full colour: the white rocket on its pad.
    EXPECT_TRUE(Near(At(LevelAt(0).transform().position() + engine::Vector3{0.08f, -0.2f, 0.f}), "#FFFFFF", 20)) << "open";
    ExpectNothingMissing();
}

TEST_F(MapPictureTest, MidFlightAndTheSpaceSideAfterTheFlight) {
    Open();
    h.RunFor(1.6f);
    TapRocket();
    h.RunFor(4.f);  // on the way up
    Shoot("map_mid_flight.png");
    EXPECT_GT(Camera().orthographicSize(), 5.5f);
    EXPECT_LT(Camera().orthographicSize(), 10.f);
    EXPECT_TRUE(Near(At(Rocket().transform().position() + engine::Vector3{0.f, 1.2f, 0.f}), "#E8463C", 30)) << "the rocket";
    h.RunFor(3.f);
    Shoot("map_space.png");
    EXPECT_FLOAT_EQ(Camera().orthographicSize(), 10.f);
    EXPECT_TRUE(Near(Pixel(1240, 40), "#101838", 24)) << "deep space";
    // Every space level is on screen and at least 2.4 units across.
    for (int i = 9; i < 14; ++i) {
        MapItem& level = LevelAt(i);
        EXPECT_TRUE(Extensions::IsVisible(level.transform())) << i;
        EXPECT_GE(level.transform().lossyScale().x * 1.6f, 2.4f) << i;
    }
    ExpectNothingMissing();
}

}  // namespace
}  // namespace map_test
