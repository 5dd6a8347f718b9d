// The service canvas: the overlay that hosts the framework's views above every scene canvas, and the
// container's UI event system.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "framework/services/agent_object.hpp"
#include "framework/services/service_container.hpp"

namespace {

// The using-declaration makes the inherited CheckUIAgent public here, so that the tests can call
// it directly.
class ViewAgent : public Zorv::AgentObject<ViewAgent> {
public:
    using AgentObject::CheckUIAgent;
};

// A full-screen view template of one colour.
void RegisterView(const std::string& path, engine::Color color, engine::Vector2 anchored = {}) {
    // Captures by value because the factory runs later, when the template is loaded, and by then
    // the arguments of RegisterView are gone.
    engine::Templates::Register(path, [path, color, anchored]() -> engine::GameObject& {
        engine::RectTransform& rt = engine::RectTransform::Create(path);
        // Anchors at opposite corners with a zero size delta make the view as large as its parent.
        // The anchored position then shifts it without changing that size.
        rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rt.SetSizeDelta({0.f, 0.f});
        rt.SetAnchoredPosition(anchored);
        rt.gameObject().AddComponent<engine::Image>().color = color;
        return rt.gameObject();
    });
}

// Reads the middle pixel of the last rendered frame, so a frame must have been drawn before the
// call. Pixels are stored row by row: at 320 by 180 the index is 90 * 320 + 160 = 28960. The cast
// comes before the multiplication, so the product is computed in std::size_t.
engine::Color32 CentrePixel() {
    std::vector<engine::Color32> pixels;
    int width = 0;
    int height = 0;
    engine::FrameRenderer::ReadLastFrame(pixels, width, height);
    return pixels[static_cast<std::size_t>(height / 2) * width + width / 2];
}

TEST(ServiceCanvas, IsAScaledOverlayAt32766OnThePersistentContainer) {
    engine::testing::Harness h;
    engine::SceneManager::RegisterScene("Next", [](engine::Scene) {});
    RegisterView("Tests/Blue", engine::Color::blue());
    h.Start();
    // The canvas is made on demand. Starting the harness does not create it; the first
    // InstantiateUI does.
    EXPECT_FALSE(Zorv::ServiceContainer::HasCanvas());
    Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Blue"));
    // Both references are taken before the scene load, so that the address comparison after it
    // proves that the same canvas survived and not an equal one made anew.
    engine::RectTransform& canvasRect = Zorv::ServiceContainer::CanvasContainer();
    engine::GameObject& container = Zorv::ServiceContainer::ContainerObject();

    EXPECT_EQ(canvasRect.gameObject().name, "ServiceCanvas");
    EXPECT_EQ(canvasRect.parent(), &container.transform());
    auto* canvas = canvasRect.gameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceOverlay);
    // One order is left above this one: a scene canvas at 32767 still covers the service canvas,
    // as the sorting cases below show.
    EXPECT_EQ(canvas->sortingOrder, 32766);
    auto* scaler = canvasRect.gameObject().GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::Expand);

    // The container's event system is the one UI input goes through.
    auto* events = container.GetComponentInChildren<engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->gameObject().name, "EventSystem");
    EXPECT_EQ(engine::EventSystem::current(), events);

    engine::SceneManager::LoadScene("Next");
    // Gives the load two frames to take effect before the survivors are looked at.
    h.Step(2);
    ASSERT_TRUE(Zorv::ServiceContainer::HasCanvas());
    EXPECT_EQ(&Zorv::ServiceContainer::CanvasContainer(), &canvasRect);
    // The one child is the blue view made before the load, neither lost nor made twice.
    EXPECT_EQ(canvasRect.children().size(), 1u);
    EXPECT_EQ(engine::EventSystem::current(), events);
}

// The service canvas covers scene canvases up to 32765 whichever was made first; drawn and hit first.
struct SortingCase {
    const char* name;
    int sceneOrder;
    // Which canvas is created first. Running the same order both ways shows that the sorting order
    // decides and not the time of creation.
    bool sceneCanvasFirst;
    bool serviceOnTop;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const SortingCase& c, std::ostream* out) { *out << c.name; }

class ServiceCanvasSorting : public ::testing::TestWithParam<SortingCase> {};

TEST_P(ServiceCanvasSorting, AgainstASceneCanvas) {
    const SortingCase& c = GetParam();
    // At this size the point (160, 90) used for the raycast below is the centre, the same spot
    // that CentrePixel reads.
    engine::Screen::SetSize(320, 180);
    engine::testing::Harness h;
    RegisterView("Tests/Blue", engine::Color::blue());
    h.Start();
    engine::GameObject* sceneView = nullptr;
    // Builds a canvas with a red view over its whole area and stores that view in sceneView. It
    // runs once per case, through one of the two opposite conditions below, so sceneView is set
    // before the hits are compared.
    auto makeSceneCanvas = [&] {
        engine::Canvas& canvas = engine::Canvas::Create("SceneCanvas");
        canvas.AddScaler();
        canvas.sortingOrder = c.sceneOrder;
        auto& view = engine::RectTransform::Create("Red", &canvas.rectTransform());
        view.StretchToParent();
        view.gameObject().AddComponent<engine::Image>().color = engine::Color::red();
        sceneView = &view.gameObject();
    };
    if (c.sceneCanvasFirst) makeSceneCanvas();
    engine::GameObject& serviceView = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Blue"));
    if (!c.sceneCanvasFirst) makeSceneCanvas();
    // The views have to be laid out and drawn before pixels and hits can be read.
    h.Step(2);

    // Both views cover the screen in one opaque colour, so the centre pixel names the canvas on
    // top: blue for the service canvas, red for the scene's.
    const engine::Color32 expected = c.serviceOnTop ? engine::Color32(0, 0, 255, 255) : engine::Color32(255, 0, 0, 255);
    EXPECT_EQ(CentrePixel(), expected);
    auto hits = engine::UiSystem::RaycastAll({160.f, 90.f});
    ASSERT_FALSE(hits.empty());
    // Both views lie under the point, so the front hit tells which one input reaches first. It
    // must agree with the colour that was drawn.
    EXPECT_EQ(hits.front().gameObject, c.serviceOnTop ? &serviceView : sceneView);
}

// 32765 is the highest scene order still covered and is tried in both creation orders. 32767 is
// the case where the scene canvas wins.
INSTANTIATE_TEST_SUITE_P(Cases, ServiceCanvasSorting,
                         ::testing::Values(SortingCase{"SceneAt32765MadeFirst", 32765, true, true},
                                           SortingCase{"SceneAt32765MadeLater", 32765, false, true},
                                           SortingCase{"SceneAtZero", 0, false, true},
                                           SortingCase{"SceneAt32767", 32767, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceCanvas, InstantiateUIPlacesViewsBelowOrAboveTheOthers) {
    engine::testing::Harness h;
    RegisterView("Tests/A", engine::Color::red(), {12.f, -34.f});
    RegisterView("Tests/B", engine::Color::green());
    RegisterView("Tests/Bottom", engine::Color::blue());
    RegisterView("Tests/Top", engine::Color::white());
    h.Start();
    // The flag puts a view before its siblings when true and after them when false or left out.
    // The list grows as [A], [A, B], [Bottom, A, B], [Bottom, A, B, Top]. Later siblings are drawn
    // above earlier ones.
    engine::GameObject& a = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/A"));
    engine::GameObject& b = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/B"), false);
    engine::GameObject& bottom = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Bottom"), true);
    engine::GameObject& top = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Top"));

    std::vector<engine::GameObject*> order;
    for (engine::Transform* child : Zorv::ServiceContainer::CanvasContainer().children()) order.push_back(&child->gameObject());
    EXPECT_EQ(order, (std::vector<engine::GameObject*>{&bottom, &a, &b, &top}));

    // The copy keeps the template's anchored position on the canvas.
    auto* placed = dynamic_cast<engine::RectTransform*>(&a.transform());
    // GameObject hands out a plain Transform, so the cast also proves that the copy kept its
    // RectTransform.
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->anchoredPosition(), engine::Vector2(12.f, -34.f));
}

TEST(ServiceCanvas, CheckUIAgentWithAMissingTemplateWarnsOnceAndMakesNothing) {
    engine::testing::Harness h;
    h.Start();
    EXPECT_FALSE(ViewAgent::CheckUIAgent("Tests/NoSuchView", true));
    EXPECT_FALSE(ViewAgent::agent);
    // The template is looked up before anything is built, so a wrong path does not leave an empty
    // canvas behind.
    EXPECT_FALSE(Zorv::ServiceContainer::HasCanvas());
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "ViewAgent: Template not found to path Tests/NoSuchView"));
}

TEST(ServiceCanvas, CheckUIAgentPutsTheAgentsViewOnTheCanvas) {
    engine::testing::Harness h;
    engine::Templates::Register("Tests/AgentView", []() -> engine::GameObject& {
        engine::RectTransform& rt = engine::RectTransform::Create("AgentView");
        // The agent component sits on the template's root, so the view that CheckUIAgent creates
        // is also the agent's own object.
        rt.gameObject().AddComponent<ViewAgent>();
        return rt.gameObject();
    });
    RegisterView("Tests/Other", engine::Color::red());
    h.Start();
    engine::GameObject& other = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Other"));
    // The true flag puts the agent's view below the one already there, as with InstantiateUI: the
    // agent gets sibling index 0 and the other view moves to 1.
    EXPECT_TRUE(ViewAgent::CheckUIAgent("Tests/AgentView", true));
    ASSERT_TRUE(ViewAgent::agent);
    engine::Transform& canvas = Zorv::ServiceContainer::CanvasContainer();
    EXPECT_EQ(ViewAgent::agent->transform().parent(), &canvas);
    EXPECT_EQ(ViewAgent::agent->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(other.transform().GetSiblingIndex(), 1);
    // With an agent registered, no second view is made.
    EXPECT_TRUE(ViewAgent::CheckUIAgent("Tests/AgentView"));
    // Still the other view and the one agent view after the second CheckUIAgent call, which
    // answered true from the agent already registered.
    EXPECT_EQ(canvas.children().size(), 2u);
}

TEST(ServiceCanvas, IsMadeAfreshWhenTheContainerWasDestroyed) {
    engine::testing::Harness h;
    RegisterView("Tests/Blue", engine::Color::blue());
    h.Start();
    Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Blue"));
    // Destroys at once and not at the end of a frame, so the very next line can check that
    // HasCanvas no longer reports the old canvas.
    engine::DestroyImmediate(&Zorv::ServiceContainer::ContainerObject());
    EXPECT_FALSE(Zorv::ServiceContainer::HasCanvas());
    // Needs a container and a canvas again and builds both, including the event system checked at
    // the end. References taken before the destruction must not be used from here on.
    engine::GameObject& view = Zorv::ServiceContainer::InstantiateUI(*engine::Templates::Load("Tests/Blue"));
    engine::Transform& canvas = Zorv::ServiceContainer::CanvasContainer();
    EXPECT_EQ(view.transform().parent(), &canvas);
    EXPECT_EQ(canvas.parent(), &Zorv::ServiceContainer::ContainerObject().transform());
    EXPECT_NE(Zorv::ServiceContainer::ContainerObject().GetComponentInChildren<engine::EventSystem>(), nullptr);
}

}  // namespace
