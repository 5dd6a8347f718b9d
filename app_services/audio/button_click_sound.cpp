#include "app_services/audio/button_click_sound.hpp"

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/audio/vibration.hpp"
#include "framework/base/zorv_settings.hpp"

namespace Zorv {

void ButtonClickSound::Play() {
    Audio::AudioControllerBase::Play(ZorvSettings::settings().click_btn_sound)
        .Group(Audio::AudioGroupSettings::FX)
        .IgnorePause(true)
        .Start();
    Vibration::Vibrate(kVibrationMilliseconds);
}

void ButtonClickSound::Click(engine::PointerEventData&) { Play(); }

}  // namespace Zorv
