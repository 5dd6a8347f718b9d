#pragma once
// AudioListener: the ears of the scene, usually on the main camera. Sounds are heard only while an
// active, enabled listener exists (on a sound device, the first sound played in a World without
// one logs a warning); timing goes on regardless. Disabling
// it silences the game without stopping any source. More than one at a time is logged as a
// warning and heard as one.
//
// The static volume (0..1, clamped) scales everything heard; the static pause holds every source
// that does not ignore the listener pause, keeping its position, until the pause is lifted. Both
// are process-wide and last across scenes.
//
// State (main thread only): the volume, the pause and the list of listeners, in audio_listener.cpp.
#include "engine/core/component.hpp"

namespace engine {

class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool pause);

    // The first active, enabled listener, or null.
    static AudioListener* active();

protected:
    void OnActivate() override;
};

}  // namespace engine
