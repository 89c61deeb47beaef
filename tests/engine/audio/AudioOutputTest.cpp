// The sound output on SDL_mixer under SDL's dummy driver: what reaches the mix for each group and
// decibel setting, the voice limit, pausing, recording, and the muted fallback without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/Log.h"
#include "engine/io/TempDir.h"

using namespace engine;

namespace {

// A clip holding one value: its level in the mix is exactly value x gains, wherever a buffer starts.
AudioClip Constant(const std::string& name, float value, float seconds = 1.0f) {
    AudioBuffer b;
    b.sampleRate = 44100;
    // The cast drops a fraction of a sample; 1 second gives 44100 samples.
    b.samples.assign(static_cast<std::size_t>(seconds * 44100.0f), value);
    AudioClipRegistry::Get().Register(name, std::move(b));
    return AudioClipRegistry::Get().Find(name);
}

// Collects the loudest sample the mixer produces.
class Tap {
public:
    // The mixer calls the hook on its audio thread while the test reads the peak on its own, so
    // both sides take m_mutex. The hook keeps a pointer to this object, which therefore has to
    // stay in place while installed.
    explicit Tap(AudioOutput& out) : m_out(out) {
        out.SetPostMixHook([this](const std::int16_t* s, int frames, int channels) {
            std::lock_guard lock(m_mutex);
            for (int i = 0; i < frames * channels; ++i) m_peak = std::max(m_peak, std::abs(static_cast<int>(s[i])));
        });
    }
    // Removes the hook before the mutex and peak it uses are destroyed.
    ~Tap() { m_out.SetPostMixHook(nullptr); }
    // Forgets what came before, lets `seconds` of audio be mixed, and returns the loudest sample.
    int PeakOver(double seconds) {
        {
            // The lock covers just the reset. Held through the wait below, it would block the hook
            // and with it the mixing that the wait depends on.
            std::lock_guard lock(m_mutex);
            m_peak = 0;
        }
        // Time is measured in mixed frames, not on the wall clock, so a slow machine still yields
        // the requested amount of audio: 0.12 s at 44100 Hz means 5292 more frames. The
        // five-second deadline keeps a stalled output from hanging the test; the peak gathered so
        // far is then returned.
        const std::int64_t until = m_out.mixedFrames() + static_cast<std::int64_t>(seconds * m_out.sampleRate());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_out.mixedFrames() < until && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard lock(m_mutex);
        return m_peak;
    }

private:
    AudioOutput& m_out;
    std::mutex m_mutex;
    int m_peak = 0;
};

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio is initialised, so it has to be set before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The mixer is shared by the process, and levels set by an earlier test would otherwise
        // scale this one's samples.
        AudioMixer::Main().ResetToDefaults();
        ASSERT_TRUE(out.Open());
    }
    void TearDown() override {
        out.Close();
        AudioMixer::Main().ResetToDefaults();
    }
    // The shared output, so settings such as the voice limit outlast a test unless it puts them
    // back.
    AudioOutput& out = AudioOutput::Main();
};

constexpr int kHalfScale = 16384;  // 0.5 as a 16-bit sample

}  // namespace

// Gains follow 10^(dB/20), and master and group decibels add up: -12 and -6 make -18 dB, a gain of
// 0.126. At -80 dB the result has to be true silence, not the 0.0001 the formula would give.
TEST_F(AudioOutputTest, GroupVolumesInDecibelsScaleWhatReachesTheMix) {
    const AudioClip clip = Constant("test.half", 0.5f);
    const struct {
        const char* name;
        float masterDb, sfxDb, musicDb;
        MixerGroup group;
        float volume;
        float expectedGain;
    } cases[] = {
        {"0 dB everywhere", 0, 0, 0, MixerGroup::Sfx, 1.0f, 1.0f},
        {"the voice's own volume", 0, 0, 0, MixerGroup::Sfx, 0.5f, 0.5f},
        {"sfx at -6 dB", 0, -6, 0, MixerGroup::Sfx, 1.0f, 0.501f},
        {"music ignores the sfx group", 0, -80, -6, MixerGroup::Music, 1.0f, 0.501f},
        {"sfx ignores the music group", 0, -6, -80, MixerGroup::Sfx, 1.0f, 0.501f},
        {"master over sfx", -12, -6, 0, MixerGroup::Sfx, 1.0f, 0.126f},
        {"master over music", -6, 0, -6, MixerGroup::Music, 1.0f, 0.251f},
        {"a half slider (-40 dB)", 0, -40, 0, MixerGroup::Sfx, 1.0f, 0.01f},
        {"muted master", -80, 0, 0, MixerGroup::Music, 1.0f, 0.0f},
    };
    Tap tap(out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer::Main().SetFloat("Master", c.masterDb);
        AudioMixer::Main().SetFloat("Sfx", c.sfxDb);
        AudioMixer::Main().SetFloat("Music", c.musicDb);
        const std::uint32_t voice = out.Play(clip, c.volume, c.group);
        ASSERT_NE(voice, 0u);
        const int peak = tap.PeakOver(0.12);
        out.Stop(voice);
        // Silence is compared exactly, since the tolerance below would let a faint signal through.
        // For -6 dB the expected peak is about 8208, with a tolerance of 164 (2 %) plus 128 (one
        // volume step).
        if (c.expectedGain == 0.0f) {
            EXPECT_EQ(peak, 0);
        } else {
            // The mixer's volumes come in steps of 1/128.
            EXPECT_NEAR(peak, kHalfScale * c.expectedGain, kHalfScale * c.expectedGain * 0.02f + kHalfScale / 128.0f);
        }
        tap.PeakOver(0.03);  // let the stop reach the mix
    }
}

// The two voices add up to 1.6, so the mix clips at full scale. One voice alone would peak at
// about 26214, so a peak above 30000 shows that both came back. The 2 s clip outlasts both
// measurements.
TEST_F(AudioOutputTest, AMutedGameMixesSilenceAndUnmutingBringsTheSoundBack) {
    const AudioClip clip = Constant("test.loud", 0.8f, 2.0f);
    Tap tap(out);
    AudioMixer::Main().SetFloat("Master", -80);
    out.Play(clip, 1.0f, MixerGroup::Sfx);
    out.Play(clip, 1.0f, MixerGroup::Music, true);
    EXPECT_EQ(tap.PeakOver(0.15), 0);
    // A change while the voices play reaches them at once.
    AudioMixer::Main().SetFloat("Master", 0);
    EXPECT_GT(tap.PeakOver(0.1), 30000);
}

TEST_F(AudioOutputTest, OneShotsOverlapUpToTheVoiceLimitAndTheOldestMakesWay) {
    const AudioClip clip = Constant("test.tenth", 0.1f, 2.0f);
    out.SetVoiceLimit(3);
    std::vector<std::uint32_t> voices;
    // With a limit of 3, the fourth play drops voice 0 and the fifth drops voice 1, leaving 2, 3
    // and 4. The clip lasts 2 s, so none of them ends by itself during the checks.
    for (int i = 0; i < 5; ++i) voices.push_back(out.Play(clip, 1.0f));
    EXPECT_EQ(out.playingCount(MixerGroup::Sfx), 3);
    EXPECT_FALSE(out.IsPlaying(voices[0]));
    EXPECT_FALSE(out.IsPlaying(voices[1]));
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(out.IsPlaying(voices[static_cast<std::size_t>(i)])) << i;
    // Music has a channel of its own, outside the limit.
    const std::uint32_t music = out.Play(clip, 1.0f, MixerGroup::Music, true);
    EXPECT_TRUE(out.IsPlaying(voices[2]));
    EXPECT_TRUE(out.IsPlaying(music));
    Tap tap(out);
    // A level of 0.1 is 3277 as a 16-bit sample. Three effects and the music add up to 13108; a
    // dropped voice that still sounded would raise that by another 3277.
    EXPECT_NEAR(tap.PeakOver(0.1), 4 * 3277, 8);
    // Restores the limit on the shared output for the tests that follow.
    out.SetVoiceLimit(16);
}

TEST_F(AudioOutputTest, PausedAudioIsSilentAndResumesWhereItWas) {
    const AudioClip clip = Constant("test.pause", 0.5f, 3.0f);
    Tap tap(out);
    const std::uint32_t music = out.Play(clip, 1.0f, MixerGroup::Music, true);
    out.SetPaused(true);
    EXPECT_EQ(out.Play(clip, 1.0f), 0u) << "nothing starts while paused";
    EXPECT_EQ(tap.PeakOver(0.1), 0);
    // The play refused during the pause is dropped, not queued: after resuming, the peak is the
    // music's 16384 alone, where a second voice would push it to full scale.
    out.SetPaused(false);
    EXPECT_TRUE(out.IsPlaying(music));
    EXPECT_NEAR(tap.PeakOver(0.1), kHalfScale, 2);
}

TEST_F(AudioOutputTest, TheRecorderWritesTheMixAsA16BitPcmWav) {
    engine::io::TempDir dir;
    const std::string path = (dir.path() / "mix.wav").string();
    const AudioClip clip = Constant("test.rec", 0.25f, 2.0f);
    WavRecorder recorder;
    ASSERT_TRUE(recorder.Start(out, path));
    out.Play(clip, 1.0f);
    // A fifth of a second of mixed audio, 8820 frames at 44100 Hz.
    const std::int64_t until = out.mixedFrames() + out.sampleRate() / 5;
    while (out.mixedFrames() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    recorder.Flush();
    ASSERT_TRUE(recorder.Finish());

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A plain PCM WAV header takes 44 bytes: 12 for the RIFF header, 24 for the format chunk and 8
    // for the data chunk's tag and size.
    ASSERT_GT(bytes.size(), 44u);
    // WAV fields are little-endian, and putting them together byte by byte works on any host. The
    // top byte is made unsigned first, because shifting a value of 128 or more by 24 would
    // overflow a signed int.
    auto u32 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24; };
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), static_cast<unsigned>(out.channels()));
    EXPECT_EQ(u32(24), static_cast<std::uint32_t>(out.sampleRate()));
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(u32(40), bytes.size() - 44) << "the data size matches what was written";
    // The RIFF size leaves out its own tag and size field, which are 8 bytes.
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_GE(recorder.framesWritten(), out.sampleRate() / 5);
    // The clip is in there, at its level.
    int peak = 0;
    // Goes through the interleaved samples of all channels. The cast to a signed 16-bit value
    // restores the sign: 0xFFFF becomes -1, not 65535.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(i)))));
    EXPECT_NEAR(peak, 8192, 2);
}

TEST(AudioOutputWithoutDevice, TheGameRunsMutedWithOneLogLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer just
    // tells whether the variable was set at all, so an unset variable is unset again and not left
    // empty.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // An output of its own, so the failed Open does not touch the shared one.
    AudioOutput out;
    {
        LogCapture log;
        EXPECT_FALSE(out.Open());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("runs muted"));
    }
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.Play(Constant("test.mute", 0.5f), 1.0f), 0u);
    EXPECT_EQ(out.playingCount(MixerGroup::Sfx), 0);
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
