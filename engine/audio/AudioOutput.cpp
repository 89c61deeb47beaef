/*
 * Plays clips through SDL_mixer. Open takes the device, lays out the channels and hooks into the
 * mixer parameters and the audio thread; Close undoes this. Play gets a device-format chunk from
 * ChunkFor, picks a channel and notes the voice number and volume in m_channelsInUse. Later calls
 * look the channel up by that number, so a voice whose channel has been taken over is simply not
 * found. PostMix runs on the audio thread and uses atomics for the counters and a mutex for the
 * hook.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kSfxTag = 1;

// MIX_MAX_VOLUME is 128, so a gain of 0.5 gives 64, and gains above 1 stay at 128.
int ToMixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::int64_t ThreadCpuNanos() {
    timespec ts{};
    // This clock counts the calling thread alone, so it has to be read on the thread being
    // measured. A failed read gives -1, which PostMix skips.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return -1;
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace

struct AudioOutput::Chunk {
    // SDL_mixer neither copies nor owns these samples, so the vector must outlive the chunk and
    // must not be resized once the chunk exists.
    std::vector<std::int16_t> pcm;  // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
};

AudioOutput& AudioOutput::Main() {
    static AudioOutput output;
    return output;
}

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() { Close(); }

float AudioOutput::DecibelsToGain(float decibels) {
    // NaN and infinities count as silence, which keeps them out of the rounding in ToMixVolume.
    if (!std::isfinite(decibels) || decibels <= -80.0f) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

bool AudioOutput::Open(int sampleRate, int bufferFrames) {
    // Opening again keeps the running device and ignores the new arguments.
    if (m_open) return true;
    // Only one output can own SDL_mixer's device.
    if (this != &Main() && Main().isOpen()) {
        Log::Warning("AudioOutput - the device is taken by the game's output");
        return false;
    }
    // Remembers who started SDL's audio subsystem, so that Close and the failure path below shut
    // it down only if this output started it.
    m_ownsAudioSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (m_ownsAudioSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("AudioOutput - no audio device, the game runs muted: ") + SDL_GetError());
        m_ownsAudioSubsystem = false;
        return false;
    }
    // Every sound is mono and nothing is panned: a mono mix sounds the same from both speakers
    // (the system spreads it) and holds each clip in half the memory. A device that takes no mono
    // answers with its own channel count, and the clips follow it.
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 1, std::clamp(bufferFrames, 256, 8192)) != 0) {
        Log::Warning(std::string("AudioOutput - no audio device, the game runs muted: ") + Mix_GetError());
        if (m_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsAudioSubsystem = false;
        return false;
    }
    int freq = sampleRate, channels = 1;
    Uint16 format = AUDIO_S16SYS;
    // The device may settle on another rate or channel count; clips are rendered for what it
    // reports, not for what was asked.
    Mix_QuerySpec(&freq, &format, &channels);
    m_sampleRate = freq;
    m_channels = std::max(1, channels);
    m_open = true;
    m_mixedFrames = 0;
    m_mixerCpuNanos = 0;
    // A new device brings a new audio thread with its own CPU clock, so the first buffer only sets
    // the starting point and adds no time.
    m_lastThreadCpu = -1;
    LayOutChannels();
    // Comes after the channel count and counters are set, because the audio thread may call
    // PostMix at once and it divides by m_channels.
    Mix_SetPostMix(&AudioOutput::PostMix, this);
    // The listener captures this object, so Close has to remove it before the output goes away.
    AudioMixer::Main().SetOnChange([this] { ApplyMixer(); });
    ApplyMixer();
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("AudioOutput - " + std::string(driver ? driver : "?") + " audio at " + std::to_string(m_sampleRate) + " Hz, " +
              std::to_string(m_channels) + " channels");
    return true;
}

void AudioOutput::Close() {
    if (!m_open) return;
    AudioMixer::Main().SetOnChange(nullptr);
    // Channels are halted and the device closed before the chunks are freed, since a playing
    // channel reads straight from their pcm vectors.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    for (auto& [id, c] : m_chunks) {
        // A null entry marks a clip that could not be made and has nothing to free.
        if (c) Mix_FreeChunk(c->chunk);
    }
    m_chunks.clear();
    // Forgets the voice numbers, so voices from before Close are no longer found. m_nextVoice
    // keeps counting, so they do not match the first plays after a new Open either.
    m_channelsInUse.clear();
    if (m_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_ownsAudioSubsystem = false;
    m_open = false;
}

void AudioOutput::LayOutChannels() {
    // Channel 0 is reserved for music; the rest form the "Sfx" group.
    Mix_AllocateChannels(m_voiceLimit + 1);
    Mix_ReserveChannels(1);
    // Tag -1 takes the music channel out of any group, so the search for a free Sfx channel cannot
    // return it.
    Mix_GroupChannel(kMusicChannel, -1);
    Mix_GroupChannels(1, m_voiceLimit, kSfxTag);
    // Slots that remain keep their voice and volume when the limit changes. A limit of 16 gives 17
    // slots, with channel 0 for music and 1 to 16 for one-shots.
    m_channelsInUse.resize(static_cast<std::size_t>(m_voiceLimit) + 1);
}

void AudioOutput::SetVoiceLimit(int voices) {
    m_voiceLimit = std::clamp(voices, 1, 64);
    if (!m_open) return;
    LayOutChannels();
    for (int ch = 0; ch <= m_voiceLimit; ++ch) ApplyChannelVolume(ch);
}

float AudioOutput::GroupGain(int channel) const { return channel == kMusicChannel ? m_musicGain : m_sfxGain; }

void AudioOutput::ApplyChannelVolume(int channel) {
    // A voice at 0.5 in a group with gain 0.5 comes to 0.25, which is mix volume 32.
    Mix_Volume(channel, ToMixVolume(m_channelsInUse[static_cast<std::size_t>(channel)].volume * GroupGain(channel)));
}

void AudioOutput::ApplyMixer() {
    const AudioMixer& mixer = AudioMixer::Main();
    auto gain = [&mixer](const char* name) {
        float db = 0.0f;
        // A parameter the mixer does not have counts as full gain.
        return mixer.GetFloat(name, db) ? DecibelsToGain(db) : 1.0f;
    };
    m_sfxGain = gain("Sfx");
    m_musicGain = gain("Music");
    if (!m_open) return;
    // Master goes to SDL_mixer as one overall volume, so it must not be multiplied into the
    // channel volumes as well.
    Mix_MasterVolume(ToMixVolume(gain("Master")));
    for (int ch = 0; ch < static_cast<int>(m_channelsInUse.size()); ++ch) ApplyChannelVolume(ch);
}

AudioOutput::Chunk* AudioOutput::ChunkFor(const AudioClip& clip) {
    // The key is the registration id, so a replaced clip is converted anew. The old chunk stays
    // until Close, and a channel still playing it keeps valid memory.
    if (auto it = m_chunks.find(clip.id()); it != m_chunks.end()) return it->second.get();
    // Made, converted and dropped: the clip is held once, in the device's format.
    // A clip that cannot be made is remembered as such, so it is not made again on every play.
    const AudioBuffer pcm = clip.Render(m_sampleRate);
    if (pcm.samples.empty()) return m_chunks.emplace(clip.id(), nullptr).first->second.get();
    auto c = std::make_unique<Chunk>();
    const auto n = pcm.samples.size();
    const auto channels = static_cast<std::size_t>(m_channels);
    c->pcm.resize(n * channels);
    for (std::size_t i = 0; i < n; ++i) {
        // Clamped before scaling, so loud samples flatten at 32767 or -32767 instead of wrapping
        // round in 16 bits.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(pcm.samples[i], -1.0f, 1.0f) * 32767.0f));
        // The mono sample is repeated for each device channel: in stereo, sample 3 fills positions
        // 6 and 7.
        for (std::size_t k = 0; k < channels; ++k) c->pcm[i * channels + k] = s;
    }
    // The length is in bytes. Moving the unique_ptr into the map later leaves the vector's data
    // where it is, so this pointer holds.
    c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()), static_cast<Uint32>(c->pcm.size() * sizeof(std::int16_t)));
    if (!c->chunk) {
        Log::Error("AudioOutput - clip " + clip.name() + " could not be handed to the mixer: " + Mix_GetError());
        return m_chunks.emplace(clip.id(), nullptr).first->second.get();
    }
    return m_chunks.emplace(clip.id(), std::move(c)).first->second.get();
}

void AudioOutput::Prepare(const AudioClip& clip) {
    if (m_open && clip) ChunkFor(clip);
}

std::uint32_t AudioOutput::Play(const AudioClip& clip, float volume, MixerGroup group, bool loop) {
    // Voice 0 means nothing was started; FindVoice rejects it, so callers can pass it on to Stop
    // or SetVolume without effect.
    if (!m_open || m_paused || !clip) return 0;
    Chunk* c = ChunkFor(clip);
    if (!c) return 0;
    int ch = kMusicChannel;
    if (group == MixerGroup::Sfx) {
        ch = Mix_GroupAvailable(kSfxTag);
        if (ch < 0) {
            // Every voice is busy: the oldest one makes way. Voice ids grow with each play, so they
            // order the voices exactly (SDL_mixer's own ages tie within a millisecond).
            for (int c = 1; c < static_cast<int>(m_channelsInUse.size()); ++c) {
                // Picks the lowest voice number: with 7, 5 and 9 playing, the channel holding 5 is
                // taken.
                if (ch < 0 || m_channelsInUse[static_cast<std::size_t>(c)].voice < m_channelsInUse[static_cast<std::size_t>(ch)].voice) ch = c;
            }
            if (ch < 0) return 0;
            Mix_HaltChannel(ch);
        }
    }
    Channel& slot = m_channelsInUse[static_cast<std::size_t>(ch)];
    slot.voice = m_nextVoice++;
    // Skips 0 when the counter wraps, as 0 stands for no voice.
    if (m_nextVoice == 0) m_nextVoice = 1;
    slot.volume = std::max(0.0f, volume);
    // Set before the start, so the sound does not begin at the volume of the channel's previous
    // voice.
    ApplyChannelVolume(ch);
    if (Mix_PlayChannel(ch, c->chunk, loop ? -1 : 0) < 0) {
        Log::Error("AudioOutput - could not play " + clip.name() + ": " + Mix_GetError());
        slot.voice = 0;
        return 0;
    }
    return slot.voice;
}

int AudioOutput::FindVoice(std::uint32_t voice) const {
    if (voice == 0) return -1;
    for (std::size_t ch = 0; ch < m_channelsInUse.size(); ++ch) {
        // A slot keeps its number after its sound has ended, so a match does not mean the voice is
        // still heard; IsPlaying asks SDL_mixer as well.
        if (m_channelsInUse[ch].voice == voice) return static_cast<int>(ch);
    }
    return -1;
}

void AudioOutput::Stop(std::uint32_t voice) {
    if (const int ch = FindVoice(voice); ch >= 0 && m_open) Mix_HaltChannel(ch);
}

void AudioOutput::SetVolume(std::uint32_t voice, float volume) {
    const int ch = FindVoice(voice);
    if (ch < 0 || !m_open) return;
    m_channelsInUse[static_cast<std::size_t>(ch)].volume = std::max(0.0f, volume);
    ApplyChannelVolume(ch);
}

bool AudioOutput::IsPlaying(std::uint32_t voice) const {
    const int ch = FindVoice(voice);
    // Mix_Playing also counts paused channels, so a voice held by SetPaused still reports as
    // playing.
    return ch >= 0 && m_open && Mix_Playing(ch) != 0;
}

int AudioOutput::playingCount(MixerGroup group) const {
    if (!m_open) return 0;
    if (group == MixerGroup::Music) return Mix_Playing(kMusicChannel);
    int n = 0;
    for (int ch = 1; ch < static_cast<int>(m_channelsInUse.size()); ++ch) n += Mix_Playing(ch) != 0;
    return n;
}

void AudioOutput::StopAll() {
    if (m_open) Mix_HaltChannel(-1);
}

void AudioOutput::SetPaused(bool paused) {
    if (paused == m_paused) return;
    // Recorded even without a device, because Play checks this flag itself.
    m_paused = paused;
    if (!m_open) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void AudioOutput::SetPostMixHook(PostMixHook hook) {
    // PostMix holds this mutex while it runs the hook, so once this returns the old hook is
    // neither running nor called again. A hook must not call this method itself, as it would wait
    // on its own lock.
    std::lock_guard lock(m_hookMutex);
    m_hook = std::move(hook);
}

double AudioOutput::mixerCpuSeconds() const { return static_cast<double>(m_mixerCpuNanos.load(std::memory_order_relaxed)) * 1e-9; }

void AudioOutput::PostMix(void* user, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<AudioOutput*>(user);
    // Bytes to frames: 4096 bytes of 16-bit stereo are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / self->m_channels;
    self->m_mixedFrames.fetch_add(frames, std::memory_order_relaxed);
    // The audio thread's CPU time from one buffer to the next is what mixing a buffer costs.
    if (const std::int64_t now = ThreadCpuNanos(); now >= 0) {
        const std::int64_t last = self->m_lastThreadCpu.exchange(now, std::memory_order_relaxed);
        if (last >= 0) self->m_mixerCpuNanos.fetch_add(now - last, std::memory_order_relaxed);
    }
    std::lock_guard lock(self->m_hookMutex);
    if (self->m_hook) self->m_hook(reinterpret_cast<const std::int16_t*>(stream), frames, self->m_channels);
}

}  // namespace engine
