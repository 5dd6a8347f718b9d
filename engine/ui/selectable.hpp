#pragma once
// Selectable: the base of the controls (Button, Toggle, Slider). It tints its targetGraphic by
// state with a colour-tint transition: normal, highlighted (pointer over it), pressed, selected,
// disabled. It is interactable only when `interactable` is on and no CanvasGroup above it turns
// interaction off; a control that is not interactable ignores the pointer.
// Units: fadeDuration in real seconds.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnActivate() override;
    void OnDeactivate() override;
    void LateTick() override;

protected:
    // Applies the transition for the current state (instant skips the fade).
    void UpdateVisuals(bool instant);

private:
    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownValid_ = false;
};

}  // namespace engine
