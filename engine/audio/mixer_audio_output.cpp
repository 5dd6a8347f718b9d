// The SDL2_mixer output. Each voice takes one mixer channel; decoded clips stay cached by file for
// the life of the output (the game's clips are short). SDL_mixer cannot change pitch, so pitch only
// changes the runtime's clock of a source, not what is heard.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_output.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int kChannels = 64;
constexpr int kFrequency = 44100;  // Hz
constexpr int kBufferFrames = 1024;

// ALSA prints its own lines to stderr for every device it cannot find (nine of them on a machine
// with no sound card), before SDL gives up; the output says it once, in its warning. ALSA is loaded
// by SDL at run time, so its error handler is set the same way: through the loaded library.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;  // no ALSA: nothing of it can print
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaErrors);
}

class MixerAudioOutput final : public AudioOutput {
public:
    bool Open(std::string& why) {
        SilenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        sdlAudio_ = true;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
            why = Mix_GetError();
            return false;
        }
        open_ = true;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency_, &format, &channels);
        bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        Mix_AllocateChannels(kChannels);
        owner_.assign(kChannels, 0);
        return true;
    }

    ~MixerAudioOutput() override {
        if (open_) {
            Mix_HaltChannel(-1);
            for (Mix_Chunk* view : views_) Mix_FreeChunk(view);
            for (auto& [file, chunk] : chunks_) {
                if (chunk) Mix_FreeChunk(chunk);
            }
            Mix_CloseAudio();
        }
        Mix_Quit();
        if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL_mixer"; }
    bool isSilent() const override { return false; }

    void StartVoice(VoiceId voice, const AudioClip& clip, double position, bool loop, float gain) override {
        StopVoice(voice);
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        Mix_Chunk* played = chunk;
        // A start mid-clip plays a view into the decoded buffer. Looping voices restart from the
        // clip's beginning, as the mixer can only loop whole chunks.
        Uint32 offset = 0;
        if (!loop && position > 0.0 && bytesPerFrame_ > 0) {
            offset = static_cast<Uint32>(position * frequency_) * static_cast<Uint32>(bytesPerFrame_);
            if (offset >= chunk->alen) return;
            played = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
            if (!played) return;
        }
        int channel = Mix_PlayChannel(-1, played, loop ? -1 : 0);
        if (channel < 0) {
            if (played != chunk) Mix_FreeChunk(played);
            if (!warnedBusy_) Log::Warning(std::string("Audio: every mixer channel is busy; a sound was dropped"));
            warnedBusy_ = true;
            return;
        }
        // The mixer only hands out idle channels, so a view left on this one is no longer heard.
        ReleaseView(channel);
        if (played != chunk) {
            channelView_[channel] = played;
            views_.insert(played);
        }
        owner_[channel] = voice;
        channelOf_[voice] = channel;
        Mix_Volume(channel, ToMixerVolume(gain));
    }

    void StopVoice(VoiceId voice) override {
        int channel = ChannelOf(voice);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        owner_[channel] = 0;
        channelOf_.erase(voice);
        ReleaseView(channel);
    }

    void SetVoicePaused(VoiceId voice, bool paused) override {
        int channel = ChannelOf(voice);
        if (channel < 0) return;
        if (paused) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
    }

    void SetVoiceGain(VoiceId voice, float gain) override {
        int channel = ChannelOf(voice);
        if (channel >= 0) Mix_Volume(channel, ToMixerVolume(gain));
    }

private:
    static int ToMixerVolume(float gain) {
        if (!(gain > 0.f)) return 0;
        if (gain >= 1.f) return MIX_MAX_VOLUME;
        return static_cast<int>(gain * MIX_MAX_VOLUME + 0.5f);
    }

    // The channel still playing this voice; a channel the mixer reused for another voice is not.
    int ChannelOf(VoiceId voice) const {
        auto it = channelOf_.find(voice);
        if (it == channelOf_.end() || owner_[it->second] != voice) return -1;
        return it->second;
    }

    // Only for a channel that no longer plays the view (halted, or handed out again as idle).
    void ReleaseView(int channel) {
        auto it = channelView_.find(channel);
        if (it == channelView_.end()) return;
        views_.erase(it->second);
        Mix_FreeChunk(it->second);
        channelView_.erase(it);
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (clip.file().empty()) return nullptr;
        std::string key = clip.file().string();
        auto it = chunks_.find(key);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
        if (!chunk) Log::Warning("Audio: cannot decode '" + key + "': " + Mix_GetError() + "; it stays silent");
        chunks_.emplace(key, chunk);
        return chunk;
    }

    bool sdlAudio_ = false;
    bool open_ = false;
    bool warnedBusy_ = false;
    int frequency_ = kFrequency;
    int bytesPerFrame_ = 4;
    std::vector<VoiceId> owner_;  // by channel; 0 = free
    std::unordered_map<VoiceId, int> channelOf_;
    std::unordered_map<int, Mix_Chunk*> channelView_;
    std::unordered_set<Mix_Chunk*> views_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateMixerAudioOutput() {
    auto output = std::make_unique<MixerAudioOutput>();
    std::string why;
    if (!output->Open(why)) {
        Log::Warning("Audio: no sound device (" + why + "); sounds are silent");
        return nullptr;
    }
    return output;
}

}  // namespace engine
