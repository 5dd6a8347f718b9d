/*
 * Turns the object picked by a touch into light, sprite and glass changes, the launch event and
 * the panel's slides. The touch handler is attached only between OnActivate and OnDeactivate. A
 * touch on the body runs a routine through the same two steps that the switch and the button
 * trigger separately.
 */
#include "games/building/launch/launch_panel.hpp"

#include "app_services/audio/audio_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/input/gestures.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"

void LaunchPanel::OnActivate() { engine::Gestures::touchStart() += {this, &LaunchPanel::OnTouch}; }

void LaunchPanel::OnDeactivate() { engine::Gestures::touchStart() -= {this, &LaunchPanel::OnTouch}; }

void LaunchPanel::OnBegin() {
    const engine::Vector3 at = transform().position();
    startPos = {at.x, at.y};
}

void LaunchPanel::ShowePanel(bool value) {
    if (value) {
        // The climb counts from the current height, so a panel at y = -10 ends at -1.5; the way
        // back goes to the height stored by OnBegin.
        engine::Tweens::MoveY(transform(), transform().position().y + kShowRise, kSlideTime);
        if (minigameStart) minigameStart.Invoke();
    } else {
        engine::Tweens::MoveY(transform(), startPos.y, kSlideTime);
    }
}

void LaunchPanel::HidePanel(float timeToHide, bool deactivate) {
    float targetX = 5.f;
    if (const engine::Camera* camera = engine::Camera::main()) {
        // Half the view's width plus 5 units, measured from x = 0: size 5 on a 1920x1080 screen
        // gives about 13.9. The casts keep the fraction that integer division would drop.
        const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
        targetX = camera->orthographicSize() * aspect + 5.f;
    }
    // The callback holds this reference and tests it, because the object may be gone when the
    // slide ends.
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Tweens::MoveX(transform(), targetX, timeToHide)
        .SetEase(engine::Ease::InOutExpo)
        .OnComplete([self, deactivate] {
            if (deactivate && self) self->SetActive(false);
        });
}

void LaunchPanel::EnableLaunchButton() {
    Zorv::AudioController::PlaySound("Switcher", Zorv::StreamGroup::FX, 1.f, false);
    if (greenLed) greenLed->SetActive(true);
    if (redLed) redLed->SetActive(false);
    if (switcher && switcherState.size() > 1) switcher->SetSprite(switcherState[1]);
    if (glass) {
        engine::Tweens::MoveY(*glass, glass->position().y - kGlassDrop, 1.f);
        if (auto* cover = glass->gameObject().GetComponent<engine::SpriteRenderer>()) engine::Tweens::Fade(*cover, 0.f, 0.5f);
    }
}

void LaunchPanel::OnTouch(const engine::Gesture& gesture) {
    engine::GameObject* picked = gesture.pickedObject.get();
    if (!picked) return;
    // `picked` is not null here, so an unset `touch` never matches.
    if (picked == touch.get()) StartRoutine(Lounch(), "Lounch");
    if (switcher && picked == &switcher->gameObject()) EnableLaunchButton();
    if (launchBtn && picked == &launchBtn->gameObject()) PressLaunchButton();
}

engine::Routine LaunchPanel::Lounch() {
    engine::Log::Info("touch ");
    EnableLaunchButton();
    co_yield engine::WaitForSeconds{kLaunchDelay};
    PressLaunchButton();
}

void LaunchPanel::PressLaunchButton() {
    if (ButtonPressed) ButtonPressed.Invoke();
    if (launchBtn && launchButton.size() > 1) launchBtn->SetSprite(launchButton[1]);
    HidePanel(kHideTime, false);
}
