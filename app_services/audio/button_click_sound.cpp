/*
 * Plays the configured click clip and sends a vibration pulse for each click or Play() call, after
 * creation has made sure that one component per object stays.
 */
#include "app_services/audio/button_click_sound.hpp"

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/audio/vibration.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "framework/base/zorv_settings.hpp"

namespace Zorv {

void ButtonClickSound::OnCreate() {
    // The list includes this component, so the front entry survives and a later one destroys
    // itself before the base class sets it up.
    const std::vector<ButtonClickSound*> sounds = gameObject().GetComponents<ButtonClickSound>();
    if (!sounds.empty() && sounds.front() != this) {
        engine::Log::Warning("ButtonClickSound: \"" + name() + "\" already has a click sound; the second one is removed");
        engine::Destroy(static_cast<engine::Object*>(this));
        return;
    }
    PointerClickBase::OnCreate();
}

void ButtonClickSound::Play() {
    Audio::AudioControllerBase::Play(ZorvSettings::settings().click_btn_sound)
        .Group(Audio::AudioGroupSettings::FX)
        .IgnorePause(true)
        .Start();
    Vibration::Vibrate(kVibrationMilliseconds);
}

void ButtonClickSound::Click(engine::PointerEventData&) { Play(); }

}  // namespace Zorv
