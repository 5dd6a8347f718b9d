// Zorv::AnalyticsManager: name checks, the platform gate, sinks, the start event and the screen
// events at active-scene changes.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testing/harness.hpp"
#include "framework/analytics/analytics_manager.hpp"

namespace {

using Zorv::AnalyticsEvents;
using Zorv::AnalyticsFields;
using Zorv::AnalyticsManager;

// Events sent through the analytics manager reach a recording sink, which turns each into a
// Received, and the tests compare the collected list with the expected one. The manager's state is
// static, so the fixture resets it before and after each test. Attaching the sink is normally the
// manager's first use and leads to a start event one tick later; tests about other events step
// past it and clear the list first. Scene changes go through Load, which also runs the frame in
// which the screen event is expected.
struct Received {
    std::string name;
    std::optional<std::string> fields;  // nullopt: the event had no fields
    // Compares the optional as well, so an event without fields differs from one whose field list
    // is empty.
    friend bool operator==(const Received&, const Received&) = default;
};

// GoogleTest prints mismatches with this. "<null>" keeps an event without fields apart from one
// with empty fields, which prints as "{}".
std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << r.name << "{" << (r.fields ? *r.fields : "<null>") << "}";
}

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsManager::ResetForTests();
        for (const char* scene : {"InitScene", "MainMenu", "GameMap", "None", "Minigame14"}) {
            // The scenes build nothing, so loading one only changes the active scene.
            engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        }
    }
    // Runs before the fixture's members are destroyed, so the manager lets go of the sink, which
    // captures this fixture, while it is still valid.
    void TearDown() override { AnalyticsManager::ResetForTests(); }

    // Subscribes the recording sink; this is the manager's first use.
    void Attach() { AnalyticsManager::OnLogEvent() += sink; }

    void Load(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        h.Step();
    }

    std::vector<Received> received;
    // Kept as a member so that the same delegate can be added more than once and later removed
    // with -=.
    AnalyticsManager::Sink sink = AnalyticsManager::Sink::Lambda(
        [this](const std::string& name, const AnalyticsFields* fields) {
            // The fields are turned into text during the call, so the pointer is not kept after it
            // returns. The null check is needed because ConvertFieldsToString gives "" for null
            // and for an empty list alike.
            received.push_back({name, fields ? std::optional(AnalyticsManager::ConvertFieldsToString(fields))
                                             : std::nullopt});
        });
    // Declared last and so destroyed first, while the sink and the received list still exist.
    engine::testing::Harness h;
};

// Builds the expected screen event: Screen("GameMap_3") is LogScreen with the field text
// "message:GameMap_3".
Received Screen(const std::string& message) { return {"LogScreen", "message:" + message}; }

TEST_F(AnalyticsManagerTest, StartApplicationIsSentOnceOneTickAfterComingUp) {
    h.Start();
    Attach();
    EXPECT_TRUE(received.empty());
    h.Step();
    EXPECT_EQ(received, (std::vector<Received>{{"StartApplication", std::nullopt}}));
    h.Step(5);
    // The two steps after this call give a second start event time to show up, if one were posted.
    AnalyticsManager::Init();  // already up: nothing is posted again
    h.Step(2);
    EXPECT_EQ(received.size(), 1u);
}

// Each row loads a scene (in this order) with a game mode and says which screen event it gives.
TEST_F(AnalyticsManagerTest, EveryActiveSceneChangeLogsAScreenExceptNone) {
    h.Start();
    Attach();
    h.Step();
    // Drops the start event, so that the rows see only screen events.
    received.clear();
    struct Row {
        int gameMode;
        const char* scene;
        std::optional<std::string> message;
    };
    // A mode above 0 is joined to the scene name with an underscore: GameMap in mode 3 gives
    // "GameMap_3". The scene "None" stays silent with and without a mode.
    const std::vector<Row> rows = {
        {0, "GameMap", "GameMap"},
        {0, "GameMap", "GameMap"},  // the same scene again is another change
        {0, "None", std::nullopt},
        {3, "GameMap", "GameMap_3"},
        {3, "None", std::nullopt},
        {12, "Minigame14", "Minigame14_12"},
        {-1, "MainMenu", "MainMenu"},  // only modes above 0 are appended
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.scene) + " mode " + std::to_string(row.gameMode));
        received.clear();
        // Set before the load, because the message is built when the scene changes.
        AnalyticsManager::game_mode = row.gameMode;
        Load(row.scene);
        if (row.message) {
            // Comparing the whole list also catches a second event for the same change.
            EXPECT_EQ(received, std::vector<Received>{Screen(*row.message)});
        } else {
            EXPECT_TRUE(received.empty());
        }
    }
}

TEST_F(AnalyticsManagerTest, ScreenViewHookMayRewriteOrBlankTheMessage) {
    h.Start();
    Attach();
    h.Step();
    received.clear();
    std::vector<std::string> seenScenes;
    // A single hook set by assignment, unlike the sink list. It holds references to this test's
    // locals, so it has to be cleared before they go out of scope.
    AnalyticsManager::OnScreenViewLog() = [&](std::string& message, engine::Scene scene) {
        seenScenes.push_back(scene.name());
        if (message == "MainMenu") message.clear();
        // The mode suffix is already in the message when the hook sees it.
        if (message == "GameMap_2") message = "Map (mode 2)";
        if (message == "Minigame14") {
            // The text is changed before the throw to show that a failing hook's partial edit is
            // discarded: "Minigame14" is logged, not "half-written".
            message = "half-written";
            throw std::runtime_error("hook broke");
        }
    };
    AnalyticsManager::game_mode = 2;
    Load("GameMap");
    AnalyticsManager::game_mode = 0;
    Load("MainMenu");    // blanked: no event
    Load("Minigame14");  // the hook fails: the message stays as it was
    EXPECT_EQ(received, (std::vector<Received>{Screen("Map (mode 2)"), Screen("Minigame14")}));
    EXPECT_EQ(seenScenes, (std::vector<std::string>{"GameMap", "MainMenu", "Minigame14"}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "AnalyticsManager OnScreenViewLog std::runtime_error - hook broke"));

    // With the hook gone, "MainMenu" is no longer blanked and is logged again.
    AnalyticsManager::OnScreenViewLog() = nullptr;
    received.clear();
    Load("MainMenu");
    EXPECT_EQ(received, std::vector<Received>{Screen("MainMenu")});
}

TEST_F(AnalyticsManagerTest, EventsAreDroppedOffMobilePlatforms) {
    engine::Application::SetDebugBuildForTests(true);  // the editor setting is a debug-build one
    struct Case {
        engine::RuntimePlatform platform;
        bool flows;
    };
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, true},        {engine::RuntimePlatform::IPhonePlayer, true},
        {engine::RuntimePlatform::WindowsPlayer, false}, {engine::RuntimePlatform::OSXPlayer, false},
        {engine::RuntimePlatform::LinuxPlayer, false},   {engine::RuntimePlatform::WebGLPlayer, false},
        {engine::RuntimePlatform::Editor, false},
    };
    h.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::PlatformName(c.platform));
        // Makes the Attach below a first use again, so each platform gets its own start event.
        AnalyticsManager::ResetForTests();
        received.clear();
        // If the platform were refused, the case would silently run on the previous one.
        ASSERT_TRUE(engine::Application::SetPlatform(c.platform));
        Attach();
        h.Step();  // the start event
        AnalyticsManager::Log(AnalyticsEvents::Custom, "x");
        Load("GameMap");
        if (c.flows) {
            // The start event, a direct Log call and a scene change are three separate sources,
            // and the platform decides for all of them alike.
            EXPECT_EQ(received, (std::vector<Received>{{"StartApplication", std::nullopt},
                                                       {"Custom", "message:x"},
                                                       Screen("GameMap")}));
        } else {
            EXPECT_TRUE(received.empty());
        }
    }
}

TEST_F(AnalyticsManagerTest, DefaultPlatformLetsEventsFlow) {
    EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::Android);
    // No frame is run in this test, so the start event does not arrive, and the list shows that
    // Log reaches the sink within the call.
    Attach();
    AnalyticsManager::Log("Custom");
    EXPECT_EQ(received, (std::vector<Received>{{"Custom", std::nullopt}}));
}

TEST_F(AnalyticsManagerTest, EventNamesAreOneToFortyUtf16Units) {
    // Forty of these are 80 bytes and still accepted, so the limit does not count bytes.
    const std::string cyrillic = "\xD0\x96";       // one unit, two bytes
    // Twenty of these make 40 units and pass, and one more "a" makes 41 and fails, although that
    // is only 21 characters.
    const std::string emoji = "\xF0\x9F\x9A\x80";  // two units, four bytes
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string name;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"a", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {repeat(cyrillic, 40), true},
        {repeat(cyrillic, 41), false},
        {repeat(emoji, 20), true},
        {repeat(emoji, 20) + "a", false},
    };
    Attach();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        // An error left from the case before would otherwise satisfy the log check of this one.
        h.ClearLogs();
        AnalyticsManager::Log(c.name);
        EXPECT_EQ(received.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(h.HasLog(engine::LogLevel::Error,
                           "Analytics ► Invalid parameter name: Param names can be 1..40 characters long!"),
                  !c.accepted);
    }
    // The name is checked before the platform: a bad name is reported on a desktop too.
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsPlayer);
    h.ClearLogs();
    AnalyticsManager::Log(std::string(41, 'a'));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
}

TEST_F(AnalyticsManagerTest, EnumEventsAndFieldText) {
    Attach();
    // An empty message is sent as no fields at all, not as "message:".
    AnalyticsManager::Log(AnalyticsEvents::Custom, "");
    AnalyticsManager::Log(AnalyticsEvents::Custom, "x");
    AnalyticsManager::Log(AnalyticsEvents::LevelComplete, "Minigame14");
    // A value without a name is logged as its number, "5".
    AnalyticsManager::Log(static_cast<AnalyticsEvents>(5));
    // Fields are written as key:value in the order given, joined by semicolons, with numbers in
    // plain form: 10000000000 has no exponent and 0.25f stays 0.25.
    AnalyticsManager::Log("Promo", AnalyticsFields{{"stars", 3}, {"time", 1.5}, {"big", 10000000000LL},
                                                   {"ratio", 0.25f}, {"name", "Map"}});
    // An empty list still counts as fields, so the sink gets a pointer and records "" instead of
    // nullopt.
    AnalyticsManager::Log("Promo", AnalyticsFields{});
    EXPECT_EQ(received, (std::vector<Received>{{"Custom", std::nullopt},
                                               {"Custom", "message:x"},
                                               {"LevelComplete", "message:Minigame14"},
                                               {"5", std::nullopt},
                                               {"Promo", "stars:3;time:1.5;big:10000000000;ratio:0.25;name:Map"},
                                               {"Promo", ""}}));
    EXPECT_EQ(AnalyticsManager::ConvertFieldsToString(nullptr), "");
    EXPECT_EQ(AnalyticsManager::ConvertFieldsToString(AnalyticsFields{{"message", "GameMap"}}), "message:GameMap");
    EXPECT_EQ(Zorv::AnalyticsEventName(AnalyticsEvents::Notification), "Notification");
}

// A failing sink is logged and never reaches the caller; the sinks after it still get the event.
TEST_F(AnalyticsManagerTest, SinksAreAMulticastListAndFailuresStayInside) {
    h.Start();
    AnalyticsManager::Init();
    h.Step();  // the start event goes by before any sink listens
    int failing = 0;
    auto broken = AnalyticsManager::Sink::Lambda([&](const std::string&, const AnalyticsFields*) {
        ++failing;
        throw std::runtime_error("sink down");
    });
    // Added ahead of the recording sink, so the two deliveries below prove that the list goes on
    // after a failure.
    AnalyticsManager::OnLogEvent() += broken;
    Attach();
    Attach();  // added twice: called twice
    EXPECT_NO_THROW(AnalyticsManager::Log("Custom"));
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Analytics ►  std::runtime_error - sink down"));

    // Removes one of the two copies. The other gets the next event, which takes the received count
    // from 2 to 3.
    AnalyticsManager::OnLogEvent() -= sink;
    AnalyticsManager::OnLogEvent() -= broken;
    AnalyticsManager::Log("Custom");
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(received.size(), 3u);
    EXPECT_EQ(AnalyticsManager::OnLogEvent().Count(), 1);

    // A sink bound to an engine object goes with it.
    engine::GameObject& owner = engine::GameObject::Create("Sink owner");
    int ownerCalls = 0;
    // The lambda is tied to the owner object, so nothing has to remove it by hand with -=.
    AnalyticsManager::OnLogEvent() +=
        AnalyticsManager::Sink::Bound(&owner, [&](const std::string&, const AnalyticsFields*) { ++ownerCalls; });
    AnalyticsManager::Log("Custom");
    EXPECT_EQ(ownerCalls, 1);
    engine::Destroy(&owner);
    // Runs a frame after the destroy call, so the owner is gone before the next event is logged.
    h.Step();
    AnalyticsManager::Log("Custom");
    EXPECT_EQ(ownerCalls, 1);
    // The count is back to 1, so the dead owner's entry has left the list and is not merely
    // skipped.
    EXPECT_EQ(AnalyticsManager::OnLogEvent().Count(), 1);
}

}  // namespace
