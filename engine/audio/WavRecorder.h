#pragma once
// Records what the audio output mixed into a 16-bit PCM WAV file. The audio thread only appends to
// a buffer; Flush (each frame) writes it out on the calling thread, and Finish completes the header.
#include <array>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioOutput;

class WavRecorder {
public:
    ~WavRecorder();
    // Opens `path` and starts taking the output's mix. False (logged) when the output is closed or
    // the file cannot be written.
    bool Start(AudioOutput& output, const std::string& path);
    void Flush();
    // Stops recording and completes the file; false (logged) when writing failed.
    bool Finish();
    bool recording() const { return m_output != nullptr; }
    std::int64_t framesWritten() const { return m_framesWritten; }

    // The 44-byte header of a PCM WAV file of `frames` 16-bit frames.
    static std::array<std::uint8_t, 44> Header(int sampleRate, int channels, std::int64_t frames);

private:
    AudioOutput* m_output = nullptr;
    std::string m_path;
    std::ofstream m_file;
    std::mutex m_mutex;
    std::vector<std::int16_t> m_pending;
    int m_channels = 2;
    int m_sampleRate = 44100;
    std::int64_t m_framesWritten = 0;
};

}  // namespace engine
