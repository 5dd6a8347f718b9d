#pragma once
// The rate dialog's controls: the stars, the rate button and the close button. Each raises a static
// event that RateMeModule listens to; the scene or the template places them.
//
// A star lights (alpha 1) when it stands at or left of the tapped star's horizontal position and
// dims (alpha 100/255) otherwise, so the tapped star and every star to its left light up. The rate
// button stays disabled until a star is tapped, unless `ignoreStars` is on (then a click counts as
// positive). A close button nobody listens to takes the app to the first scene.
// Positions in world units. Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace RateMeDialogue {

class StarScript : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr float kDimAlpha = 100.f / 255.f;

    bool positive = false;
    engine::Ref<engine::Image> starImage;

    static engine::Event<bool, float>& OnStarClicked();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    bool IsLit() const;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnAnyStarClicked(bool starPositive, float x);
    void SetLit(bool lit);
};

class RateButtonScript : public engine::Component, public engine::IPointerClickHandler {
public:
    bool ignoreStars = false;
    engine::Ref<engine::Animator> animator;  // optional
    engine::Ref<engine::Button> btn;

    static engine::Event<>& OnRateClicked();

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnAnyStarClicked(bool starPositive, float x);
};

class CloseButton : public engine::Component, public engine::IPointerClickHandler {
public:
    static engine::Event<>& OnClose();

    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace RateMeDialogue
