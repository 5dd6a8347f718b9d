/*
 * Ties a settings toggle to one switch: the master mute, the vibration flag or a group's mute
 * flag. OnActivate pulls the current value into the widget through StoredState, and OnValueChanged
 * pushes a change back out. The active flag tells the two directions apart.
 */
#include "app_services/audio/audio_toggle.hpp"

#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/vibration.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/toggle.hpp"

namespace Zorv::Audio {
namespace {

StreamGroup GroupOf(AudioToggle::Toggles type) {
    switch (type) {
        case AudioToggle::Toggles::Music: return StreamGroup::MUSIC;
        case AudioToggle::Toggles::Voice: return StreamGroup::VOICE;
        // The fallback also catches kinds that have no group, so OnValueChanged asks IsGroupToggle
        // before it relies on this mapping.
        default: return StreamGroup::FX;
    }
}

bool IsGroupToggle(AudioToggle::Toggles type) {
    return type == AudioToggle::Toggles::FX || type == AudioToggle::Toggles::Music || type == AudioToggle::Toggles::Voice;
}

}  // namespace

void AudioToggle::OnCreate() {
    if (ToggleType == Toggles::MusicDeprecated) {
        gameObject().SetActive(false);
        return;
    }
    if (ToggleType == Toggles::Vibro && !Vibration::IsAllowPlatform()) {
        gameObject().SetActive(false);
        return;
    }
    ToggleButton::OnCreate();
}

bool AudioToggle::StoredState() const {
    switch (ToggleType) {
        case Toggles::Sounds: return AudioControllerBase::IsMuted();
        case Toggles::Vibro: return !Vibration::IsEnabled();
        case Toggles::MusicDeprecated: return false;
        default: {
            AudioStreamContainer* group = AudioController::GetGroup(GroupOf(ToggleType));
            // A group that does not exist reads as not muted, so its toggle shows off.
            return group && group->IsMuted();
        }
    }
}

void AudioToggle::OnActivate() {
    // Setting the widget may raise its change callback. While active is false OnValueChanged
    // returns at once, so showing a stored state never writes it back.
    active = false;
    if (toggle) toggle->SetIsOn(StoredState());
    active = true;
}

void AudioToggle::OnValueChanged(bool value) {
    if (!active) return;
    if (ToggleType == Toggles::Sounds) {
        AudioControllerBase::Mute(value, true);
    } else if (ToggleType == Toggles::Vibro) {
        Vibration::SetEnabled(!value, true);
    } else if (IsGroupToggle(ToggleType)) {
        if (AudioStreamContainer* group = AudioController::GetGroup(GroupOf(ToggleType))) group->Mute(value, false);
    }
}

}  // namespace Zorv::Audio
