#pragma once
// Sound clips: named, mono float PCM made by a generator function (our synthesiser) the first time a
// clip is needed, at the rate it is asked for. Registering costs nothing, so the game can name all
// its clips at start-up and pay for the samples only once sound is really on.
//
//   AudioClipRegistry::Get().Register("Click", [](AudioBuffer& b) { synth::AddTone(b, 0, tone); });
//   AudioClip click = AudioClipRegistry::Get().Find("Click");
//   const AudioBuffer& pcm = click.Samples(44100);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioBuffer {
    std::vector<float> samples;  // mono, nominally -1..1
    int sampleRate = 44100;

    float duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f; }
    // Grows the buffer to at least `seconds` (never shrinks).
    void EnsureDuration(float seconds);
};

// Fills `out`, whose sampleRate is set and whose samples are empty.
using ClipGenerator = std::function<void(AudioBuffer& out)>;

struct AudioClipEntry;

// A reference to a registered clip; empty when it names nothing.
class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(AudioClipEntry* e) : m_entry(e) {}
    explicit operator bool() const { return m_entry != nullptr; }
    const std::string& name() const;
    // Unique per registration, never reused (caches key on it).
    std::uint64_t id() const;
    // Looping music: its end runs straight into its start.
    bool loops() const;
    // The samples at `sampleRate`, generated on first use (and again if another rate is asked for).
    const AudioBuffer& Samples(int sampleRate) const;
    // Fresh samples at `sampleRate`, kept nowhere: for a caller that stores them in a form of its
    // own (the device's format), so the clip is not held twice.
    AudioBuffer Render(int sampleRate) const;
    bool IsReady(int sampleRate) const;
    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.m_entry == b.m_entry; }

private:
    AudioClipEntry* m_entry = nullptr;
};

class AudioClipRegistry {
public:
    static AudioClipRegistry& Get();
    // Registers or replaces a clip; false (logged) on an empty name.
    bool Register(std::string name, ClipGenerator generator, bool loops = false);
    // A clip of ready-made samples (at their own rate; other rates are resampled linearly).
    bool Register(std::string name, AudioBuffer samples, bool loops = false);
    AudioClip Find(std::string_view name) const;
    std::vector<AudioClip> clips() const;
    void Clear();

private:
    std::vector<std::unique_ptr<AudioClipEntry>> m_entries;
};

}  // namespace engine
