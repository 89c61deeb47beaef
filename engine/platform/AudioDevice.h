#pragma once
// The sound output: opens the system audio device and mixes the playing clips into it. When no
// device can be opened the game carries on muted (plays are accepted and dropped).
//
// Clips are float PCM; each voice is scaled by its volume and by the mixer gains
// "Master" x "Sfx" or "Master" x "Music" (engine::AudioMixer::Main(), read on the main thread by
// SyncMixer, which the platform calls every frame).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

struct AudioSamples {
    std::vector<float> data;  // interleaved when channels == 2
    int channels = 1;         // 1 or 2
    int sampleRate = 44100;
    int frameCount() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
};
using AudioSamplesPtr = std::shared_ptr<const AudioSamples>;

enum class AudioBus { Sfx, Music };

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The game's device (muted until the platform opens it).
    static AudioDevice& Main();

    // Opens the default output (stereo float). False, with a warning, when it cannot: stays muted.
    bool Open(int sampleRate = 48000, int bufferFrames = 1024);
    void Close();
    bool isOpen() const { return m_device != 0; }
    int sampleRate() const { return m_sampleRate; }

    // Starts a voice; returns its id, or 0 when muted or the clip is empty.
    std::uint32_t Play(const AudioSamplesPtr& clip, float volume = 1.0f, AudioBus bus = AudioBus::Sfx, bool loop = false);
    void Stop(std::uint32_t voice);
    void StopAll();
    bool IsPlaying(std::uint32_t voice) const;
    int playingCount() const;

    // Holds every voice where it is (the game is minimised or out of focus) and lets them go on.
    void SetPaused(bool paused);
    bool paused() const { return m_paused.load(std::memory_order_relaxed); }

    // Copies the mixer's bus gains for the mixing thread.
    void SyncMixer();
    // Fills `frames` stereo frames; the device callback calls it, tests may call it directly.
    void Mix(float* out, int frames);
    // Keeps voices while no device is open, so Mix can be driven by hand (offline mixing, tests).
    void SetAcceptWithoutDevice(bool accept) { m_acceptWhileClosed = accept; }

private:
    struct Voice {
        std::uint32_t id;
        AudioSamplesPtr clip;
        double position;  // in clip frames
        float volume;
        AudioBus bus;
        bool loop;
    };
    static void Callback(void* user, std::uint8_t* stream, int bytes);
    bool Accepting() const { return m_device != 0 || m_acceptWhileClosed; }

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::uint32_t m_nextId = 1;
    std::uint32_t m_device = 0;
    int m_sampleRate = 48000;
    std::atomic<float> m_sfxGain{1.0f};
    std::atomic<float> m_musicGain{1.0f};
    bool m_ownsAudioSubsystem = false;
    bool m_acceptWhileClosed = false;
    std::atomic<bool> m_paused{false};
};

}  // namespace engine
