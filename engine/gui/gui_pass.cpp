#include "engine/gui/gui_pass.hpp"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/gui/imgui_frame.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/overlay_pass.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

// Before the frame renderer (order 0), so its overlay can draw this frame's GUI.
constexpr int kHooksOrder = -1000;
// Above the UI canvases' overlay.
constexpr int kOverlayOrder = 1'000'000;

struct TextureCommand {
    Rect rect;
    const Texture2D* texture = nullptr;
    std::shared_ptr<const Texture2D> keep;  // null when given by reference
    Color color;
    int depth = 0;
    int sequence = 0;
};

struct State {
    World* installedIn = nullptr;
    // Lives inside the installed systems, so it expires with that World even if a later World
    // reuses its address.
    std::weak_ptr<int> installedToken;
    bool overlayAdded = false;
    bool inPass = false;
    int lastCallCount = 0;
    std::unordered_map<std::uint64_t, int> depths;  // by component creation serial
    std::vector<TextureCommand> commands;
    int nextSequence = 0;
};

State& S() {
    static State state;
    return state;
}

// Textures given by reference may be gone once the frame's destroys ran; only shared ones stay
// for a later redraw.
void DropBorrowedTextures() {
    std::erase_if(S().commands, [](const TextureCommand& c) { return !c.keep; });
}

struct Caller {
    Component* component;
    RefBase alive;
    int depth;
    int order;
    std::uint64_t serial;
};

}  // namespace

void GuiPass::Install() {
    State& s = S();
    if (!s.overlayAdded) {
        OverlayPass::Add(kOverlayOrder, [](RenderDevice& device) { GuiPass::Draw(device); });
        s.overlayAdded = true;
    }
    World* world = World::Current();
    if (!world || (world == s.installedIn && !s.installedToken.expired())) return;
    if (s.inPass) return;
    s.depths.clear();
    s.commands.clear();
    s.lastCallCount = 0;
    ImGuiFrame::Reset();
    auto token = std::make_shared<int>(0);
    s.installedIn = world;
    s.installedToken = token;
    world->AddSystem(FramePhase::Render, [token] { GuiPass::RunHooks(); }, kHooksOrder);
    world->AddSystem(FramePhase::AfterSceneLoad, [token] { DropBorrowedTextures(); }, 0);
}

bool GuiPass::inPass() { return S().inPass; }

int GuiPass::lastCallCount() { return S().lastCallCount; }

void GuiPass::RunHooks() {
    State& s = S();
    World* world = World::Current();
    if (!world || s.inPass) return;
    Install();

    std::vector<Caller> callers;
    std::unordered_map<std::uint64_t, int> seenDepths;
    // The world keeps the components that may have the hook; those without it drop out after
    // their default OnDrawGui ran once, so an idle frame walks almost nothing.
    for (Component* c : world->GuiCandidates()) {
        if (!c->isActiveAndEnabled()) continue;
        auto known = s.depths.find(c->creationSerial());
        const int depth = known == s.depths.end() ? 0 : known->second;
        callers.push_back({c, RefBase(c), depth, c->ExecutionOrder(), c->creationSerial()});
    }
    std::stable_sort(callers.begin(), callers.end(), [](const Caller& a, const Caller& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });

    s.commands.clear();
    s.nextSequence = 0;
    s.lastCallCount = 0;
    Gui::color = Color::white();
    s.inPass = true;
    for (const Caller& caller : callers) {
        // An earlier hook may have removed, disabled or deactivated this one.
        if (!caller.alive) continue;
        Component& c = *caller.component;
        if (c.isMarkedForDestroy() || !c.isActiveAndEnabled()) continue;
        Gui::depth = caller.depth;
        ++s.lastCallCount;
        try {
            c.OnDrawGui();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        if (ImGuiFrame::inFrame() && ImGuiFrame::openWindows() > 0) {
            const int left = ImGuiFrame::CloseLeftOpen();
            Log::Error("OnDrawGui on \"" + c.gameObject().name + "\" left " + std::to_string(left) +
                       " GUI window(s) open; closed them");
        }
        // A component whose default hook ran has no GUI; it is not asked again.
        if (c.hooks() & Component::kDrawGui) seenDepths[caller.serial] = Gui::depth;
    }
    s.inPass = false;
    Gui::depth = 0;
    s.depths = std::move(seenDepths);
    const bool usedControls = ImGuiFrame::inFrame();
    ImGuiFrame::EndPass();
    // Something to show needs a frame drawn, even in a scene without cameras or renderers.
    if (!s.commands.empty() || usedControls) FrameRenderer::Install();
}

void GuiPass::RecordTexture(const Rect& screenRect, const Texture2D* texture, std::shared_ptr<const Texture2D> keep,
                            Color color, int depth) {
    State& s = S();
    s.commands.push_back({screenRect, texture, std::move(keep), color, depth, s.nextSequence++});
}

void GuiPass::Draw(RenderDevice& device) {
    State& s = S();
    std::vector<const TextureCommand*> order;
    order.reserve(s.commands.size());
    for (const TextureCommand& c : s.commands) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const TextureCommand* a, const TextureCommand* b) {
        if (a->depth != b->depth) return a->depth > b->depth;
        return a->sequence < b->sequence;
    });
    for (const TextureCommand* c : order) {
        if (!c->texture || c->color.a <= 0.f) continue;
        const Rect& r = c->rect;
        QuadDraw quad;
        quad.texture = c->texture;
        quad.color = c->color;
        quad.corners = {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()}, Vector2{r.xMax(), r.yMax()},
                        Vector2{r.xMin(), r.yMax()}};
        quad.uvs = {Vector2{0.f, 0.f}, Vector2{1.f, 0.f}, Vector2{1.f, 1.f}, Vector2{0.f, 1.f}};
        quad.rasterWidth = static_cast<int>(std::abs(r.width) + 0.5f);
        quad.rasterHeight = static_cast<int>(std::abs(r.height) + 0.5f);
        device.DrawQuad(quad);
    }
    ImGuiFrame::Draw(device);
}

}  // namespace engine
