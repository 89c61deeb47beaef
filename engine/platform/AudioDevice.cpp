/*
 * Plays clips by mixing a list of voices into stereo float output that SDL requests through a
 * callback on its own thread. Play, Stop and the queries share m_voices with Mix under m_mutex,
 * while the bus gains and the pause flag cross over as atomics. Open starts the output and Close
 * ends it. While no device is open, Play returns 0 unless SetAcceptWithoutDevice was turned on.
 */
#include "engine/platform/AudioDevice.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() { Close(); }

AudioDevice& AudioDevice::Main() {
    static AudioDevice device;
    return device;
}

bool AudioDevice::Open(int sampleRate, int bufferFrames) {
    // Opening twice is harmless: the running device is kept and the new arguments are ignored.
    if (m_device != 0) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("AudioDevice - no audio, running muted: ") + SDL_GetError());
            return false;
        }
        // Remembered so that Close shuts the subsystem down only if this object started it.
        m_ownsAudioSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // Clamping before the cast matters, as Uint16 would wrap: 100000 becomes 8192, not 34464.
    want.samples = static_cast<Uint16>(std::clamp(bufferFrames, 64, 8192));
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ: SDL converts format and channels for us.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        Log::Warning(std::string("AudioDevice - could not open the audio device, running muted: ") + SDL_GetError());
        if (m_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsAudioSubsystem = false;
        return false;
    }
    // SDL opens devices paused, so the rate and gains are in place before the first callback reads
    // them.
    m_sampleRate = have.freq;
    SyncMixer();
    SDL_PauseAudioDevice(m_device, paused() ? 1 : 0);
    Log::Info(std::string("AudioDevice - opened ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(m_sampleRate) + " Hz");
    return true;
}

void AudioDevice::Close() {
    if (m_device != 0) {
        // Closing waits for a running callback, and that callback may be waiting for m_mutex, so
        // the lock must not be held here.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsAudioSubsystem = false;
    }
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

std::uint32_t AudioDevice::Play(const AudioSamplesPtr& clip, float volume, AudioBus bus, bool loop) {
    if (!Accepting() || !clip || clip->frameCount() == 0 || (clip->channels != 1 && clip->channels != 2)) return 0;
    // Refreshes the gains so the new voice does not start with stale ones.
    SyncMixer();
    std::lock_guard lock(m_mutex);
    const std::uint32_t id = m_nextId++;
    // Id 0 means "no voice", so the counter skips it when it wraps.
    if (m_nextId == 0) m_nextId = 1;
    m_voices.push_back(Voice{id, clip, 0.0, std::max(0.0f, volume), bus, loop});
    return id;
}

void AudioDevice::Stop(std::uint32_t voice) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& v) { return v.id == voice; });
}

void AudioDevice::StopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

bool AudioDevice::IsPlaying(std::uint32_t voice) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
}

int AudioDevice::playingCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_voices.size());
}

void AudioDevice::SyncMixer() {
    const AudioMixer& mixer = AudioMixer::Main();
    // Master is folded into each bus: 0.5 master and 0.8 Sfx store 0.4.
    const float master = mixer.Gain("Master");
    m_sfxGain.store(master * mixer.Gain("Sfx"), std::memory_order_relaxed);
    m_musicGain.store(master * mixer.Gain("Music"), std::memory_order_relaxed);
}

void AudioDevice::SetPaused(bool paused) {
    // The flag is kept as well as pausing the device, because Open reads it and Mix can run
    // without a device.
    m_paused.store(paused, std::memory_order_relaxed);
    if (m_device != 0) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

void AudioDevice::Mix(float* out, int frames) {
    // Voices are added onto the buffer, so it must start at zero.
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * 2);
    // Silence, and no voice moves on.
    if (m_paused.load(std::memory_order_relaxed)) return;
    const float sfx = m_sfxGain.load(std::memory_order_relaxed);
    const float music = m_musicGain.load(std::memory_order_relaxed);
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        const AudioSamples& c = *v.clip;
        const int clipFrames = c.frameCount();
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device advances 0.5 each
        // time.
        const double step = static_cast<double>(c.sampleRate) / m_sampleRate;
        const float gain = v.volume * (v.bus == AudioBus::Music ? music : sfx);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= clipFrames) {
                if (!v.loop) break;
                // Subtracting the length keeps the fraction: in a 100-frame clip, 100.5 becomes
                // 0.5, so the loop has no timing jump.
                v.position -= clipFrames;
            }
            // Linear interpolation between neighbouring frames covers clips at other rates.
            const int i0 = static_cast<int>(v.position);
            // After the last frame, a loop blends into frame 0 and a one-shot repeats its last
            // frame.
            const int i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.loop ? 0 : i0);
            const float t = static_cast<float>(v.position - i0);
            float l, r;
            if (c.channels == 1) {
                // Position 10.25 takes 0.75 of frame 10 and 0.25 of frame 11; mono goes to both
                // sides.
                l = r = c.data[static_cast<std::size_t>(i0)] * (1 - t) + c.data[static_cast<std::size_t>(i1)] * t;
            } else {
                const auto a = static_cast<std::size_t>(i0) * 2, b = static_cast<std::size_t>(i1) * 2;
                l = c.data[a] * (1 - t) + c.data[b] * t;
                r = c.data[a + 1] * (1 - t) + c.data[b + 1] * t;
            }
            out[i * 2] += l * gain;
            out[i * 2 + 1] += r * gain;
            v.position += step;
        }
    }
    // Finished one-shots leave here, after which IsPlaying reports false for their ids.
    std::erase_if(m_voices, [](const Voice& v) { return !v.loop && v.position >= v.clip->frameCount(); });
    // Clamped once after summing, so two voices at 0.8 give 1.0 rather than 1.6.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    // A stereo float frame is 8 bytes, so 8192 bytes ask for 1024 frames.
    self->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

}  // namespace engine
