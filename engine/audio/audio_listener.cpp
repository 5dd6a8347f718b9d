/*
 * Holds the process-wide volume and pause, and the list from which active() picks the first
 * listener that is alive and enabled. OnActivate adds to the list and deactivation does not
 * remove, so active() passes over disabled listeners and erases destroyed ones.
 */
#include "engine/audio/audio_listener.hpp"

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

float gVolume = 1.f;
bool gPause = false;
std::vector<Ref<AudioListener>> gListeners;

}  // namespace

float AudioListener::volume() { return gVolume; }

void AudioListener::SetVolume(float volume) {
    // NaN fails both comparisons of the clamp below and would pass through it.
    if (std::isnan(volume)) {
        Log::Error("AudioListener::SetVolume: NaN refused; the volume stays " + std::to_string(gVolume));
        return;
    }
    gVolume = volume < 0.f ? 0.f : volume > 1.f ? 1.f : volume;
}

bool AudioListener::pause() { return gPause; }
void AudioListener::SetPause(bool pause) { gPause = pause; }

AudioListener* AudioListener::active() {
    std::erase_if(gListeners, [](const Ref<AudioListener>& ref) { return !ref; });
    for (const Ref<AudioListener>& ref : gListeners) {
        if (ref->isActiveAndEnabled()) return ref.get();
    }
    return nullptr;
}

void AudioListener::OnActivate() {
    AudioListener* other = active();
    if (other && other != this) {
        Log::Warning("AudioListener: more than one is active ('" + other->gameObject().name + "' and '" +
                     gameObject().name + "'); only one should be");
    }
    // A listener that is switched off and on again is already listed and must not be added twice.
    for (const Ref<AudioListener>& ref : gListeners) {
        if (ref.get() == this) return;
    }
    gListeners.emplace_back(this);
}

}  // namespace engine
