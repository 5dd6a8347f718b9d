#pragma once
// Zorv::ButtonClickHandler: the base of components that act when their object's Button is clicked.
// On creation it hooks OnButtonClick to the button, switches the object's Animator (if any) to
// unscaled time so its press animations play while the game is paused, and, with center_pivot,
// moves the rectangle's pivot to its centre without moving it, so the button scales around its
// middle.
//
//   class PlayButton : public Zorv::ButtonClickHandler {
//   protected:
//       void OnButtonClick() override { Zorv::SceneLoader::Switch(...); }
//   };
//   go.AddComponent<engine::Button>();
//   go.AddComponent<PlayButton>();           // add after the Button: it is looked up on creation
//
// A subclass that overrides OnCreate calls ButtonClickHandler::OnCreate() first. A missing Button
// is logged as a warning and the component stays inert.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Zorv {

class ButtonClickHandler : public engine::Component {
public:
    bool center_pivot = true;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> rectTransform;

    void OnCreate() override;

protected:
    virtual void OnButtonClick() = 0;
};

}  // namespace Zorv
