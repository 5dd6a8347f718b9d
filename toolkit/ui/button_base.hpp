#pragma once
// ButtonBase: the game's button. On creation it takes the UI Button on its own object and makes its
// click call OnButton(), which raises OnButtonClick with this button. Subclasses (the map's level
// and side buttons) override OnButton, SetInteractable or OnCreate; an override of OnCreate calls
// ButtonBase::OnCreate() first, one of OnButton that does not call the base raises nothing.
//
//   auto& go = engine::GameObject::Create("Play");
//   go.AddComponent<engine::Button>();
//   auto& play = go.AddComponent<ButtonBase>();          // after the Button: taken at creation
//   play.OnButtonClick += ButtonBase::DelButton(this, &Menu::HandlePlay);   // void(ButtonBase&)
//
// Without a Button on its object the component stays inert: clicks are not heard and
// SetInteractable does nothing. Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Button;
}

class ButtonBase : public engine::Component {
public:
    using DelButton = engine::Delegate<void(ButtonBase&)>;

    engine::Event<ButtonBase&> OnButtonClick;
    engine::Ref<engine::Button> button;

    void OnCreate() override;
    // Raises OnButtonClick with this button when it has handlers.
    virtual void OnButton();
    virtual void SetInteractable(bool interactable);
};
