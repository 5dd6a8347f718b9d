// The map rocket's flights between the sides, the ticket that flies into it, the counter, and the
// auto-start of the next level, which follows the rocket's side.
#include "engine/render/particles/particle_system.hpp"
#include "tests/map/level_map/map_fixture.hpp"

namespace map_test {
namespace {

class MapRocketTest : public MapTest {
protected:
    // Opens the map and lets the camera settle on the ground view.
    void OpenSettled() {
        Open();
        h.RunFor(1.6f);
        rocket = &Rocket();
        rocket->OnRocketReachedSpace += GameMap::MapRocket::DelFly::Handler::Lambda([this] { reachedSpace = Now(); });
        rocket->OnRocketReachedGround += GameMap::MapRocket::DelFly::Handler::Lambda([this] { reachedGround = Now(); });
        Tickets().ChangeSide += GameMap::MapTicketController::SideDelegate::Handler::Lambda(
            [this](GameMap::Side side) { sides.push_back(side); });
    }
    static float Now() { return engine::Time::time(); }
    bool SmokePlaying() const {
        for (const auto& puffs : rocket->mapRocketSmoke->list_Particles) {
            if (puffs && puffs->isPlaying()) return true;
        }
        return false;
    }
    bool PlayButtonShown() const { return rocket->goButtonPlay->activeSelf(); }

    GameMap::MapRocket* rocket = nullptr;
    float reachedSpace = -1.f;
    float reachedGround = -1.f;
    std::vector<GameMap::Side> sides;
};

TEST_F(MapRocketTest, UpToSpaceAndBackDownOnTheirTimetables) {
    OpenSettled();
    const float up = Now() + kFrame;  // the tap's down frame
    TapRocket();
    // At once: the side, the counter hidden, the play button gone; flying spends no ticket.
    EXPECT_EQ(sides, std::vector<GameMap::Side>{GameMap::Side::space});
    EXPECT_EQ(Switcher().side, GameMap::Side::space);
    EXPECT_FALSE(Counter().textTicketCounter->gameObject().activeSelf());
    EXPECT_FALSE(PlayButtonShown());
    EXPECT_TRUE(rocket->isRocketInMove);
    // A ticket flies from the counter into the rocket.
    EXPECT_NE(engine::GameObject::Find("FlyingTicket (Clone)"), nullptr);
    // Taps on the moving rocket are ignored.
    h.RunFor(3.f);
    TapRocket();
    EXPECT_EQ(sides.size(), 1u);
    h.RunUntil([this] { return reachedSpace >= 0.f; }, 4.f);
    EXPECT_NEAR(reachedSpace - up, 5.5f, 1.5f * kFrame);
    EXPECT_FALSE(rocket->isRocketInMove);
    // Up there: the camera rides on the rocket, zoomed out to size 10; the counter stays hidden.
    EXPECT_EQ(Camera().transform().parent(), &rocket->transform());
    EXPECT_FLOAT_EQ(Camera().orthographicSize(), 10.f);
    EXPECT_EQ(GameMap::MapTicketController::GetTicketsCount(), 0);
    h.RunFor(1.1f);  // the move ends 1 s after the arrival
    EXPECT_NEAR(rocket->transform().position().y, rocket->trSpacePos->position().y, 1e-3f);
    EXPECT_NEAR(Camera().transform().position().y, GameMap::kSpaceView.y, 0.05f);
    EXPECT_FALSE(PlayButtonShown());

    const float down = Now() + kFrame;
    TapRocket();
    EXPECT_EQ(sides, (std::vector<GameMap::Side>{GameMap::Side::space, GameMap::Side::ground}));
    // The ignition smoke, then the landing smoke from the first frame the rocket is within 2.5 units
    // of the pad.
    EXPECT_TRUE(SmokePlaying());
    EXPECT_TRUE(h.RunUntil([this] { return !SmokePlaying(); }, 2.5f));
    h.RunUntil([this] { return reachedGround >= 0.f || SmokePlaying(); }, 4.f);
    const auto flat = [](engine::Vector3 v) { return engine::Vector2{v.x, v.y}; };
    const float distance = engine::Vector2::Distance(flat(rocket->transform().position()), flat(rocket->trGroundPos->position()));
    EXPECT_LE(distance, GameMap::MapRocket::kLandingSmokeDistance);
    EXPECT_GT(distance, GameMap::MapRocket::kLandingSmokeDistance - 0.3f);
    EXPECT_LT(reachedGround, 0.f);
    h.RunUntil([this] { return reachedGround >= 0.f; }, 4.f);
    EXPECT_NEAR(reachedGround - down, 5.f, 1.5f * kFrame);
    // Landed: the counter, the play button and the camera's size are back.
    EXPECT_TRUE(Counter().textTicketCounter->gameObject().activeSelf());
    EXPECT_TRUE(PlayButtonShown());
    EXPECT_FLOAT_EQ(Camera().orthographicSize(), 5.f);
}

TEST_F(MapRocketTest, WithoutATicketObjectTheRocketStillFliesAndSaysSo) {
    OpenSettled();
    engine::DestroyImmediate(engine::GameObject::Find("Tickets"));
    const float up = Now() + kFrame;
    TapRocket();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no TicketObjController"));
    h.RunUntil([this] { return reachedSpace >= 0.f; }, 7.f);
    EXPECT_NEAR(reachedSpace - up, 5.5f, 1.5f * kFrame);
}

TEST_F(MapRocketTest, TheCounterShowsEveryNewCountAndKeepsItsOwnDepthInTheCorner) {
    GameMap::MapTicketController::AddTicket(4);
    OpenSettled();
    EXPECT_EQ(Counter().textTicketCounter->text, "4");
    GameMap::MapTicketController::AddTicket(1);
    EXPECT_EQ(Counter().textTicketCounter->text, "5");
    for (const auto& ink : Counter().outline) EXPECT_EQ(ink->text, "5");
    // In front of the camera, its ticket 0.3 units inside the top-right corner.
    engine::Transform& ticket = *GameMap::TicketObjController::instance->ticketPanelPos;
    const engine::Vector3 at = ticket.position();
    const engine::Vector3 camera = Camera().transform().position();
    EXPECT_FLOAT_EQ(at.z, 0.f);
    EXPECT_GT(at.z - camera.z, Camera().nearClipPlane());
    const float halfWidth = 5.f * 1280.f / 720.f;
    EXPECT_NEAR(camera.x + halfWidth - (at.x + 0.65f), 0.3f, 1e-3f);
    EXPECT_NEAR(camera.y + 5.f - (at.y + 0.4f), 0.3f, 1e-3f);
}

TEST_F(MapRocketTest, TheAutoStartLaunchesTheNextLevelOnItsSideAfterItsPause) {
    OpenSettled();
    RecordLaunches();
    EXPECT_TRUE(Switcher().isCounting());
    h.RunUntil([this] { return !launches.empty(); }, GameMap::kTimeToStart);
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame6});
    EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), GameMap::kTimeToStart, 2.f * kFrame);
}

TEST_F(MapRocketTest, TheAutoStartWaitsForTheRocketsSideAndRestartsOnEachFlight) {
    CompleteFirst(9);  // the next level stands in space
    OpenSettled();
    RecordLaunches();
    EXPECT_EQ(Map()->nextLevel->levelSpace, GameMap::Side::space);
    EXPECT_FALSE(Switcher().isCounting());
    h.RunFor(2.f);
    TapRocket();  // the count starts as the flight starts
    const float up = Now();
    EXPECT_TRUE(Switcher().isCounting());
    h.RunUntil([this] { return reachedSpace >= 0.f; }, 7.f);
    h.RunFor(0.5f);
    TapRocket();  // back to the ground: the count stops
    EXPECT_FALSE(Switcher().isCounting());
    h.RunUntil([this] { return reachedGround >= 0.f; }, 7.f);
    TapRocket();  // up again: it counts from zero
    const float again = Now();
    EXPECT_GT(again - up, GameMap::kTimeToStart - 5.f);
    h.RunUntil([this] { return !launches.empty(); }, GameMap::kTimeToStart + 1.f);
    EXPECT_EQ(launches, std::vector<Scenes>{Scenes::Minigame7});
    EXPECT_NEAR(Now() - again, GameMap::kTimeToStart, 2.f * kFrame);
}

TEST_F(MapRocketTest, WithEveryLevelDoneNothingStartsByItself) {
    CompleteAll();
    OpenSettled();
    RecordLaunches();
    EXPECT_FALSE(Switcher().isCounting());
    TapRocket();
    h.RunFor(GameMap::kTimeToStart + 1.f);
    EXPECT_FALSE(Switcher().isCounting());
    EXPECT_TRUE(launches.empty());
}

}  // namespace
}  // namespace map_test
