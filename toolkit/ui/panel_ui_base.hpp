#pragma once
// PanelUIBase: the game's popup panel. Its content object goObj is hidden when the panel is created;
// the derived panels show it through ShowHide(true). An optional close button hides it again.
//
//   auto& panel = root.AddComponent<PanelUIBase>();
//   panel.goObj = content;            // set by the scene builder, before the panel is created
//   panel.buttonClose = closeButton;  // optional
//   panel.ShowHide(true);
//
// Without goObj the panel logs a warning once at creation and ShowHide does nothing; without a close
// button it closes only through ShowHide(false) called by its owner. Main thread only.
//
// MyCanvasBlocker: a click catcher. A pointer click on its UI object (which needs a graphic that
// receives pointer events), or Action(), raises OnClick when it has handlers; laid over the screen it
// swallows the clicks meant for what lies under it.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class PanelUIBase : public engine::Component {
public:
    engine::Ref<engine::GameObject> goObj;
    engine::Ref<engine::Button> buttonClose;

    void OnCreate() override;
    void OnBegin() override;
    virtual void ShowHide(bool enable);

private:
    void Close() { ShowHide(false); }
};

class MyCanvasBlocker : public engine::Component, public engine::IPointerClickHandler {
public:
    using ActionCallback = engine::Delegate<void()>;

    engine::Event<> OnClick;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Action();
};
