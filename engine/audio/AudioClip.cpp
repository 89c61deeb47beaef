/*
 * Clips are entries owned by the registry, and an AudioClip is a bare pointer to one of them.
 * Register fills an entry, Find hands out a handle, and Render makes the PCM by running the
 * generator or resampling the stored source. Samples does the same through Render but keeps the
 * result in the entry. Handles survive a re-registration under the same name and then show the new
 * clip, but they must not be used after Clear, which destroys the entries.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

struct AudioClipEntry {
    std::string name;
    std::uint64_t id = 0;
    bool loops = false;
    ClipGenerator generator;
    AudioBuffer source;  // for clips registered with samples
    mutable AudioBuffer cache;
    mutable bool ready = false;
};

namespace {
// Starts at 1 because id() returns 0 for an empty handle.
std::uint64_t g_nextClipId = 1;

AudioBuffer Resample(const AudioBuffer& in, int rate) {
    AudioBuffer out;
    out.sampleRate = rate;
    if (in.samples.empty() || in.sampleRate <= 0) return out;
    // Input samples per output sample: from 22050 Hz to 44100 Hz the step is 0.5, so 100 samples
    // become 200 and output 3 sits at position 1.5, halfway between inputs 1 and 2.
    const double step = static_cast<double>(in.sampleRate) / rate;
    const auto n = static_cast<std::size_t>(std::floor(static_cast<double>(in.samples.size()) / step));
    out.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) * step;
        const auto i0 = static_cast<std::size_t>(p);
        // In that example output 199 sits at 99.5, and the min keeps its right-hand neighbour at
        // 99 instead of reading past the end.
        const std::size_t i1 = std::min(i0 + 1, in.samples.size() - 1);
        const auto t = static_cast<float>(p - static_cast<double>(i0));
        out.samples[i] = in.samples[i0] * (1.0f - t) + in.samples[i1] * t;
    }
    return out;
}
}  // namespace

void AudioBuffer::EnsureDuration(float seconds) {
    // Rounds up so that a started sample is covered: 0.001 s at 44100 Hz is 44.1 and gives 45.
    const auto n = static_cast<std::size_t>(std::ceil(std::max(0.0f, seconds) * static_cast<float>(sampleRate)));
    if (samples.size() < n) samples.resize(n, 0.0f);
}

const std::string& AudioClip::name() const {
    static const std::string empty;
    return m_entry ? m_entry->name : empty;
}

std::uint64_t AudioClip::id() const { return m_entry ? m_entry->id : 0; }

bool AudioClip::loops() const { return m_entry && m_entry->loops; }

bool AudioClip::IsReady(int sampleRate) const { return m_entry && m_entry->ready && m_entry->cache.sampleRate == sampleRate; }

AudioBuffer AudioClip::Render(int sampleRate) const {
    AudioBuffer b;
    if (!m_entry || sampleRate <= 0) return b;
    if (IsReady(sampleRate)) return m_entry->cache;
    if (m_entry->generator) {
        b.sampleRate = sampleRate;
        m_entry->generator(b);
        // Set again because the generator gets the whole buffer by reference and may change the
        // rate, which IsReady later compares with the requested one.
        b.sampleRate = sampleRate;
    } else {
        b = m_entry->source.sampleRate == sampleRate ? m_entry->source : Resample(m_entry->source, sampleRate);
    }
    return b;
}

const AudioBuffer& AudioClip::Samples(int sampleRate) const {
    static const AudioBuffer empty;
    if (!m_entry || sampleRate <= 0) return empty;
    if (IsReady(sampleRate)) return m_entry->cache;
    // There is one cache per clip, so asking for another rate overwrites the samples behind a
    // reference returned earlier.
    m_entry->cache = Render(sampleRate);
    m_entry->ready = true;
    return m_entry->cache;
}

AudioClipRegistry& AudioClipRegistry::Get() {
    static AudioClipRegistry registry;
    return registry;
}

bool AudioClipRegistry::Register(std::string name, ClipGenerator generator, bool loops) {
    if (name.empty()) {
        Log::Error("AudioClipRegistry - a clip needs a name");
        return false;
    }
    AudioClipEntry* e = nullptr;
    for (auto& existing : m_entries) {
        if (existing->name == name) e = existing.get();
    }
    // Entries are held by pointer, so a growing vector does not move them and existing handles
    // stay valid.
    if (!e) e = m_entries.emplace_back(std::make_unique<AudioClipEntry>()).get();
    *e = AudioClipEntry{};
    e->name = std::move(name);
    // A replaced clip gets a new id too, so a cache keyed on the id misses and picks up the new
    // sound.
    e->id = g_nextClipId++;
    e->loops = loops;
    e->generator = std::move(generator);
    return true;
}

bool AudioClipRegistry::Register(std::string name, AudioBuffer samples, bool loops) {
    // The empty generator makes Render fall through to the stored source.
    if (!Register(std::move(name), ClipGenerator{}, loops)) return false;
    // The entry just (re)written is the one with the newest id.
    for (auto& e : m_entries) {
        if (e->id == g_nextClipId - 1) e->source = std::move(samples);
    }
    return true;
}

AudioClip AudioClipRegistry::Find(std::string_view name) const {
    for (const auto& e : m_entries) {
        if (e->name == name) return AudioClip(e.get());
    }
    return {};
}

std::vector<AudioClip> AudioClipRegistry::clips() const {
    std::vector<AudioClip> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries) out.emplace_back(e.get());
    return out;
}

void AudioClipRegistry::Clear() { m_entries.clear(); }

}  // namespace engine
