// Zorv::ServiceMessage: showing, the timed hide in game time, placement, and the bare stand-in.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/service_message.hpp"
#include "framework/services/service_container.hpp"

namespace {

using Zorv::ServiceMessage;

// The templates are registered before the harness starts, so Show builds the real message strip.
// ServiceMessageWithoutTemplate below leaves that step out and gets the bare agent instead.
class ServiceMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1920, 1080);
        Zorv::RegisterMessageTemplates();
        h.Start();
    }
    // The pause test sets the static time scale to 0, so it is put back to 1 for whatever runs
    // next.
    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    // The agent is tested first, so a missing agent counts as not visible.
    static bool Visible() { return ServiceMessage::agent && ServiceMessage::agent->gameObject().activeSelf(); }
    engine::testing::Harness h;
};

TEST_F(ServiceMessageTest, ShowsTheTextAboveTheViewsAlreadyThere) {
    // This view exists before the message does, so a higher sibling index for the message shows
    // that Show put it on top.
    engine::GameObject& below = engine::GameObject::Create("View", &Zorv::ServiceContainer::CanvasContainer());
    ServiceMessage& message = ServiceMessage::Show("Loading...");
    EXPECT_FALSE(message.is_empty_template);
    EXPECT_EQ(message.message->text, "Loading...");
    EXPECT_TRUE(Visible());
    EXPECT_GT(message.transform().GetSiblingIndex(), below.transform().GetSiblingIndex());
    EXPECT_EQ(&ServiceMessage::Show("Again"), &message);  // one agent for the run
    EXPECT_EQ(message.message->text, "Again");
    ServiceMessage::SetMessage("Changed");
    EXPECT_EQ(message.message->text, "Changed");
}

TEST_F(ServiceMessageTest, ATimedHideCountsGameTimeAndWaitsWhileThePauseLasts) {
    ServiceMessage::Show("soon gone", 1.f);
    // At 60 frames a second these 50 frames are about 0.83 s of the 1 s delay. The 120 paused
    // frames add nothing, and 12 more bring the count to 62 frames, just past the delay.
    h.Step(50);
    EXPECT_TRUE(Visible());
    engine::Time::SetTimeScale(0.f);
    h.Step(120);
    EXPECT_TRUE(Visible());
    engine::Time::SetTimeScale(1.f);
    h.Step(12);
    EXPECT_FALSE(Visible());
}

TEST_F(ServiceMessageTest, ANewShowCancelsThePendingHide) {
    // This hide would fall due at frame 30. The second Show comes at frame 20, and the message
    // must still be there at frame 80.
    ServiceMessage::Show("first", 0.5f);
    h.Step(20);
    ServiceMessage::Show("second");
    h.Step(60);
    EXPECT_TRUE(Visible());
    ServiceMessage::Hide(0.5f);
    h.Step(20);
    EXPECT_TRUE(Visible());
    h.Step(20);
    EXPECT_FALSE(Visible());
    ServiceMessage::Show("third");
    ServiceMessage::Hide();
    EXPECT_FALSE(Visible());
}

TEST_F(ServiceMessageTest, PositionsAndAlignmentsFollowTheNineAnchors) {
    struct Case {
        int anchor;
        engine::Vector2 point;
    };
    ServiceMessage& message = ServiceMessage::Show("where");
    auto& rt = dynamic_cast<engine::RectTransform&>(message.transform());
    // Anchors count from left to right and from the top row down: column is anchor % 3, row is
    // anchor / 3, and the point is (column / 2, 1 - row / 2). Anchor 6 is column 0, row 2, which
    // gives (0, 0), the bottom left.
    for (Case c : {Case{0, {0.f, 1.f}}, Case{4, {0.5f, 0.5f}}, Case{6, {0.f, 0.f}}, Case{8, {1.f, 0.f}},
                   Case{2, {1.f, 1.f}}}) {
        ServiceMessage::SetPosition(c.anchor);
        EXPECT_EQ(rt.pivot(), c.point) << c.anchor;
        EXPECT_EQ(rt.anchorMin(), c.point) << c.anchor;
        EXPECT_EQ(rt.anchorMax(), c.point) << c.anchor;
    }
    // Placed at the centre, the strip's middle is the screen's middle.
    ServiceMessage::SetPosition(4);
    auto corners = rt.GetWorldCorners();
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2.f, 960.f, 1.f);
    EXPECT_NEAR((corners[0].y + corners[2].y) / 2.f, 540.f, 1.f);
    // Alignment uses the same numbering: 3 is column 0 of row 1, the middle left.
    ServiceMessage::SetAlligment(3);
    EXPECT_EQ(message.message->alignment, engine::TextAnchor::MiddleLeft);
}

TEST(ServiceMessageWithoutTemplate, IsABareAgentThatShowsNothing) {
    engine::testing::Harness h;
    h.Start();
    ServiceMessage& message = ServiceMessage::Show("nobody sees this", 1.f);
    EXPECT_TRUE(message.is_empty_template);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "ServiceMessage: Template not found to path ServiceMessage"));
    // The bare agent sits on the service container's own object, so deactivating the agent's
    // object would switch off the container with it.
    EXPECT_EQ(&message.gameObject(), &Zorv::ServiceContainer::ContainerObject());
    ServiceMessage::Hide();
    ServiceMessage::SetPosition(4);
    EXPECT_EQ(ServiceMessage::SetMessage("x"), &message);
    // 90 frames are 1.5 s, long enough for the 1 s hide asked for in Show to fall due.
    h.Step(90);
    EXPECT_TRUE(Zorv::ServiceContainer::ContainerObject().activeSelf());  // hiding never touches the container
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

}  // namespace
