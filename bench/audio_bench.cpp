#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "content/sounds/SoundClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

// Making every clip of the game from scratch (the sound bank's effects, the UI click, the music of
// each theme) at 44.1 kHz: the work the sound manager spreads over the frames after start-up.
static void BM_SynthesiseEveryClip(benchmark::State& state) {
    std::int64_t samples = 0;
    double largest = 0;  // the longest single clip: what the busiest frame after start-up pays
    for (auto _ : state) {
        state.PauseTiming();
        Quillo::Content::RegisterSoundClips();  // fresh entries: nothing cached
        state.ResumeTiming();
        samples = 0;
        for (const engine::AudioClip& clip : engine::AudioClipRegistry::Get().clips()) {
            const auto t0 = std::chrono::steady_clock::now();
            samples += static_cast<std::int64_t>(clip.Samples(44100).samples.size());
            largest = std::max(largest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        benchmark::DoNotOptimize(samples);
    }
    state.counters["largest_clip_ms"] = largest;
    state.counters["clips"] = static_cast<double>(engine::AudioClipRegistry::Get().clips().size());
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / 44100.0;
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

// The mixer's cost: the audio thread's CPU time per second of audio while the music loops and a
// busy run's one-shots overlap (eight at a time), under SDL's dummy driver (which mixes in real time).
static void BM_MixerCostPerSecondOfAudio(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Quillo::Content::RegisterSoundClips();
    auto& clips = engine::AudioClipRegistry::Get();
    engine::AudioOutput& out = engine::AudioOutput::Main();
    if (!out.Open()) {
        state.SkipWithError("no audio device");
        return;
    }
    const engine::AudioClip music = clips.Find("MusicCity");
    const engine::AudioClip effects[] = {clips.Find("FootStep1"), clips.Find("CollectRight"), clips.Find("ColorChange"),
                                         clips.Find("Fever")};
    for (const auto& c : effects) out.Prepare(c);
    out.Play(music, 0.4f, engine::MixerGroup::Music, true);
    double cpu = 0, audio = 0;
    for (auto _ : state) {
        const double cpu0 = out.mixerCpuSeconds();
        const std::int64_t frames0 = out.mixedFrames();
        for (int i = 0; i < 20; ++i) {
            while (out.playingCount(engine::MixerGroup::Sfx) < 8) out.Play(effects[i % 4], 0.6f);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        cpu += out.mixerCpuSeconds() - cpu0;
        audio += static_cast<double>(out.mixedFrames() - frames0) / out.sampleRate();
    }
    out.Close();
    state.counters["cpu_ms_per_audio_second"] = audio > 0 ? cpu * 1e3 / audio : 0.0;
}
BENCHMARK(BM_MixerCostPerSecondOfAudio)->Unit(benchmark::kMillisecond)->Iterations(2);
