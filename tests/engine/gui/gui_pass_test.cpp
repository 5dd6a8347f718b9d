/*
 * Drives the GUI pass through a test harness and checks which components get their OnDrawGui call,
 * in what order, and what reaches the render device. Probe components append their object's name
 * to one shared log and write Gui::depth, Gui::color and an optional texture from inside the hook.
 * The tests step frames, then read that log, the counters on the components or the quads kept by a
 * recording device. Tests that step the pass install it after building the harness, and those that
 * look at quads hand a device to FrameRenderer before the first step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/gui/gui.hpp"
#include "engine/gui/gui_pass.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/particles/recording_device.hpp"

namespace {

// The static log is shared by all probes and outlives a single test, so it has to be cleared
// before a frame is measured, as CallsOfOneFrame does.
std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

// Sets its depth and draws its texture (if any) in each GUI pass, noting the call.
class GuiProbe : public engine::Component {
public:
    int depthToSet = 0;
    std::shared_ptr<engine::Texture2D> texture;
    engine::Color tint = engine::Color::white();
    int calls = 0;

    void OnDrawGui() override {
        ++calls;
        CallLog().push_back(gameObject().name);
        engine::Gui::depth = depthToSet;
        // The colour must be set before DrawTexture, because the draw takes the current
        // Gui::color.
        engine::Gui::color = tint;
        if (texture) engine::Gui::DrawTexture(engine::Rect(0, 0, 100, 50), texture);
    }
};

// Order -10 puts this probe ahead of plain ones of equal depth, even when it is created last.
class EarlyGuiProbe : public GuiProbe {
public:
    int ExecutionOrder() const override { return -10; }
};

// A component without a GUI hook of its own.
class Plain : public engine::Component {};

template <class T = GuiProbe>
T& MakeProbe(const std::string& name, int depth = 0) {
    auto& probe = engine::GameObject::Create(name).AddComponent<T>();
    probe.depthToSet = depth;
    return probe;
}

// Returns a copy, so the next call can clear the log without changing an earlier result.
std::vector<std::string> CallsOfOneFrame(engine::testing::Harness& h) {
    CallLog().clear();
    h.Step();
    return CallLog();
}

TEST(GuiPass, CallsEachActiveEnabledComponentOncePerFrameHeadless) {
    engine::testing::Harness h;  // no camera, no renderer, no device: the calls still happen
    engine::GuiPass::Install();
    GuiProbe& active = MakeProbe("Active");
    GuiProbe& onInactive = MakeProbe("OnInactive");
    onInactive.gameObject().SetActive(false);
    GuiProbe& disabled = MakeProbe("Disabled");
    disabled.SetEnabled(false);
    engine::GameObject::Create("NoGui").AddComponent<Plain>();
    // This reference is not read again after Destroy; the call count of 1 below, which Active
    // alone accounts for, covers the destroyed probe.
    GuiProbe& destroyed = MakeProbe("Destroyed");
    engine::Destroy(destroyed.gameObject());

    h.Step(3);
    EXPECT_EQ(active.calls, 3);
    EXPECT_EQ(onInactive.calls, 0);
    EXPECT_EQ(disabled.calls, 0);
    EXPECT_EQ(engine::GuiPass::lastCallCount(), 1) << "only the component with a GUI hook is still asked";

    // Swapping the states between frames shows that they are looked at anew: Active stays at 3
    // while the other two gain one call in each of the two steps.
    active.SetEnabled(false);
    disabled.SetEnabled(true);
    onInactive.gameObject().SetActive(true);
    h.Step(2);
    EXPECT_EQ(active.calls, 3);
    EXPECT_EQ(disabled.calls, 2);
    EXPECT_EQ(onInactive.calls, 2);
}

TEST(GuiPass, HigherDepthIsCalledFirstEqualDepthsInExecutionThenCreationOrder) {
    engine::testing::Harness h;
    engine::GuiPass::Install();
    MakeProbe("A", 0);
    MakeProbe("Back", 5);
    MakeProbe("Front", -3);
    MakeProbe("B", 0);
    MakeProbe<EarlyGuiProbe>("Early", 0);

    // Depths are only known once each hook has set them.
    EXPECT_EQ(CallsOfOneFrame(h), (std::vector<std::string>{"Early", "A", "Back", "Front", "B"}));
    // The second frame sorts by the depths set in the first: Back at 5, the three at 0, then Front
    // at -3. Among the zeros, Early leads by execution order and A precedes B by creation.
    EXPECT_EQ(CallsOfOneFrame(h), (std::vector<std::string>{"Back", "Early", "A", "B", "Front"}));
}

TEST(GuiPass, DisablingALaterComponentInAHookSkipsItThatFrame) {
    engine::testing::Harness h;
    engine::GuiPass::Install();
    struct Disabler : GuiProbe {
        engine::Component* victim = nullptr;
        void OnDrawGui() override {
            GuiProbe::OnDrawGui();
            if (victim) victim->SetEnabled(false);
        }
    };
    // Created before the victim and with the same depth, so its hook runs first and the victim is
    // already disabled when its turn comes.
    auto& disabler = engine::GameObject::Create("Disabler").AddComponent<Disabler>();
    GuiProbe& victim = MakeProbe("Victim");
    disabler.victim = &victim;
    h.Step();
    EXPECT_EQ(victim.calls, 0);
}

std::shared_ptr<engine::Texture2D> NamedTexture(const std::string& name) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    texture->name = name;
    return texture;
}

std::vector<std::string> DrawnTextureNames(const particles_test::RecordingDevice& device) {
    std::vector<std::string> names;
    // A quad without a texture becomes "?", so it shows up as a name mismatch instead of a null
    // access.
    for (const auto& quad : device.quads) names.push_back(quad.texture ? quad.texture->name : "?");
    return names;
}

TEST(GuiPass, LowerDepthDrawsLaterOnTopOfTheFrame) {
    engine::testing::Harness h;
    engine::Screen::SetSize(200, 100);
    auto device = std::make_unique<particles_test::RecordingDevice>();
    // Taken before the unique_ptr is moved away; it is used only while FrameRenderer still has the
    // device.
    particles_test::RecordingDevice& recorded = *device;
    engine::FrameRenderer::SetDevice(std::move(device));
    engine::GuiPass::Install();

    GuiProbe& middle = MakeProbe("Middle", 0);
    middle.texture = NamedTexture("middle");
    middle.tint = engine::Color(1.f, 0.f, 0.f, 0.5f);
    MakeProbe("Top", -2).texture = NamedTexture("top");
    MakeProbe("Bottom", 7).texture = NamedTexture("bottom");
    MakeProbe("AlsoMiddle", 0).texture = NamedTexture("also middle");

    h.Step();  // the GUI-only scene gets a frame renderer from the pass
    // Drops the first frame, which ran before the depths were known, so only quads in sorted order
    // are compared.
    recorded.quads.clear();
    h.Step();
    EXPECT_EQ(DrawnTextureNames(recorded), (std::vector<std::string>{"bottom", "middle", "also middle", "top"}));
    ASSERT_EQ(recorded.quads.size(), 4u);
    // Bottom, at depth 7, is quad 0, so index 1 is Middle with its half-transparent red.
    const engine::QuadDraw& tinted = recorded.quads[1];
    EXPECT_FLOAT_EQ(tinted.color.r, 1.f);
    EXPECT_FLOAT_EQ(tinted.color.g, 0.f);
    EXPECT_FLOAT_EQ(tinted.color.a, 0.5f);
    EXPECT_EQ(tinted.corners[0], (engine::Vector2{0.f, 0.f}));
    EXPECT_EQ(tinted.corners[2], (engine::Vector2{100.f, 50.f}));
    engine::FrameRenderer::SetDevice(nullptr);
}

TEST(GuiPass, DrawingOutsideOnDrawGuiLogsAndDoesNothing) {
    engine::testing::Harness h;
    auto texture = NamedTexture("stray");
    // Called from the test body with no hook running, so an error is logged and nothing is drawn.
    engine::Gui::DrawTexture(engine::Rect(0, 0, 10, 10), *texture);
    EXPECT_FALSE(engine::Gui::Button("Stray"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "outside OnDrawGui"));
}

// A window with one button, placed at the top-left corner of a 400 x 300 screen.
class ButtonWindow : public engine::Component {
public:
    int clicks = 0;
    bool leaveOpen = false;
    void OnDrawGui() override {
        // Here y counts upward: 100 plus a height of 200 reaches the top edge of a 300 pixel high
        // screen.
        if (engine::Gui::BeginWindow("Tools", engine::Rect(0, 100, 200, 200))) {
            if (engine::Gui::Button("Press me")) ++clicks;
            engine::Gui::Label("Stars: 3");
            if (!leaveOpen) engine::Gui::EndWindow();
        }
    }
};

TEST(GuiPass, ImGuiButtonClicksWithTheMouseAndItsTrianglesReachTheDevice) {
    engine::testing::Harness h;
    engine::Screen::SetSize(400, 300);
    auto device = std::make_unique<particles_test::RecordingDevice>();
    particles_test::RecordingDevice& recorded = *device;
    engine::FrameRenderer::SetDevice(std::move(device));
    engine::GuiPass::Install();
    auto& window = engine::GameObject::Create("Tools").AddComponent<ButtonWindow>();
    h.Step(2);
    recorded.quads.clear();
    h.Step();
    // Window background, title bar, button and glyphs, all from the font texture.
    EXPECT_GT(recorded.quads.size(), 10u);
    for (const auto& quad : recorded.quads) {
        ASSERT_NE(quad.texture, nullptr);
        EXPECT_EQ(quad.texture->name, "ImGuiFont");
        for (const auto& corner : quad.corners) {
            EXPECT_GE(corner.y, 100.f - 0.5f) << "drawn inside the window, measured from the lower left";
        }
    }

    // Below the title bar (about 19 px) and the window padding (8 px): on the button.
    const engine::Vector2 onButton{24.f, 300.f - 36.f};
    // The y of 264 lies 36 px below the top edge. The content starts about 19 + 8 = 27 px down, so
    // the pointer is some 9 px into the button.
    h.PointerMove(onButton);
    h.PointerDown(onButton);
    h.PointerUp(onButton);
    h.Step();
    EXPECT_EQ(window.clicks, 1);
    // Right of the window, which ends at x = 200, and below its lower edge at y = 100.
    const engine::Vector2 elsewhere{300.f, 20.f};
    h.PointerDown(elsewhere);
    h.PointerUp(elsewhere);
    h.Step();
    EXPECT_EQ(window.clicks, 1);
    engine::FrameRenderer::SetDevice(nullptr);
}

TEST(GuiPass, AWindowLeftOpenIsClosedWithAnError) {
    engine::testing::Harness h;
    engine::GuiPass::Install();
    // This hook returns without EndWindow, so the pass has to close the window before Careful
    // opens one with the same title.
    engine::GameObject::Create("Careless").AddComponent<ButtonWindow>().leaveOpen = true;
    auto& careful = engine::GameObject::Create("Careful").AddComponent<ButtonWindow>();
    h.Step(3);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "left 1 GUI window(s) open"));
    EXPECT_EQ(careful.clicks, 0);
}

}  // namespace
