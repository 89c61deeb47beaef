#pragma once
// The game's sound output, on SDL_mixer: one-shots overlap on the channels of the "Sfx" group (at
// most voiceLimit() at once; a new one takes over the oldest), looping music has a reserved channel
// of its own ("Music"), and "Master" scales both. The group gains follow AudioMixer::Main() as its
// decibel parameters change. Clips are handed over from memory, converted once to the device's
// format. When no device opens, the game runs muted: plays are dropped.
//
// SDL_mixer stays behind this interface; game code sees clips, groups and voice ids only.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class MixerGroup { Sfx, Music };

class AudioOutput {
public:
    static AudioOutput& Main();
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device (16-bit, stereo). False, with one log line, when there is none:
    // the game carries on muted.
    bool Open(int sampleRate = 44100, int bufferFrames = 1024);
    void Close();
    bool isOpen() const { return m_open; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }

    // Plays `clip` once at `volume` (0..1) on a free channel of the group; returns the voice, or 0
    // when muted or the clip is empty. Music replaces whatever plays on the music channel.
    std::uint32_t Play(const AudioClip& clip, float volume, MixerGroup group = MixerGroup::Sfx, bool loop = false);
    void Stop(std::uint32_t voice);
    void SetVolume(std::uint32_t voice, float volume);
    bool IsPlaying(std::uint32_t voice) const;
    int playingCount(MixerGroup group) const;
    void StopAll();

    // Simultaneous one-shots (default 16); beyond it the oldest one is cut.
    void SetVoiceLimit(int voices);
    int voiceLimit() const { return m_voiceLimit; }

    // Holds every channel where it is (the game is minimised or out of focus) and lets them go on.
    // Plays while paused are dropped. Kept while no device is open and applied when one opens.
    void SetPaused(bool paused);
    bool paused() const { return m_paused; }

    // Converts the clip for the device now, so that its first play costs nothing (no-op when muted).
    void Prepare(const AudioClip& clip);
    // Whether the clip is held in the device's format (its first play costs nothing).
    bool IsPrepared(const AudioClip& clip) const {
        if (!clip) return false;
        const auto it = m_chunks.find(clip.id());
        return it != m_chunks.end() && it->second != nullptr;
    }

    // Sees everything the mixer produced, on the audio thread: interleaved 16-bit samples,
    // `frames` frames of channels() samples. Keep it short; set it to null to remove it.
    using PostMixHook = std::function<void(const std::int16_t* samples, int frames, int channels)>;
    void SetPostMixHook(PostMixHook hook);

    // Frames mixed since Open, and the CPU time the audio thread spent producing them.
    std::int64_t mixedFrames() const { return m_mixedFrames.load(std::memory_order_relaxed); }
    double mixerCpuSeconds() const;

    // Linear gain of a decibel value as the mixer applies it (-80 dB and below: silence).
    static float DecibelsToGain(float decibels);

private:
    struct Chunk;
    struct Channel {
        std::uint32_t voice = 0;
        float volume = 1.0f;
    };
    static void PostMix(void* self, std::uint8_t* stream, int bytes);
    Chunk* ChunkFor(const AudioClip& clip);
    void ApplyMixer();
    void ApplyChannelVolume(int channel);
    void LayOutChannels();
    int FindVoice(std::uint32_t voice) const;
    float GroupGain(int channel) const;

    bool m_open = false;
    bool m_ownsAudioSubsystem = false;
    bool m_paused = false;
    int m_sampleRate = 44100;
    int m_channels = 2;
    int m_voiceLimit = 16;
    std::uint32_t m_nextVoice = 1;
    std::vector<Channel> m_channelsInUse;  // index = SDL_mixer channel; 0 is the music channel
    std::unordered_map<std::uint64_t, std::unique_ptr<Chunk>> m_chunks;
    float m_sfxGain = 1.0f, m_musicGain = 1.0f;

    std::mutex m_hookMutex;
    PostMixHook m_hook;
    std::atomic<std::int64_t> m_mixedFrames{0};
    std::atomic<std::int64_t> m_mixerCpuNanos{0};
    std::atomic<std::int64_t> m_lastThreadCpu{-1};
};

}  // namespace engine
