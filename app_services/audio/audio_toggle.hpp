#pragma once
// Zorv::Audio::AudioToggle ("Audio/Audio Toggle"): a settings-screen toggle that mutes the master
// sound, music, voice, effects or vibration. The toggle is ON when the thing it controls is OFF.
// Each time it becomes active it shows the stored state without acting on it; only the player's
// changes act:
//   Sounds -> master volume 0 or 1, stored (and the ad sound mute follows);
//   Vibro  -> vibration switch, stored; the toggle is hidden where vibration is not allowed (all
//             platforms but Android);
//   FX, Music, Voice -> that group's mute for the rest of the run, not stored;
//   MusicDeprecated -> hidden, does nothing.
//
//   auto& toggle = object.AddComponent<engine::Toggle>();
//   object.AddComponent<Zorv::Audio::AudioToggle>(AudioToggle::Toggles::Music);   // after the Toggle
#include "framework/ui/toggle_button.hpp"

namespace Zorv::Audio {

class AudioToggle : public ToggleButton {
public:
    enum class Toggles { MusicDeprecated = 0, Sounds = 1, Vibro = 2, FX = 3, Music = 4, Voice = 5 };

    AudioToggle() = default;
    explicit AudioToggle(Toggles type) : ToggleType(type) {}

    Toggles ToggleType = Toggles::Sounds;
    bool active = false;

    void OnCreate() override;
    void OnActivate() override;

protected:
    void OnValueChanged(bool value) override;

private:
    // The on state that matches what is stored now.
    bool StoredState() const;
};

}  // namespace Zorv::Audio
