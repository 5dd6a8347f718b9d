#pragma once
// Zorv::Localization::SlidingPanel: the panel of language toggles that slides out from behind the
// language button. ShowMenu() (the button's click) opens a closed panel and closes an open one;
// pressed during a slide it turns back from where the panel is. On opening, the scroll view is
// scrolled to the current language's toggle on the next frame (the first toggle at the top of a
// vertical view, the left of a horizontal one). An arrow (Rotator) turns to 180 degrees while the
// panel opens and back to 0 while it closes.
//
//   auto& slide = panel.AddComponent<Zorv::Localization::SlidingPanel>();   // on the panel's rect
//   slide.slide_direction = {0.f, 1.f};            // shown: one panel height up
//   languageButton.onClick += {&slide, &Zorv::Localization::SlidingPanel::ShowMenu};
//
// Positions are the panel's anchored position in its parent's units: hidden at (0, 0), shown at
// (width x slide_direction.x, height x slide_direction.y). A slide and a turn take sliderDeuration
// seconds at constant speed, in game time. Without a scroll view it logs and still slides.
// Main thread only.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Zorv::Localization {

class LangToggle;

class SlidingPanel : public engine::Component {
public:
    bool default_hidden = true;
    bool sliderShown = false;
    bool isMoving = false;
    engine::Ref<engine::RectTransform> Slider;
    engine::Ref<engine::RectTransform> Rotator;
    engine::Ref<engine::ScrollRect> scroller;
    engine::Vector2 slide_direction{0.f, 1.f};
    float sliderDeuration = 0.5f;
    std::vector<engine::Ref<LangToggle>> children;

    void ShowMenu();
    virtual void Init();

    // Where the panel rests when shown or hidden.
    engine::Vector2 GetSlidingTarget(bool shown) const;
    float GetScrollPos(int index) const;
    void ScrollToActive(float pos);

protected:
    void OnCreate() override;
    void OnBegin() override;
};

}  // namespace Zorv::Localization
