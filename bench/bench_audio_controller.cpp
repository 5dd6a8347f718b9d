// The audio controller's costs as a game meets them, with the null output and the real clips:
//   - starting a named request: the clip looked up by name in the current language, a pooled stream
//     taken, the sound started with its end monitor (a click, as every button does);
//   - one frame of the whole frame loop with 32 streams playing, each with its end monitor waiting
//     on its clip, against the same frame with none; the difference per stream is the counter
//     "per_stream_us", and the whole frame shared out over the streams "per_stream_bound_us"
//     (the fastest of 20 samples of 2000 frames each).
// Goals (release): under 10 us per start; under 0.5 us per stream per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app_services/audio/audio_controller.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/localization/localization_resources.hpp"

namespace {

using Zorv::Audio::AudioControllerBase;
using Zorv::Audio::PlayingSound;

constexpr int kStreams = 32;

void StartGame(engine::testing::Harness& h) {
    engine::Log::SetEcho(false);
    AudioControllerBase::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
    h.Start("AudioBench");
    Zorv::LocalizationManager::Initialize(std::make_unique<Zorv::Localization::LocalizationResources>(),
                                          Languages::Language::None);
    engine::GameObject::Create("Main Camera").AddComponent<engine::AudioListener>();
}

void StopAll(std::vector<PlayingSound>& sounds) {
    for (PlayingSound& sound : sounds) sound.Stop();
    sounds.clear();
}

void BM_StartNamedRequest(benchmark::State& state) {
    engine::testing::Harness h;
    StartGame(h);
    std::vector<PlayingSound> sounds;
    sounds.reserve(kStreams);
    // The pool grows to its working size first, as it does in the first seconds of a game.
    for (int i = 0; i < kStreams; ++i) sounds.push_back(AudioControllerBase::Play("Button - Click").Start());
    StopAll(sounds);
    for (auto _ : state) {
        sounds.push_back(AudioControllerBase::Play("Button - Click").Start());
        if (sounds.size() == kStreams) {
            state.PauseTiming();
            StopAll(sounds);
            state.ResumeTiming();
        }
    }
    if (!sounds.empty() && !sounds.front().IsPlaying()) state.SkipWithError("the click did not start");
    StopAll(sounds);
    AudioControllerBase::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
}
BENCHMARK(BM_StartNamedRequest);

// Mean seconds of one frame over `frames` frames.
double FrameSeconds(engine::testing::Harness& h, int frames) {
    const auto start = std::chrono::steady_clock::now();
    h.Step(frames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FrameWith32PlayingStreams(benchmark::State& state) {
    engine::testing::Harness h;
    StartGame(h);
    // Ten minutes long, so no clip ends while it is measured.
    const engine::AudioClipPtr clip = engine::AudioClip::Create("long line", 44100 * 600, 1, 44100);
    constexpr int kFramesPerSample = 2000;
    // The fastest sample of each kind counts: the machine is shared, and noise only adds time.
    double with = 1e9, without = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        const double empty = FrameSeconds(h, kFramesPerSample);
        std::vector<PlayingSound> sounds;
        for (int i = 0; i < kStreams; ++i) {
            sounds.push_back(AudioControllerBase::Play(std::vector<engine::AudioClipPtr>{clip}).Group(1).Start());
        }
        state.ResumeTiming();
        const double busy = FrameSeconds(h, kFramesPerSample);
        state.PauseTiming();
        if (!sounds.back().IsPlaying()) state.SkipWithError("a stream stopped");
        StopAll(sounds);
        h.Step();
        state.ResumeTiming();
        with = std::min(with, busy);
        without = std::min(without, empty);
    }
    state.counters["frame_us"] = with * 1e6;
    state.counters["empty_frame_us"] = without * 1e6;
    state.counters["per_stream_us"] = (with - without) * 1e6 / kStreams;
    // The whole frame shared out over the streams: a bound that noise cannot push below the truth.
    state.counters["per_stream_bound_us"] = with * 1e6 / kStreams;
    AudioControllerBase::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
}
BENCHMARK(BM_FrameWith32PlayingStreams)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
