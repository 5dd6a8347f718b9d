// The audio clock's cost per frame with the null output: 32 sources started and stopped every
// frame (the audio controller's busiest pattern: voice lines, effects and pooled streams turning
// over), and 32 sources playing through a whole frame loop.
// Goals (release): under 50 us for a frame with the 32 starts and stops, under 100 ns per playing
// source advanced.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

namespace {

constexpr int kSources = 32;

std::vector<engine::AudioSource*> MakeSources(const engine::AudioClipPtr& clip, bool loop) {
    engine::GameObject& pool = engine::GameObject::Create("[FX] AudioSources");
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < kSources; ++i) {
        sources.push_back(&pool.AddComponent<engine::AudioSource>(
            engine::AudioSourceDef{.clip = clip, .loop = loop, .playOnAwake = false}));
    }
    return sources;
}

void BM_StartAndStop32SourcesPerFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::testing::Harness h;
    h.Start("AudioBench");
    engine::GameObject::Create("Main Camera").AddComponent<engine::AudioListener>();
    engine::AudioClipPtr clip = engine::AudioClip::Create("blip", 22050, 1, 44100);
    std::vector<engine::AudioSource*> sources = MakeSources(clip, false);
    for (auto _ : state) {
        for (engine::AudioSource* source : sources) source->Play();
        h.Step();
        for (engine::AudioSource* source : sources) source->Stop();
    }
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_StartAndStop32SourcesPerFrame);

void BM_Advance32PlayingSources(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::testing::Harness h;
    h.Start("AudioBench");
    engine::GameObject::Create("Main Camera").AddComponent<engine::AudioListener>();
    engine::AudioClipPtr clip = engine::AudioClip::Create("loop", 44100 * 4, 2, 44100);
    std::vector<engine::AudioSource*> sources = MakeSources(clip, true);
    for (engine::AudioSource* source : sources) source->Play();
    for (auto _ : state) engine::AudioSystem::Advance(1.0 / 60.0);
    benchmark::DoNotOptimize(sources.front()->timeSamples());
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_Advance32PlayingSources);

}  // namespace

BENCHMARK_MAIN();
