#pragma once
// PanelAlign: a sprite panel that lives in world space next to the camera and slides in from the
// left, right or top edge of the screen when shown and back out when hidden. Its resting places are
// worked out from the screen every frame, so it stays glued to the edge while the camera moves or
// zooms (and with isNeedScale it grows and shrinks with the camera's size). Callers address panels
// by their object's name:
//
//   PanelAlign::ShowPanel("InfoPanel");      // slides in; null (and an error) for no such panel
//   PanelAlign::HidePanel("InfoPanel");      // slides out; silent for no such panel
//   PanelAlign::OnShownPanel += PanelAlign::DelShowPanel(this, &Game::PanelArrived);
//
// Places, with w and h the screen in pixels and deltaStep the fraction in use: a left panel rests
// with its centre at screen x deltaStep x w (shown) or -3 x deltaStep x w (hidden); a right panel
// mirrors it from w; a top panel at y h - deltaStep x h (shown) or h + deltaStep x h (hidden); along
// the edge at deltaStepOtherAxis x half the screen (1: centred). Screen points become world points
// through the main camera at depth 10, so the panel sits at z = 0. The slide covers the fraction
// dt x k of the way each frame: k = 3 while showing, 4 while hiding, 5 once shown (following the
// edge); within 0.05 world units the panel counts as arrived (shown: OnShownPanel; hidden: it is
// then held at its place every frame). Only a panel with a parent object moves.
//
// Every sprite under the panel draws in the sorting layer "UI"; with needChangeLayers a shown
// panel's orders are raised by 100, and hiding returns them unless the panel (or its parent) is
// sorted by height (Varnok::LayerElement), which then owns the orders.
// Without a main camera a panel logs an error once and stays where it is. Seconds of game time.
// Main thread only. State: the two events, for the run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace engine

class PanelAlign : public engine::Component {
public:
    enum class PanelType { left = 0, right = 1, top = 2 };
    enum class PanelState { hide = 0, show = 1, shownNow = 2, hiddenNow = 3 };

    struct OrdersLayerParams {
        int defaultOrderInLayer = 0;
        engine::Ref<engine::SpriteRenderer> currentSprite;
        std::string defaultSortingLayerName;
    };

    using DelShowPanel = engine::Delegate<void(PanelAlign&)>;
    static inline engine::Event<PanelAlign&> OnStartShowPanel;
    static inline engine::Event<PanelAlign&> OnShownPanel;

    bool isNeedScale = false;
    PanelType currentPanelType = PanelType::left;
    PanelState currentPanelState = PanelState::hide;
    float deltaStepHide = 0.1f;  // fraction of the screen width (left, right) or height (top)
    float deltaStepShow = 0.1f;
    float deltaStep = 0.1f;      // the fraction in use
    bool needChangeLayers = false;
    engine::Ref<engine::Transform> targetPos;
    float defaultCameraOrtoSize = 5.f;
    std::vector<OrdersLayerParams> list_orderParams;
    bool isNeverHide = false;
    float deltaStepOtherAxis = 1.f;  // along the edge, in halves of the screen (1: centred)

    // The first active panel of that name; shown and returned. None logs
    // "Панель с таким именем не найдена: " + the name.
    static PanelAlign* ShowPanel(std::string_view name);
    static void HidePanel(std::string_view name);
    static void ShowAllPanels();
    // Every active panel except those with isNeverHide.
    static void HideAllPanels();
    static void TurnColliders(std::string_view name, bool on) {
        (void)name;
        (void)on;
    }

    void ShowPanel();
    void HidePanel();
    void SetManual__OrderInLayer(int orderInLayer);
    void ReturnDefault__OrderInLayer();
    // Puts objToMove at the world point of this panel's place: dir 1 is the shown place, -1 (top)
    // or -3 (left, right) the hidden one.
    void UpdateMove(engine::Transform& objToMove, float dir);

    void OnCreate() override;
    void OnBegin() override;
    void LateTick() override;

private:
    // The hidden place's dir for this panel's edge.
    float HiddenDir() const { return currentPanelType == PanelType::top ? -1.f : -3.f; }
    // Moves the panel's x, y towards targetPos by dt x k and sets its z to 0.
    void Slide(float k);
    bool NearTarget() const;
    // The main camera, or null after logging (once) that there is none.
    engine::Camera* MainCamera();

    bool reported_ = false;
};
