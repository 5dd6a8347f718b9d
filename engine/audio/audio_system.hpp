#pragma once
// AudioSystem: the runtime's clock for sound and the choice of output. It advances every playing
// AudioSource once per frame (after the scene-load step, by the unscaled frame time) and keeps the
// output's voices in step with the sources, the listener volume and the listener pause. It
// installs itself in the current World the first time a source plays there; nothing needs wiring.
//
// Output: null (silent) unless a sound device was asked for. The first use in a run that has an
// SDL window (the video subsystem is up) opens SDL_mixer by itself; UseDeviceOutput does it
// explicitly; without a device the null output stays, with one warning. STARPORT_AUDIO=null in the
// environment keeps every run silent. Timing does not depend on the output.
//
// State (main thread only): the output and the list of sources playing in the current World, in
// audio_system.cpp.
#include <memory>

#include "engine/audio/audio_output.hpp"

namespace engine {

class AudioSource;

class AudioSystem {
public:
    // True when a sound device is open afterwards.
    static bool UseDeviceOutput();
    static void UseNullOutput();
    // Any output (tests may pass a recording one); null means the null output.
    static void SetOutput(std::unique_ptr<AudioOutput> output);
    static AudioOutput& output();
    // Closes the device (the app calls it before shutting SDL down); the null output remains.
    static void Shutdown();

    // Moves every playing source on by `seconds` of unscaled time; the frame system calls it.
    static void Advance(double seconds);
    // Number of sources playing or paused in the current World.
    static int playingSources();

    // --- for AudioSource ---
    static void Track(AudioSource& source);
    static void Untrack(AudioSource& source);
    static VoiceId NewVoice();
    // Current listener gain (volume, or 0 without an active listener).
    static float ListenerGain();
};

}  // namespace engine
