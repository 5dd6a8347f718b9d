/*
 * Slides panels between a shown and a hidden place with a small state machine. Show and hide calls
 * set the state and leave the movement to LateTick, which works out the place for each frame, puts
 * the helper object targetPos there and eases the panel after it. On arrival show becomes shownNow
 * and hide becomes hiddenNow. OnCreate records the sprite orders that raising and restoring start
 * from, and OnBegin sets the first position and creates targetPos.
 */
#include "toolkit/panels/panel_align.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "toolkit/sorting/layer_element.hpp"
#include "toolkit/ui/scroll_rect_extensions.hpp"

namespace {

constexpr float kDepth = 10.f;      // screen points become world points this far before the camera
constexpr float kArrived = 0.05f;   // world units
constexpr int kShownOrderRaise = 100;

// Searches at every call and compares the full name; when two panels share a name, the first one
// found is used, so names should be unique.
PanelAlign* FindPanel(std::string_view name) {
    for (PanelAlign* panel : engine::FindObjectsOfType<PanelAlign>()) {
        if (panel->gameObject().name == name) return panel;
    }
    return nullptr;
}

}  // namespace

PanelAlign* PanelAlign::ShowPanel(std::string_view name) {
    PanelAlign* panel = FindPanel(name);
    if (!panel) {
        engine::Log::Error("Панель с таким именем не найдена: " + std::string(name));
        return nullptr;
    }
    panel->ShowPanel();
    return panel;
}

void PanelAlign::HidePanel(std::string_view name) {
    if (PanelAlign* panel = FindPanel(name)) panel->HidePanel();
}

void PanelAlign::ShowAllPanels() {
    for (PanelAlign* panel : engine::FindObjectsOfType<PanelAlign>()) panel->ShowPanel();
}

// isNeverHide counts only here: HidePanel, by name or on the panel, still hides such a panel.
void PanelAlign::HideAllPanels() {
    for (PanelAlign* panel : engine::FindObjectsOfType<PanelAlign>()) {
        if (!panel->isNeverHide) panel->HidePanel();
    }
}

// The event comes last, so its handlers see the new state and the raised orders. Calling this on a
// panel already shown puts it back into show, and OnShownPanel is sent again on arrival.
void PanelAlign::ShowPanel() {
    deltaStep = deltaStepShow;
    transform().SetAsLastSibling();
    currentPanelState = PanelState::show;
    if (needChangeLayers) SetManual__OrderInLayer(kShownOrderRaise);
    OnStartShowPanel.Invoke(*this);
}

void PanelAlign::HidePanel() {
    currentPanelState = PanelState::hide;
    deltaStep = deltaStepHide;
    if (needChangeLayers) ReturnDefault__OrderInLayer();
}

// Adds to the recorded order, not the current one, so repeated shows do not pile up: defaults 2
// and 5 become 102 and 105 each time and keep their relative order.
void PanelAlign::SetManual__OrderInLayer(int orderInLayer) {
    for (const OrdersLayerParams& params : list_orderParams) {
        if (params.currentSprite) params.currentSprite->sortingOrder = orderInLayer + params.defaultOrderInLayer;
    }
}

void PanelAlign::ReturnDefault__OrderInLayer() {
    // Only the panel and its direct parent are searched; a LayerElement higher up does not prevent
    // the restoring.
    const engine::Transform* parent = transform().parent();
    if (GetComponent<Varnok::LayerElement>() || (parent && parent->GetComponent<Varnok::LayerElement>())) return;
    for (const OrdersLayerParams& params : list_orderParams) {
        if (params.currentSprite) params.currentSprite->sortingOrder = params.defaultOrderInLayer;
    }
}

void PanelAlign::UpdateMove(engine::Transform& objToMove, float dir) {
    engine::Camera* camera = MainCamera();
    if (!camera) return;
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    engine::Vector3 screen;
    // For a 1000 x 600 screen, deltaStep 0.1 and deltaStepOtherAxis 1, a left panel is shown at
    // (100, 300) and hidden at (-300, 300), a right one at x 900 and 1300, and a top one at y 540
    // and 660.
    switch (currentPanelType) {
        case PanelType::left: screen = {deltaStep * w * dir, deltaStepOtherAxis * h / 2.f, kDepth}; break;
        case PanelType::right: screen = {w - deltaStep * w * dir, deltaStepOtherAxis * h / 2.f, kDepth}; break;
        case PanelType::top: screen = {deltaStepOtherAxis * w / 2.f, h - deltaStep * h * dir, kDepth}; break;
    }
    objToMove.SetPosition(camera->ScreenToWorldPoint(screen));
}

void PanelAlign::OnCreate() {
    deltaStep = deltaStepShow;
    // true includes inactive children, so sprites switched on later are already prepared. The list
    // is filled only here: sprites added afterwards are neither raised nor restored.
    for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetSortingLayerName("UI");
        list_orderParams.push_back({sprite->sortingOrder, sprite, sprite->sortingLayerName()});
    }
    if (auto* scroll = GetComponent<engine::ScrollRect>()) ScrollRectExtensions::ScrollToTop(*scroll);
}

void PanelAlign::OnBegin() {
    engine::Transform& self = transform();
    if (engine::Camera* camera = MainCamera()) {
        const float w = static_cast<float>(camera->pixelWidth());
        const float h = static_cast<float>(camera->pixelHeight());
        engine::Vector3 edge;
        switch (currentPanelType) {
            case PanelType::left: edge = camera->ScreenToWorldPoint({0.f, h / 2.f, kDepth}); edge.x -= deltaStep; break;
            case PanelType::right: edge = camera->ScreenToWorldPoint({w, h / 2.f, kDepth}); edge.x += deltaStep; break;
            case PanelType::top: edge = camera->ScreenToWorldPoint({w / 2.f, h, kDepth}); edge.y += deltaStep; break;
        }
        self.SetPosition(edge);
        // Remembers the camera size at the start as the one at which the panel has scale 1.
        defaultCameraOrtoSize = camera->orthographicSize();
    }
    // The helper is a sibling of the panel, not a child: as a child it would move along with the
    // panel, which could then never catch up with it.
    engine::GameObject& target = engine::GameObject::Create(gameObject().name + "_targetPos", self.parent());
    target.transform().SetPosition(self.position());
    targetPos = &target.transform();
    if (currentPanelState == PanelState::hide) UpdateMove(self, HiddenDir());
}

void PanelAlign::LateTick() {
    engine::Transform& self = transform();
    if (!self.parent()) return;
    engine::Camera* camera = MainCamera();
    if (!camera) return;
    // The size test guards the division. With a recorded size of 5, zooming out to 10 gives scale
    // 2, so the panel keeps its share of the screen.
    if (isNeedScale && defaultCameraOrtoSize > 0.f) {
        const float s = camera->orthographicSize() / defaultCameraOrtoSize;
        self.SetLocalScale({s, s, s});
    }
    // A lost helper is replaced here. It needs no position, because each state that reads it calls
    // UpdateMove on it first.
    if (!targetPos) {
        engine::GameObject& target = engine::GameObject::Create(gameObject().name + "_targetPos", self.parent());
        targetPos = &target.transform();
    }
    switch (currentPanelState) {
        case PanelState::hide:
            deltaStep = deltaStepHide;
            UpdateMove(*targetPos, HiddenDir());
            Slide(4.f);
            if (NearTarget()) currentPanelState = PanelState::hiddenNow;
            break;
        case PanelState::show:
            deltaStep = deltaStepShow;
            UpdateMove(*targetPos, 1.f);
            // Tested before this frame's slide, so it judges the place reached in the previous
            // frame. The state changes before the event is sent, so a handler that calls HidePanel
            // is not overruled.
            if (NearTarget()) {
                currentPanelState = PanelState::shownNow;
                OnShownPanel.Invoke(*this);
            }
            Slide(3.f);
            break;
        case PanelState::shownNow:
            UpdateMove(*targetPos, 1.f);
            Slide(5.f);
            break;
        case PanelState::hiddenNow:
            // Placed directly, without easing, so a fast camera cannot bring a lagging hidden
            // panel into view.
            UpdateMove(self, HiddenDir());
            break;
    }
}

void PanelAlign::Slide(float k) {
    engine::Transform& self = transform();
    const engine::Vector3 from = self.position();
    const engine::Vector3 to = targetPos->position();
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * k);
    self.SetPosition({engine::Mathf::Lerp(from.x, to.x, t), engine::Mathf::Lerp(from.y, to.y, t), 0.f});
}

bool PanelAlign::NearTarget() const {
    // The distance includes z, while Slide holds the panel at z = 0, so arrival depends on
    // targetPos lying near z = 0 too, as it does for a camera at z = -10 looking along +z.
    return engine::Vector3::Distance(transform().position(), targetPos->position()) < kArrived;
}

engine::Camera* PanelAlign::MainCamera() {
    if (engine::Camera* camera = engine::Camera::main()) return camera;
    // LateTick asks every frame, so without this flag the error would fill the log.
    if (!reported_) {
        reported_ = true;
        engine::Log::Error("PanelAlign: \"" + name() + "\" finds no main camera; it stays where it is");
    }
    return nullptr;
}
