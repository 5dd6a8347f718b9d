#pragma once
// Button: a Selectable that raises onClick when clicked (released over itself) while interactable.
//
//   auto& button = go.AddComponent<engine::Button>();
//   button.onClick += engine::Delegate<void()>::Bound(this, [this] { StartGame(); });
#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks it from code (when interactable), as a tap would.
    void Press();
};

}  // namespace engine
