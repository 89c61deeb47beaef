/*
 * Captures the mix of an AudioOutput into a 16-bit WAV file. Start writes a header with a zero
 * frame count and installs a hook that appends samples to m_pending under m_mutex. Flush moves
 * them to the file, and Finish unhooks, flushes the rest and rewrites the header with the real
 * count. A non-null m_output marks a running recording; without one, Flush and Finish do nothing.
 */
#include "engine/audio/WavRecorder.h"

#include <array>
#include <bit>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Writes `v` little-endian at `at`, `bytes` wide; returns the next position.
std::size_t Put(std::array<std::uint8_t, 44>& out, std::size_t at, std::uint32_t v, int bytes) {
    // Low byte first: 436 (0x1B4) in four bytes becomes B4 01 00 00.
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    return at;
}
std::size_t PutTag(std::array<std::uint8_t, 44>& out, std::size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(tag[i]);
    return at;
}
}  // namespace

std::array<std::uint8_t, 44> WavRecorder::Header(int sampleRate, int channels, std::int64_t frames) {
    // Two bytes per sample: 100 stereo frames give 400 data bytes and a RIFF size of 436. Both
    // sizes must fit in 32 bits.
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::array<std::uint8_t, 44> h{};
    std::size_t at = PutTag(h, 0, "RIFF");
    at = Put(h, at, 36 + dataBytes, 4);
    at = PutTag(h, at, "WAVE");
    at = PutTag(h, at, "fmt ");
    at = Put(h, at, 16, 4);
    at = Put(h, at, 1, 2);  // PCM
    at = Put(h, at, static_cast<std::uint32_t>(channels), 2);
    at = Put(h, at, static_cast<std::uint32_t>(sampleRate), 4);
    at = Put(h, at, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    at = Put(h, at, static_cast<std::uint32_t>(channels * 2), 2);
    at = Put(h, at, 16, 2);
    at = PutTag(h, at, "data");
    Put(h, at, dataBytes, 4);
    return h;
}

WavRecorder::~WavRecorder() { Finish(); }

bool WavRecorder::Start(AudioOutput& output, const std::string& path) {
    // A running recording is completed first, even if the new one then fails to start, because
    // both use m_file.
    Finish();
    if (!output.isOpen()) {
        Log::Error("WavRecorder - no audio device is open: nothing to record into " + path);
        return false;
    }
    m_file.open(path, std::ios::binary | std::ios::trunc);
    if (!m_file) {
        Log::Error("WavRecorder - cannot write " + path);
        return false;
    }
    m_path = path;
    m_channels = output.channels();
    m_sampleRate = output.sampleRate();
    m_framesWritten = 0;
    const auto header = Header(m_sampleRate, m_channels, 0);
    m_file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // Kept as a raw pointer, so the output must outlive the recording: Finish, also run by the
    // destructor, calls through it.
    m_output = &output;
    output.SetPostMixHook([this](const std::int16_t* samples, int frames, int) {
        std::lock_guard lock(m_mutex);
        m_pending.insert(m_pending.end(), samples, samples + static_cast<std::ptrdiff_t>(frames) * m_channels);
    });
    return true;
}

void WavRecorder::Flush() {
    if (!m_output) return;
    std::vector<std::int16_t> block;
    {
        // Only the swap happens under the lock, so the audio thread doesn't wait for the file
        // write.
        std::lock_guard lock(m_mutex);
        block.swap(m_pending);
    }
    static_assert(std::endian::native == std::endian::little, "WAV data is little-endian");
    m_file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * sizeof(std::int16_t)));
    m_framesWritten += static_cast<std::int64_t>(block.size()) / m_channels;
}

bool WavRecorder::Finish() {
    if (!m_output) return true;
    // Unhook, then flush, then clear m_output: Flush returns early once m_output is null, which
    // would lose the last samples.
    m_output->SetPostMixHook(nullptr);
    Flush();
    m_output = nullptr;
    const auto header = Header(m_sampleRate, m_channels, m_framesWritten);
    // The header has a fixed size, so overwriting it leaves the samples after it untouched.
    m_file.seekp(0);
    m_file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    m_file.close();
    // Stream errors stick, so this also catches a write that failed in an earlier Flush.
    if (!m_file) {
        Log::Error("WavRecorder - writing " + m_path + " failed");
        return false;
    }
    Log::InfoF("WavRecorder - wrote {:.1f} s of audio to {}", static_cast<double>(m_framesWritten) / m_sampleRate, m_path);
    return true;
}

}  // namespace engine
