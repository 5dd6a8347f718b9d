/*
 * Keeps one process-wide list of the sources that have something playing, and one output that
 * sounds them. Track adds a source and, the first time in a World, hooks Advance into that World's
 * frame. Advance then moves each source's clock, passes gains and pauses to the output and drops
 * the sources that have finished. Swapping the output leaves the list and the clocks alone, and
 * the listed sources start their voices again on the new one.
 */
#include "engine/audio/audio_system.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// After everything else in the frame, so a sound started anywhere in it has this frame's time.
constexpr int kSystemOrder = 1000;

// Lives inside the World's system callback: when the World goes, so does the installation.
struct Installation {
    World* world = nullptr;
};

struct State {
    std::unique_ptr<AudioOutput> output;
    bool outputChosen = false;
    // Weak, so it expires with the World that holds the callback. A new World at the same address
    // is then not mistaken for the old one.
    std::weak_ptr<Installation> installed;
    std::vector<Ref<AudioSource>> sources;
    // Starts at 1 because 0 means "no voice" in a source.
    VoiceId nextVoice = 1;
    bool warnedNoListener = false;
};

State& GetState() {
    static State state;
    return state;
}

bool ForcedSilent() {
    const char* setting = std::getenv("STARPORT_AUDIO");
    return setting && std::string_view(setting) == "null";
}

void ChooseOutputOnFirstUse(State& state) {
    if (state.outputChosen) return;
    // Set whatever the outcome: if the first source plays before SDL video is up, later plays do
    // not try the device again; only an explicit call does.
    state.outputChosen = true;
    if (!ForcedSilent() && SDL_WasInit(SDL_INIT_VIDEO) != 0) AudioSystem::UseDeviceOutput();
}

void EnsureInstalled(State& state) {
    World* world = World::Current();
    if (!world) return;
    std::shared_ptr<Installation> current = state.installed.lock();
    if (current && current->world == world) return;
    auto installation = std::make_shared<Installation>();
    installation->world = world;
    world->AddSystem(
        FramePhase::AfterSceneLoad, [installation] { AudioSystem::Advance(Time::unscaledDeltaTime()); },
        kSystemOrder);
    state.installed = installation;
    // Drops what an earlier World left. Track must add its source after this call, or the entry
    // would be lost here.
    state.sources.clear();
    state.warnedNoListener = false;
    ChooseOutputOnFirstUse(state);
}

void ReplaceOutput(State& state, std::unique_ptr<AudioOutput> output) {
    // The old output's voices end with it; the sources start theirs again on the new one.
    state.output = std::move(output);
    // Walks a copy, so a source that tracks or untracks itself while restarting cannot invalidate
    // the loop.
    for (const Ref<AudioSource>& ref : std::vector<Ref<AudioSource>>(state.sources)) {
        if (ref) ref->RestartVoices();
    }
}

}  // namespace

bool AudioSystem::UseDeviceOutput() {
    State& state = GetState();
    state.outputChosen = true;
    // An output that is not silent counts as the device, even one handed in through SetOutput, and
    // is kept.
    if (state.output && !state.output->isSilent()) return true;
    std::unique_ptr<AudioOutput> device = CreateMixerAudioOutput();  // warns when there is none
    if (!device) return false;
    Log::Info(std::string("Audio: playing through ") + device->name());
    ReplaceOutput(state, std::move(device));
    return true;
}

void AudioSystem::UseNullOutput() { SetOutput(nullptr); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    State& state = GetState();
    state.outputChosen = true;
    ReplaceOutput(state, output ? std::move(output) : CreateNullAudioOutput());
}

AudioOutput& AudioSystem::output() {
    State& state = GetState();
    if (!state.output) state.output = CreateNullAudioOutput();
    return *state.output;
}

void AudioSystem::Shutdown() {
    State& state = GetState();
    // outputChosen stays set, so a later play does not reopen the device by itself.
    if (state.output && !state.output->isSilent()) ReplaceOutput(state, CreateNullAudioOutput());
}

void AudioSystem::Advance(double seconds) {
    State& state = GetState();
    if (state.sources.empty()) return;
    bool listenerPaused = AudioListener::pause();
    float listenerGain = ListenerGain();
    // Sources may stop or start others from nowhere inside this loop; walk a snapshot.
    std::vector<Ref<AudioSource>> snapshot = state.sources;
    for (const Ref<AudioSource>& ref : snapshot) {
        AudioSource* source = ref.get();
        if (!source) continue;
        if (source->Advance(seconds, listenerPaused)) {
            source->SyncOutput(listenerGain, listenerPaused);
        } else {
            Untrack(*source);
        }
    }
    // Sweeps out sources destroyed without Untrack, which the loop above skipped.
    std::erase_if(state.sources, [](const Ref<AudioSource>& ref) { return !ref; });
    output().Update();
}

int AudioSystem::playingSources() {
    State& state = GetState();
    int count = 0;
    for (const Ref<AudioSource>& ref : state.sources) count += ref ? 1 : 0;
    return count;
}

void AudioSystem::Track(AudioSource& source) {
    State& state = GetState();
    EnsureInstalled(state);
    // A source listed twice would move on twice a frame, 0.032 s for a 0.016 s frame.
    for (const Ref<AudioSource>& ref : state.sources) {
        if (ref.get() == &source) return;
    }
    state.sources.emplace_back(&source);
    if (!state.warnedNoListener && !AudioListener::active() && !output().isSilent()) {
        state.warnedNoListener = true;
        Log::Warning("Audio: no active AudioListener in the scene; sounds are not heard");
    }
}

void AudioSystem::Untrack(AudioSource& source) {
    State& state = GetState();
    std::erase_if(state.sources, [&source](const Ref<AudioSource>& ref) { return !ref || ref.get() == &source; });
}

VoiceId AudioSystem::NewVoice() { return GetState().nextVoice++; }

float AudioSystem::ListenerGain() { return AudioListener::active() ? AudioListener::volume() : 0.f; }

}  // namespace engine
