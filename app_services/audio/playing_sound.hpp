#pragma once
// Zorv::Audio::PlayingSound: the handle of a started sound. It is a small value: copy it, compare
// it, keep it. It is live while its stream plays the sound it was made for (a stream plus the
// stream's play generation), and empty for good from the moment that sound stops, completes or the
// handle is disposed: a pooled stream that is reused for another sound never revives old handles.
//
//   PlayingSound line = AudioControllerBase::PlayVoice("Great job");
//   co_yield engine::WaitForSeconds{line};     // converts to the seconds left (0.1 when empty)
//   co_yield line;                             // or wait on the handle itself
//   line.OnComplete([] { NextStep(); }).Volume(0.5f);
//
// As a routine step the handle keeps its routine waiting while it is live; an empty handle keeps
// it waiting while the audio controller's play gate refuses (a line refused during a scene
// transition holds its routine until the next scene is half loaded). The gate is asked each frame.
//
// On an empty handle the setters do nothing (a debug line when the handle once had a stream),
// except OnComplete and OnStop, whose callbacks run on the next frame; TimeLeft() is 0.1 and
// Loops() 0. Two handles are equal when both are empty or both are live on the same stream.
// Times in seconds. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "app_services/audio/audio_mixer_group.hpp"
#include "engine/core/delegate.hpp"
#include "engine/routine/yield.hpp"

namespace Zorv::Audio {

class AudioStream;

class PlayingSound {
public:
    // The empty handle.
    PlayingSound() = default;
    // A live handle when the stream plays, else an empty one.
    explicit PlayingSound(const std::shared_ptr<AudioStream>& stream);

    // One shared empty handle, without warnings.
    static const PlayingSound Empty;

    bool IsPlaying() const;
    bool IsSequence() const;
    float TimeLeft() const;
    // A sequence's remaining repetitions; for a single play -1 while it loops, else 0.
    int Loops() const;

    PlayingSound& Volume(float volume);  // negative means 1
    PlayingSound& Pitch(float pitch);
    PlayingSound& MixerGroup(const AudioMixerGroup& group);
    PlayingSound& Loop(bool loop);       // Loops(-1) or Loops(0)
    PlayingSound& Loops(int repetitions);
    PlayingSound& OnComplete(std::function<void()> callback);
    // Stop listeners are a safe event: the same delegate added twice is held once.
    PlayingSound& OnStop(const engine::Delegate<void()>& callback);
    PlayingSound& OnStop(std::function<void()> callback);
    // Hard stop of the sound (its stop listeners, no completion listeners).
    PlayingSound& Stop();
    // Detaches this handle from its stream; the sound plays on.
    void Dispose();

    operator float() const { return TimeLeft(); }
    operator engine::Yield() const;

    friend bool operator==(const PlayingSound& a, const PlayingSound& b) { return a.Live() == b.Live(); }
    bool Equals(const PlayingSound& other) const { return *this == other; }
    std::size_t GetHashCode() const { return std::hash<const void*>{}(Live()); }

    // The stream while the handle is live, else null.
    AudioStream* Live() const;

    bool allowWarnings = false;

private:
    // Live stream or null; logs the debug line on an empty handle that allows warnings.
    AudioStream* Access() const;

    std::weak_ptr<AudioStream> stream_;
    std::uint64_t generation_ = 0;
};

}  // namespace Zorv::Audio

template <>
struct std::hash<Zorv::Audio::PlayingSound> {
    std::size_t operator()(const Zorv::Audio::PlayingSound& sound) const noexcept { return sound.GetHashCode(); }
};
