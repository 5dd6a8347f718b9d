/*
 * Runs the fill bar as routines that share `amount` and `speedModify`. StartGame starts the
 * filling; Click stops every routine, judges the amount reached, reports it through a static event
 * and starts the drain. On the first stage a second routine watches the same amount and brings the
 * filling to rest by lowering its speed.
 */
#include "games/building/launch/lounch_button.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "games/building/launch/fokus.hpp"
#include "toolkit/tutorials/finger.hpp"
#include "toolkit/tutorials/finger_tutorial.hpp"
#include "toolkit/tutorials/tap_gestures.hpp"

namespace Minigame6 {

// Taken before Show moves the button, since Hide returns to this place.
void LounchButton::OnBegin() { hidePos = transform().localPosition(); }

void LounchButton::ShowFill() {
    if (fill) fill->SetFillAmount(amount);
}

void LounchButton::StartGame() {
    amount = 0.f;
    ShowFill();
    StartRoutine(FillingIndicator(), "FillingIndicator");
    if (firstStage) StartRoutine(FirstStageCheck(), "FirstStageCheck");
}

engine::Routine LounchButton::FillingIndicator() {
    engine::Log::Info(std::to_string(amount));
    while (true) {
        if (amount >= 1.f) {
            Fail();
            co_return;
        }
        // At speedModify 0 the amount stands still while the routine keeps running and waits for
        // the press.
        amount += engine::Time::deltaTime() / timeToFill * speedModify;
        ShowFill();
        co_yield nullptr;
    }
}

engine::Routine LounchButton::FirstStageCheck() {
    while (amount < kHelpFrom) co_yield nullptr;
    if (fokus) fokus->Show();
    // The bar comes to rest rather than running backwards.
    while (speedModify > 0.f) {
        // The speed falls from 1 to 0 in one second, adding about half a second of filling: with
        // timeToFill 3 the bar rests near 0.4 + 0.17 = 0.57, inside the good range.
        speedModify = std::max(0.f, speedModify - engine::Time::deltaTime());
        co_yield nullptr;
    }
    ft = Zorv_Tutorials::FingerTutorial::Create(std::make_shared<Tap>(transform().position(), false)->SetLoops(-1));
    if (ft->finger) {
        engine::GameObject& hand = ft->finger->gameObject();
        hand.transform().SetLocalScale({0.5f, 0.5f, 0.3f});
        hand.layer = 5;
        for (auto* renderer : hand.GetComponentsInChildren<engine::Renderer>(true)) renderer->SetSortingLayerName("Front");
    }
    ft->Play();
}

void LounchButton::Click() {
    if (gameOver_) return;
    // Otherwise the filling would work against the drain, and the help routine could still bring
    // up its finger after the press.
    StopAllRoutines();
    if (amount <= kBadUpTo) {
        if (BadLounch) BadLounch.Invoke();
    } else if (amount <= kGoodUpTo) {
        if (GoodLounch) GoodLounch.Invoke();
    } else {
        Fail();
    }
    StartRoutine(DecreaseFilling(), "DecreaseFilling");
    if (firstStage) {
        if (fokus) fokus->Hide();
        // Full speed again, or the next StartGame would fill a bar that the help had stopped.
        speedModify = 1.f;
        firstStage = false;
        if (ft) ft->Hide();
    }
}

engine::Routine LounchButton::DecreaseFilling() {
    while (amount > 0.f) {
        // With timeToFill 3 a full bar empties in 0.3 s; the last step may pass below 0, which
        // StartGame resets.
        amount -= engine::Time::deltaTime() / timeToFill * kDrainSpeed;
        ShowFill();
        co_yield nullptr;
    }
}

void LounchButton::Fail() {
    if (FailLounch) FailLounch.Invoke();
    Hide();
}

void LounchButton::Show() {
    if (showPos) engine::Tweens::LocalMove(transform(), showPos->localPosition(), kMoveTime);
}

void LounchButton::Hide() { engine::Tweens::LocalMove(transform(), hidePos, kMoveTime); }

}  // namespace Minigame6
