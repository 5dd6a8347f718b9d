/*
 * Keeps a list of the active canvases, fits root canvases to the screen or to a camera's view, and
 * decides which camera draws which canvas. Activation enters a canvas in the list and calls
 * UpdateRect, which takes its scale from the CanvasScaler, if there is one. Render then hands the
 * canvas to UiSystem, except for overlays and nested canvases without their own sorting. Mode and
 * camera are taken from the topmost enabled canvas above, so nested canvases follow their root.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
namespace {

// Raw pointers without ownership, in order of creation. Both OnDeactivate and OnTeardown remove
// the canvas, so none outlives its object here.
std::vector<Canvas*>& Active() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void RemoveActive(Canvas* canvas) { std::erase(Active(), canvas); }

bool Differs(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) > 1e-5f || std::fabs(a.y - b.y) > 1e-5f || std::fabs(a.z - b.z) > 1e-5f;
}

// A camera canvas's scale is thousandths of a unit per pixel, so its tolerance is relative: an
// absolute one would leave the canvas behind a zoom, and every picture on it a pixel off its size.
bool ScaleDiffers(const Vector3& a, const Vector3& b) {
    // For 0.00926 against 0.009265 the gap of 0.000005 would pass an absolute tolerance of
    // 0.00001, but is far above the relative one. Two zeros count as equal.
    auto apart = [](float x, float y) { return std::fabs(x - y) > 1e-5f * std::max(std::fabs(x), std::fabs(y)); };
    return apart(a.x, b.x) || apart(a.y, b.y) || apart(a.z, b.z);
}

}  // namespace

Canvas& Canvas::Create(std::string name, RenderMode mode, Transform* parent) {
    GameObject& go = GameObject::Create(std::move(name), parent);
    go.layer = 5;  // "UI"
    // Built inactive so the canvas first activates in its own mode.
    go.SetActive(false);
    // Added before the Canvas, whose OnCreate would otherwise add one itself.
    go.AddComponent<RectTransform>();
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.renderMode = mode;
    go.SetActive(true);
    return canvas;
}

// Returns a copy, so canvases may be switched on or off while a caller walks through it.
std::vector<Canvas*> Canvas::allCanvases() { return Active(); }

CanvasScaler& Canvas::AddScaler() {
    if (auto* existing = GetComponent<CanvasScaler>()) return *existing;
    CanvasScaler& scaler = gameObject().AddComponent<CanvasScaler>();
    // Applies the new scaler's factor at once instead of leaving the old size in place.
    UpdateRect();
    return scaler;
}

// Adds a RectTransform if the object has none, so even this const call can change the object.
RectTransform& Canvas::rectTransform() const {
    if (auto* rt = dynamic_cast<RectTransform*>(&transform())) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
            if (c->enabled()) return false;
        }
    }
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        // Goes on to the top without stopping at the first match, so the outermost enabled canvas
        // wins.
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return *root;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return 1.f;
    const auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.f;
    return scaler->ScaleFactorFor(Screen::width(), Screen::height());
}

Camera* Canvas::renderCamera() const {
    const Canvas* root = this;
    if (!isRootCanvas()) root = &const_cast<Canvas*>(this)->rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
        case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

bool Canvas::drawsItself() const { return isRootCanvas() || overrideSorting; }

bool Canvas::drawsAsOverlay() const {
    const Canvas* root = isRootCanvas() ? this : &const_cast<Canvas*>(this)->rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return true;
    // A camera canvas with no camera set falls back to being drawn as an overlay.
    return root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera;
}

void Canvas::UpdateRect() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform& rt = rectTransform();
    // The floor keeps the divisions by factor below finite when the scale factor is 0.
    const float factor = std::max(scaleFactor(), 1e-4f);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    Vector3 position(w * 0.5f, h * 0.5f, 0.f);
    Quaternion rotation = Quaternion::identity();
    float worldScale = factor;
    const Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (camera) {
        const Transform& ct = camera->transform();
        position = ct.position() + ct.forward() * planeDistance;
        rotation = ct.rotation();
        // World units per pixel, times the factor. With an orthographic size of 5 and a height of
        // 1080 a pixel is 10 / 1080 = 0.00926 units, so the canvas comes out 10 units high, just
        // filling the view.
        worldScale = factor * (2.f * camera->orthographicSize() / std::max(1.f, h));
    }
    if (rt.anchorMin() != Vector2::zero() || rt.anchorMax() != Vector2::zero()) rt.SetAnchors({0, 0}, {0, 0});
    if (rt.pivot() != Vector2(0.5f, 0.5f)) rt.SetPivot({0.5f, 0.5f});
    // Divided by the factor because the scale multiplies it back: 1920 x 1080 at factor 2 gives a
    // rect of 960 x 540. Each setter below runs only on a real difference.
    const Vector2 size(w / factor, h / factor);
    if (std::fabs(rt.sizeDelta().x - size.x) > 1e-3f || std::fabs(rt.sizeDelta().y - size.y) > 1e-3f) {
        rt.SetSizeDelta(size);
    }
    const Vector3 scale(worldScale, worldScale, worldScale);
    if (ScaleDiffers(rt.localScale(), scale)) rt.SetLocalScale(scale);
    if (Quaternion::Angle(rt.rotation(), rotation) > 1e-3f) rt.SetRotation(rotation);
    if (Differs(rt.position(), position)) rt.SetPosition(position);
}

Bounds Canvas::bounds() const {
    const auto* rt = dynamic_cast<const RectTransform*>(&transform());
    if (!rt) return Bounds(transform().position(), Vector3::zero());
    const auto corners = rt->GetWorldCorners();
    // Starts at a corner, not at the origin, which would otherwise be included in the box.
    Bounds b(corners[0], Vector3::zero());
    for (const Vector3& c : corners) b.Encapsulate(c);
    return b;
}

void Canvas::Render(const RenderContext& context) {
    if (!drawsItself() || drawsAsOverlay()) return;
    if (renderCamera() != &context.camera) {
        // A screen-space camera canvas belongs to one camera; a world canvas to every camera.
        const Canvas& root = isRootCanvas() ? *this : rootCanvas();
        if (root.renderMode == RenderMode::ScreenSpaceCamera) return;
    }
    UiSystem::DrawCanvas(*this, context.device, UiProjection{&context.camera});
}

void Canvas::OnCreate() {
    Renderer::OnCreate();
    if (!dynamic_cast<RectTransform*>(&transform())) gameObject().AddComponent<RectTransform>();
    UiSystem::EnsureInstalled();
}

void Canvas::OnActivate() {
    Renderer::OnActivate();
    auto& list = Active();
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        // Inserting by creation serial keeps the order stable when a canvas is switched off and on
        // again.
        auto at = std::upper_bound(list.begin(), list.end(), this, [](const Canvas* a, const Canvas* b) {
            return a->creationSerial() < b->creationSerial();
        });
        list.insert(at, this);
    }
    UiSystem::EnsureInstalled();
    UpdateRect();
}

void Canvas::OnDeactivate() {
    Renderer::OnDeactivate();
    RemoveActive(this);
}

void Canvas::OnTeardown() {
    Renderer::OnTeardown();
    RemoveActive(this);
}

}  // namespace engine
