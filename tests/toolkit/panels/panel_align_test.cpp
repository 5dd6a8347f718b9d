// The sliding edge panel: its shown and hidden places on each edge, the slide and its events, the
// static calls by name, zoom scaling, the sorting orders it raises and returns, and bad scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/panels/panel_align.hpp"
#include "toolkit/sorting/layer_element.hpp"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using State = PanelAlign::PanelState;
using Type = PanelAlign::PanelType;

// A 2000 x 1000 screen, the main camera at the origin (size 5: 100 pixels per world unit), and
// panels under a "Panels" parent.
class PanelTest : public ::testing::Test {
protected:
    // The tests work in pixels, so the screen and camera must be set before a panel exists. The
    // two static events get handlers that capture this fixture and record the panels in the order
    // they are reported.
    void SetUp() override {
        h.Start("Scene");
        engine::Screen::SetSize(2000, 1000);
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        parent = &GameObject::Create("Panels");
        PanelAlign::OnStartShowPanel += PanelAlign::DelShowPanel::Lambda([this](PanelAlign& p) { started.push_back(&p); });
        PanelAlign::OnShownPanel += PanelAlign::DelShowPanel::Lambda([this](PanelAlign& p) { shown.push_back(&p); });
    }
    // The events are static and outlive the fixture. A handler left behind would write into the
    // vectors of a destroyed test when a later one shows a panel.
    void TearDown() override {
        PanelAlign::OnStartShowPanel.Clear();
        PanelAlign::OnShownPanel.Clear();
    }
    // A panel with two sprites (orders 0 and 3), built inactive, set up by `configure`, then activated.
    PanelAlign& Panel(const std::string& name, Type type, const std::function<void(PanelAlign&)>& configure = {}) {
        GameObject& object = GameObject::Create(name, &parent->transform());
        // Inactive, so that the type and whatever configure sets are in place before the panel is
        // activated. The name matters too: the static calls find a panel by it.
        object.SetActive(false);
        auto texture = std::make_shared<engine::Texture2D>(100, 100);
        for (int order : {0, 3}) {
            GameObject& part = GameObject::Create(name + " part " + std::to_string(order), &object.transform());
            auto& sprite = part.AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 100, 100)));
            sprite.sortingOrder = order;
        }
        auto& panel = object.AddComponent<PanelAlign>();
        panel.currentPanelType = type;
        if (configure) configure(panel);
        object.SetActive(true);
        return panel;
    }
    // Goes through the camera's present position and size, so an expectation in pixels still holds
    // after the camera has moved.
    Vector3 Screen(const PanelAlign& panel) const { return camera->WorldToScreenPoint(panel.transform().position()); }
    std::vector<int> Orders(const PanelAlign& panel) const {
        std::vector<int> orders;
        for (auto* sprite : panel.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            orders.push_back(sprite->sortingOrder);
        }
        return orders;
    }

    engine::testing::Harness h;
    engine::Camera* camera = nullptr;
    GameObject* parent = nullptr;
    // Addresses in the order reported; they are compared and not dereferenced.
    std::vector<PanelAlign*> started, shown;
};

TEST_F(PanelTest, EachEdgeHasItsShownAndHiddenPlace) {
    struct Case {
        const char* name;
        Type type;
        float show, hide;           // the fractions
        float shownX, shownY;       // screen pixels
        float hiddenX, hiddenY;
    };
    // At the sides the hidden place lies three times the hide fraction outside the screen: 0.1 x 3
    // x 2000 = 600 px left of 0, and 0.2 x 3 x 2000 = 1200 px right of 2000. At the top it is one
    // fraction: 0.1 x 1000 = 100 px above the height of 1000.
    const std::vector<Case> cases = {
        {"Left", Type::left, 0.1f, 0.1f, 200.f, 500.f, -600.f, 500.f},
        {"Right", Type::right, 0.1f, 0.2f, 1800.f, 500.f, 3200.f, 500.f},
        {"Top", Type::top, 0.1f, 0.1f, 1000.f, 900.f, 1000.f, 1100.f},  // 90 % and 110 % of the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelAlign& panel = Panel(c.name, c.type, [&](PanelAlign& p) {
            p.deltaStepShow = c.show;
            p.deltaStepHide = c.hide;
        });
        h.RunFor(3.f);  // begins hidden (snapped with the shown fraction, then sliding to the hidden one)
        EXPECT_EQ(panel.currentPanelState, State::hiddenNow);
        EXPECT_NEAR(Screen(panel).x, c.hiddenX, 0.05f);
        EXPECT_NEAR(Screen(panel).y, c.hiddenY, 0.05f);
        EXPECT_NEAR(panel.transform().position().z, 0.f, 1e-5f);
        ASSERT_EQ(PanelAlign::ShowPanel(c.name), &panel);
        // At 60 frames per second each frame leaves 0.95 of the gap. The widest slide here, 14
        // units on the right, is within 0.05 after about 110 frames, and 3 s gives 180.
        h.RunFor(3.f);
        EXPECT_EQ(panel.currentPanelState, State::shownNow);
        EXPECT_NEAR(Screen(panel).x, c.shownX, 0.05f);
        EXPECT_NEAR(Screen(panel).y, c.shownY, 0.05f);
        PanelAlign::HidePanel(c.name);
        h.RunFor(3.f);
        EXPECT_EQ(panel.currentPanelState, State::hiddenNow);
        EXPECT_NEAR(Screen(panel).x, c.hiddenX, 0.05f);
        EXPECT_NEAR(Screen(panel).y, c.hiddenY, 0.05f);
        engine::Destroy(panel.gameObject());
        h.Step();
    }
}

TEST_F(PanelTest, ShowingSlidesInAndReportsTheStartAndTheArrivalOnce) {
    PanelAlign& panel = Panel("Info", Type::left);
    PanelAlign& other = Panel("Other", Type::top);
    h.Step();
    EXPECT_NEAR(Screen(panel).x, -600.f, 0.05f);  // snapped to its hidden place when it began
    EXPECT_EQ(panel.currentPanelState, State::hiddenNow);
    EXPECT_TRUE(panel.targetPos);
    // The target object hangs beside the panel and not under it; as a child it would move along
    // with the slide.
    EXPECT_EQ(panel.targetPos->gameObject().name, "Info_targetPos");
    EXPECT_EQ(panel.targetPos->parent(), &parent->transform());
    panel.ShowPanel();
    EXPECT_EQ(started, std::vector<PanelAlign*>{&panel});
    EXPECT_EQ(parent->transform().GetChild(parent->transform().childCount() - 1), &panel.transform());  // drawn last
    EXPECT_EQ(panel.currentPanelState, State::show);
    // k = 3: the gap shrinks by dt x 3 each frame; 800 px = 8 units to within 0.05.
    const float startX = panel.transform().position().x;
    h.Step();
    EXPECT_NEAR(panel.transform().position().x, startX + 8.f * 3.f / 60.f, 1e-4f);
    ASSERT_TRUE(h.RunUntil([&] { return !shown.empty(); }, 5.f));
    EXPECT_EQ(shown, std::vector<PanelAlign*>{&panel});
    EXPECT_EQ(panel.currentPanelState, State::shownNow);
    h.RunFor(1.f);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(other.currentPanelState, State::hiddenNow);

    // The shown panel follows the screen edge when the camera moves.
    camera->transform().SetPosition({4.f, 1.f, -10.f});
    h.RunFor(3.f);
    EXPECT_NEAR(Screen(panel).x, 200.f, 0.05f);
    EXPECT_NEAR(Screen(panel).y, 500.f, 0.05f);
    // A hidden one is held at its place every frame.
    EXPECT_NEAR(Screen(other).y, 1100.f, 0.05f);
}

TEST_F(PanelTest, PanelsAreAddressedByNameAndAllAtOnce) {
    PanelAlign& a = Panel("A", Type::left);
    PanelAlign& b = Panel("B", Type::right, [](PanelAlign& p) { p.isNeverHide = true; });
    h.Step();
    h.ClearLogs();
    // Hiding an unknown name is silent, while showing one logs an error and returns null. The log
    // was cleared first so that finding it empty means something.
    PanelAlign::HidePanel("Nobody");
    EXPECT_TRUE(h.logs().empty());
    EXPECT_EQ(PanelAlign::ShowPanel("Nobody"), nullptr);
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "Панель с таким именем не найдена: Nobody"));
    PanelAlign::ShowAllPanels();
    EXPECT_EQ(a.currentPanelState, State::show);
    EXPECT_EQ(b.currentPanelState, State::show);
    EXPECT_EQ(started.size(), 2u);
    // isNeverHide takes a panel out of this sweep but not out of ShowAllPanels. The states change
    // inside the call, before a frame runs.
    PanelAlign::HideAllPanels();
    EXPECT_EQ(a.currentPanelState, State::hide);
    EXPECT_EQ(b.currentPanelState, State::show);  // never hidden by the sweep
    PanelAlign::TurnColliders("A", false);      // does nothing
    // An inactive panel is not found.
    a.gameObject().SetActive(false);
    EXPECT_EQ(PanelAlign::ShowPanel("A"), nullptr);
}

TEST_F(PanelTest, WithZoomScalingThePanelGrowsWithTheCamera) {
    PanelAlign& panel = Panel("Zoomed", Type::top, [](PanelAlign& p) { p.isNeedScale = true; });
    // The panel takes the camera's size as its reference when it begins, so this frame must come
    // before the zoom. The scale is then 10 / 5 = 2.
    h.Step();
    EXPECT_FLOAT_EQ(panel.defaultCameraOrtoSize, 5.f);
    camera->SetOrthographicSize(10.f);
    h.Step();
    EXPECT_EQ(panel.transform().localScale(), Vector3(2.f, 2.f, 2.f));
    // Without the switch the scale stays.
    PanelAlign& plain = Panel("Plain", Type::top);
    h.Step(2);
    EXPECT_EQ(plain.transform().localScale(), Vector3(1.f, 1.f, 1.f));
}

TEST_F(PanelTest, ShownPanelsDrawAboveAndHiddenOnesReturnTheirOrdersUnlessSortedByHeight) {
    // No frame is stepped in this test: the layer is set and the orders are recorded on
    // activation, and showing and hiding change them inside the call. Showing adds 100 and so
    // keeps the gap, 0 and 3 becoming 100 and 103; hiding writes the recorded values back.
    PanelAlign& panel = Panel("Layers", Type::left, [](PanelAlign& p) { p.needChangeLayers = true; });
    for (auto* sprite : panel.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        EXPECT_EQ(sprite->sortingLayerName(), "UI");
    }
    ASSERT_EQ(panel.list_orderParams.size(), 2u);
    EXPECT_EQ(panel.list_orderParams[1].defaultOrderInLayer, 3);
    panel.ShowPanel();
    EXPECT_EQ(Orders(panel), (std::vector<int>{100, 103}));
    panel.HidePanel();
    EXPECT_EQ(Orders(panel), (std::vector<int>{0, 3}));

    // A parent sorted by height owns the orders: hiding leaves what it gave.
    parent->AddComponent<Varnok::LayerElement>();
    panel.ShowPanel();
    for (auto* sprite : panel.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) sprite->sortingOrder += 400;
    panel.HidePanel();
    EXPECT_EQ(Orders(panel), (std::vector<int>{500, 503}));
}

TEST_F(PanelTest, APanelWithoutAParentOrAMainCameraStaysWhereItIs) {
    GameObject& loose = GameObject::Create("Loose");
    auto& panel = loose.AddComponent<PanelAlign>();
    h.Step();
    const Vector3 at = loose.transform().position();
    panel.ShowPanel();
    h.RunFor(1.f);
    EXPECT_EQ(loose.transform().position(), at);  // no parent: it never slides

    PanelAlign& parented = Panel("Parented", Type::left);
    h.Step();
    // With its object inactive the camera is no longer found. The request to show is kept all the
    // same and is carried out once the camera returns.
    camera->gameObject().SetActive(false);
    parented.ShowPanel();
    const Vector3 before = parented.transform().position();
    h.RunFor(1.f);
    EXPECT_EQ(parented.transform().position(), before);
    // About 60 frames ran without a camera, so a single message means it is not repeated every
    // frame. The panel without a parent adds none.
    EXPECT_EQ(h.CountLogs(LogLevel::Error), 1);
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "PanelAlign: \"Parented\" finds no main camera"));
    camera->gameObject().SetActive(true);
    h.RunFor(3.f);
    EXPECT_NEAR(Screen(parented).x, 200.f, 0.05f);  // the scene went on
}

}  // namespace
