/*
 * Walks a canvas's object tree into a flat list of DrawEntry values in draw order, and uses that
 * list for both drawing and raycasts. Drawing runs it forwards and raycasts run it backwards, so
 * what is drawn last is hit first. EnsureInstalled hooks the work into the World's frame phases
 * and OverlayPass. The overlay plan is shared state: the cover check builds it and DrawOverlays
 * uses it up in the same draw. Rects must be current before collecting, because mask clips and the
 * cover test are computed from them.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/overlay_pass.hpp"
#include "engine/render/render_device.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

// Overlays draw above the cameras and below the immediate GUI.
constexpr int kOverlayOrder = 100;

// Remembers which World has the systems. The token is owned by the lambdas given to that World, so
// it expires with them, and a new World at the same address is still recognised as new.
struct InstallState {
    World* world = nullptr;
    std::weak_ptr<int> token;
    bool overlayAdded = false;
};

InstallState& Installed() {
    static InstallState state;
    return state;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float xMin = std::max(a->xMin(), b.xMin()), yMin = std::max(a->yMin(), b.yMin());
    const float xMax = std::min(a->xMax(), b.xMax()), yMax = std::min(a->yMax(), b.yMax());
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

// The axis-aligned bounds of the projected corners, so a rotated rect yields a box larger than
// itself.
Rect ScreenBox(const RectTransform& rt, const UiProjection& projection) {
    const auto corners = rt.GetWorldCorners();
    Vector2 mn = projection.ToScreen(corners[0]), mx = mn;
    for (const Vector3& c : corners) {
        const Vector2 p = projection.ToScreen(c);
        mn = Vector2::Min(mn, p);
        mx = Vector2::Max(mx, p);
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

// Depth-first, parent before children, which makes later siblings draw on top. An inactive or
// dying object drops its whole subtree.
void Collect(Transform& t, bool isStart, std::optional<Rect> clip, const UiProjection& projection,
             std::vector<UiSystem::DrawEntry>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.isMarkedForDestroy()) return;
    if (!isStart) {
        // A nested canvas that sorts itself is left out with everything below it; isStart exempts
        // the canvas the walk began from.
        if (Canvas* nested = go.GetComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting) return;
    }
    const Mask* mask = go.GetComponent<Mask>();
    const bool masking = mask && mask->enabled() && !mask->isMarkedForDestroy();
    for (Graphic* graphic : go.GetComponents<Graphic>()) {
        if (!graphic->enabled() || graphic->isMarkedForDestroy()) continue;
        UiSystem::DrawEntry entry;
        entry.graphic = graphic;
        // The object's own graphic gets the clip from above; its own mask narrows only the
        // children.
        entry.clip = clip;
        entry.alpha = CanvasGroup::EffectiveAlpha(t);
        // Hidden graphics stay in the list, since RaycastAll ignores this flag and can still hit
        // them.
        entry.visible = !(masking && !mask->showMaskGraphic);
        out.push_back(entry);
        // Only the first usable graphic on an object is collected.
        break;
    }
    std::optional<Rect> childClip = clip;
    if (masking) {
        if (const auto* rt = dynamic_cast<const RectTransform*>(&t)) childClip = Intersect(clip, ScreenBox(*rt, projection));
    }
    // A snapshot, so a graphic's draw cannot disturb the walk.
    const std::vector<Transform*> children = t.children();
    for (Transform* child : children) Collect(*child, false, childClip, projection, out);
}

UiProjection ProjectionFor(const Canvas& canvas) { return UiProjection{canvas.renderCamera()}; }

// Canvases that draw themselves, topmost first.
std::vector<Canvas*> CanvasesTopmostFirst() {
    std::vector<Canvas*> overlays, others;
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->drawsItself()) continue;
        (c->drawsAsOverlay() ? overlays : others).push_back(c);
    }
    // Draw order reversed: among equal orders the later-created draws later, so it is on top.
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // With orders A 0, B 1, C 1 the sort gives A, B, C and the reversal C, B, A; a descending
    // stable sort would leave B ahead of C.
    std::reverse(overlays.begin(), overlays.end());
    std::stable_sort(others.begin(), others.end(), [](const Canvas* a, const Canvas* b) {
        const Camera* ca = a->renderCamera();
        const Camera* cb = b->renderCamera();
        const float da = ca ? ca->WorldToCameraSpace(a->transform().position()).z : 0.f;
        const float db = cb ? cb->WorldToCameraSpace(b->transform().position()).z : 0.f;
        // The arguments are swapped so that the canvas drawn last comes first.
        return Renderer::DrawsBefore(*b, db, *a, da);
    });
    overlays.insert(overlays.end(), others.begin(), others.end());
    return overlays;
}

// True when the entry draws one opaque colour over the whole screen (a fade at full strength, the
// back of a loading screen): whatever was drawn before it does not show.
bool CoversWholeScreen(const UiSystem::DrawEntry& entry) {
    // A clip rules the entry out even if it is large. Sprites and filled images are also refused,
    // as they may leave parts of the rect see-through or undrawn.
    if (!entry.visible || entry.alpha < 1.f || entry.clip) return false;
    const auto* image = dynamic_cast<const Image*>(entry.graphic);
    if (!image || image->sprite || image->type == ImageType::Filled || image->color.a < 1.f) return false;
    const auto* rt = dynamic_cast<const RectTransform*>(&image->transform());
    if (!rt) return false;
    // Edges snap to whole pixels (to the nearest), as the device draws them.
    const Rect box = ScreenBox(*rt, UiProjection{});
    // On a screen 1920 wide the box must start below 0.5 and end beyond 1919.5.
    return box.xMin() < 0.5f && box.yMin() < 0.5f && box.xMax() > static_cast<float>(Screen::width()) - 0.5f &&
           box.yMax() > static_cast<float>(Screen::height()) - 0.5f;
}

// The overlay canvases of the frame being drawn, lowest first, with their graphics, and the last
// graphic that covers the screen (the canvases and graphics before it are not drawn).
struct OverlayPlan {
    int serial = -1;  // the OverlayPass::drawSerial it was made for
    std::vector<Canvas*> canvases;
    std::vector<std::vector<UiSystem::DrawEntry>> entries;
    int coverCanvas = -1;
    std::size_t coverEntry = 0;
};

OverlayPlan& Plan() {
    static OverlayPlan plan;
    return plan;
}

void MakePlan(OverlayPlan& plan) {
    plan.canvases.clear();
    plan.entries.clear();
    plan.coverCanvas = -1;
    plan.coverEntry = 0;
    // Zero means that no scene is hidden.
    const int hidden = OverlayPass::hiddenScene();
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->drawsItself() || !c->drawsAsOverlay()) continue;
        if (hidden != 0 && c->gameObject().scene().handle() == hidden) continue;
        plan.canvases.push_back(c);
    }
    if (plan.canvases.empty()) return;
    // Must come before collecting, so that clips and the cover test see this frame's rects.
    UiSystem::UpdateCanvases();
    std::stable_sort(plan.canvases.begin(), plan.canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (std::size_t i = 0; i < plan.canvases.size(); ++i) {
        plan.entries.push_back(UiSystem::CollectGraphics(*plan.canvases[i], UiProjection{}));
        const auto& entries = plan.entries.back();
        // The scan does not stop at the first cover, so the last one wins: covers at canvas 0
        // entry 3 and canvas 2 entry 1 leave 2 and 1.
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (!CoversWholeScreen(entries[j])) continue;
            plan.coverCanvas = static_cast<int>(i);
            plan.coverEntry = j;
        }
    }
}

}  // namespace

// Can be called repeatedly: the overlay is added once per process, the frame systems once per
// World. Without a current World only the overlay is added, and a later call does the rest.
void UiSystem::EnsureInstalled() {
    InstallState& s = Installed();
    if (!s.overlayAdded) {
        OverlayPass::Add(
            kOverlayOrder, [](RenderDevice& device) { UiSystem::DrawOverlays(device); },
            [] {
                OverlayPlan& plan = Plan();
                // Builds the plan at most once per draw serial and keeps it for DrawOverlays, so
                // the tree is not walked twice.
                if (plan.serial != OverlayPass::drawSerial()) {
                    MakePlan(plan);
                    plan.serial = OverlayPass::drawSerial();
                }
                return plan.coverCanvas >= 0;
            });
        s.overlayAdded = true;
    }
    World* world = World::Current();
    if (!world || (world == s.world && !s.token.expired())) return;
    auto token = std::make_shared<int>(0);
    s.world = world;
    s.token = token;
    // Layout runs first so that the event system's raycasts test up-to-date rects.
    world->AddSystem(FramePhase::PointerEvents, [token] {
        UiSystem::UpdateCanvases();
        EventSystem::ProcessFrame();
    }, 50);
    // Before the frame renderer (order 0), so cameras draw camera and world canvases laid out.
    world->AddSystem(FramePhase::Render, [token] { UiSystem::UpdateCanvases(); }, -50);
}

void UiSystem::UpdateCanvases() {
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (canvas->isRootCanvas()) canvas->UpdateRect();
    }
    // Runs after the root rects are set, since groups arrange children within those sizes.
    LayoutGroup::LayoutAll();
}

std::vector<UiSystem::DrawEntry> UiSystem::CollectGraphics(Canvas& canvas, const UiProjection& projection) {
    std::vector<DrawEntry> out;
    Collect(canvas.transform(), true, std::nullopt, projection, out);
    return out;
}

void UiSystem::DrawCanvas(Canvas& canvas, RenderDevice& device, const UiProjection& projection) {
    DrawEntries(CollectGraphics(canvas, projection), 0, device, projection);
}

void UiSystem::DrawEntries(const std::vector<DrawEntry>& entries, std::size_t first, RenderDevice& device,
                           const UiProjection& projection) {
    for (std::size_t i = first; i < entries.size(); ++i) {
        const DrawEntry& entry = entries[i];
        // A preparing device also gets fully transparent entries, drawn at alpha 1, so that what
        // they need is ready before they fade in. Entries hidden by their mask are skipped either
        // way.
        const bool clear = entry.alpha <= 0.f;
        if (!entry.visible || (clear && !device.preparesOnly())) continue;
        UiDrawContext context(device, entry.graphic->transform(), projection, entry.clip, clear ? 1.f : entry.alpha);
        entry.graphic->Draw(context);
    }
}

void UiSystem::DrawOverlays(RenderDevice& device) {
    OverlayPlan& plan = Plan();
    // The plan the cover check made for this frame; preparing draws everything, covered or not.
    if (device.preparesOnly() || plan.serial != OverlayPass::drawSerial()) MakePlan(plan);
    // Marks the plan as used, so its raw canvas and graphic pointers are not carried into a later
    // draw.
    plan.serial = -1;
    const bool skipCovered = !device.preparesOnly() && plan.coverCanvas >= 0;
    for (std::size_t i = skipCovered ? static_cast<std::size_t>(plan.coverCanvas) : 0; i < plan.canvases.size(); ++i) {
        // With a cover at canvas 2 entry 1, canvases 0 and 1 are skipped, canvas 2 starts at entry
        // 1 and later canvases draw in full.
        const std::size_t first = skipCovered && static_cast<int>(i) == plan.coverCanvas ? plan.coverEntry : 0;
        DrawEntries(plan.entries[i], first, device);
    }
}

// Collects afresh but does not run layout, so it tests the rects as they were last arranged.
std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    for (Canvas* canvas : CanvasesTopmostFirst()) {
        const UiProjection projection = ProjectionFor(*canvas);
        if (canvas->renderCamera() == nullptr && !canvas->drawsAsOverlay()) continue;  // a world canvas nobody sees
        std::vector<DrawEntry> entries = CollectGraphics(*canvas, projection);
        for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
            const DrawEntry& e = entries[static_cast<std::size_t>(i)];
            Graphic& g = *e.graphic;
            if (!g.raycastTarget) continue;
            if (e.clip && !e.clip->Contains(screenPoint)) continue;
            if (!CanvasGroup::AllowsRaycasts(g.transform())) continue;
            if (!g.Raycast(screenPoint, projection)) continue;
            RaycastResult r;
            r.gameObject = &g.gameObject();
            r.graphic = &g;
            r.canvas = canvas;
            r.screenPosition = screenPoint;
            // The screen point is unprojected at the camera depth of the graphic's position; an
            // overlay has no camera and uses screen coordinates directly.
            r.worldPosition = projection.camera ? projection.camera->ScreenToWorldPoint(
                                                      {screenPoint.x, screenPoint.y,
                                                       projection.camera->WorldToCameraSpace(g.transform().position()).z})
                                                : Vector3(screenPoint.x, screenPoint.y, 0.f);
            // An index into all collected entries, including those that are not targets, so depths
            // in the results can have gaps.
            r.depth = i;
            r.sortingOrder = canvas->sortingOrder;
            results.push_back(r);
        }
    }
    return results;
}

}  // namespace engine
