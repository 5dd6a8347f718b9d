#pragma once
// Minigame6::LounchButton: the stage-drop button and its fill bar. StartGame empties the bar and
// fills it by itself in `timeToFill` seconds; the child presses (Click) while it is in its middle:
//
//   amount <= 0.33          BadLounch   (an early drop, a small score)
//   0.33 < amount <= 0.66   GoodLounch  (a good drop)
//   amount > 0.66           FailLounch  (the rocket blows up); a bar that fills to 1 fails too
//
// On the first stage the bar slows to a stop soon after 0.4, a ring and a tapping finger point at
// the button, and the first press ends that help for good. After a press the bar drains ten times
// faster than it fills. Once the game is over (GameOver) presses change nothing, so the end comes
// once however often the sliding-away button is hit.
// The button moves in its parent's space (showPos is a sibling, hidePos its own place at the begin
// hook), so it stays put on a canvas that rides with a moving camera.
// Units: seconds; the fill runs 0 to 1.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/image.hpp"

namespace Zorv_Tutorials {
class FingerTutorial;
}

namespace Minigame6 {

class Fokus;

class LounchButton : public engine::Component {
public:
    using VoidDelegate = engine::Event<>;
    static constexpr float kBadUpTo = 0.33f;
    static constexpr float kGoodUpTo = 0.66f;
    static constexpr float kHelpFrom = 0.4f;  // fill at which the first stage's help begins
    static constexpr float kDrainSpeed = 10.f;
    static constexpr float kMoveTime = 1.f;

    static inline VoidDelegate BadLounch;
    static inline VoidDelegate GoodLounch;
    static inline VoidDelegate FailLounch;

    engine::Ref<engine::Transform> showPos;
    engine::Ref<engine::Image> fill;
    float timeToFill = 3.f;
    engine::Ref<Fokus> fokus;

    engine::Vector3 hidePos;
    float amount = 0.f;
    float speedModify = 1.f;
    bool firstStage = true;
    std::shared_ptr<Zorv_Tutorials::FingerTutorial> ft;

    void StartGame();
    void Click();
    void Show();
    void Hide();
    void StopGame() { StopAllRoutines(); }
    // The game has ended: presses from now on are ignored.
    void GameOver() { gameOver_ = true; }
    bool isGameOver() const { return gameOver_; }

    void OnBegin() override;

private:
    engine::Routine FillingIndicator();
    engine::Routine FirstStageCheck();
    engine::Routine DecreaseFilling();
    void Fail();
    void ShowFill();

    bool gameOver_ = false;
};

}  // namespace Minigame6
