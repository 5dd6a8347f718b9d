#pragma once
// LaunchPanel: the slide-in control panel with a safety switch, a glass cover over the launch
// button and two lights. It waits below the screen; Show slides it up, the switch opens the cover,
// and the launch button tells everyone through the static ButtonPressed event, shows its pressed
// picture and slides the panel out to the right. A touch on the panel's body (`touch`) runs the
// whole sequence by itself: switch, 0.3 s, launch.
//
//   panel.minigameStart += engine::Delegate<void()>::Bound(this, [this] { BeginBuilding(); });
//   LaunchPanel::ButtonPressed += {this, &Rocket::LounchRocket};
//   panel.Show();
//
// Touches come through the gesture layer's touch start and the object it picked (the collider
// nearest the camera), so the glass cover, which lies nearer the camera than the button, keeps the
// button out of reach until it has slid away. The panel keeps no state: the switch can be thrown
// again and the button answers every touch, so users guard against a second launch themselves.
// Units: world units, seconds.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/input/gesture.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/routine/routine.hpp"

class LaunchPanel : public engine::Component {
public:
    static constexpr float kShowRise = 8.5f;     // units the panel climbs when shown
    static constexpr float kSlideTime = 1.f;     // seconds of the show and back moves
    static constexpr float kLaunchDelay = 0.3f;  // seconds from the switch to the launch on a body touch
    static constexpr float kGlassDrop = 2.5f;    // units the glass cover slides down
    static constexpr float kHideTime = 2.f;      // seconds of the slide out after a launch

    static inline engine::Event<> ButtonPressed;
    engine::Event<> minigameStart;

    engine::Ref<engine::GameObject> touch;
    engine::Ref<engine::Transform> glass;
    engine::Ref<engine::SpriteRenderer> switcher;
    engine::Ref<engine::SpriteRenderer> launchBtn;
    engine::Ref<engine::GameObject> greenLed;
    engine::Ref<engine::GameObject> redLed;
    std::vector<std::shared_ptr<engine::Sprite>> switcherState;  // 0 off, 1 on
    std::vector<std::shared_ptr<engine::Sprite>> launchButton;   // 0 up, 1 pressed
    engine::Vector2 startPos;

    void ShowePanel(bool value);
    void Show() { ShowePanel(true); }
    void HidePanel(float timeToHide, bool deactivate);
    void EnableLaunchButton();
    void OnTouch(const engine::Gesture& gesture);

    void OnActivate() override;
    void OnDeactivate() override;
    void OnBegin() override;

private:
    engine::Routine Lounch();
    void PressLaunchButton();
};
