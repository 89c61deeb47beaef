// The audio device: opening with SDL's dummy driver, muted fallback, and the mixing itself.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioDevice.h"

using namespace engine;

namespace {

// Every sample has the same value, so the expected output level can be worked out without regard
// to the position in the clip. The data holds frames * channels values, because a frame has one
// sample per channel.
AudioSamplesPtr Constant(float value, int frames, int channels = 1, int rate = 48000) {
    auto s = std::make_shared<AudioSamples>();
    s->channels = channels;
    s->sampleRate = rate;
    s->data.assign(static_cast<std::size_t>(frames * channels), value);
    return s;
}

// Mixes into a plain buffer without opening any audio hardware. The device is told to accept
// voices anyway; otherwise Play would return 0. The main mixer is shared by the whole process, so
// it is reset before and after each test.
class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioMixer::Main().ResetToDefaults();
        device.SetAcceptWithoutDevice(true);
    }
    void TearDown() override { AudioMixer::Main().ResetToDefaults(); }
    // Returns interleaved stereo: frame n is at out[2n] for left and out[2n + 1] for right.
    // SyncMixer comes first so that bus levels set just before the call count in this mix.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        device.SyncMixer();
        device.Mix(out.data(), frames);
        return out;
    }
    AudioDevice device;
};

// Turns decibels into a linear factor: 0 gives 1, -6 about 0.501, -20 gives 0.1.
float Db(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace

TEST_F(AudioMixTest, VoicesAreScaledByVolumeAndTheirBusGains) {
    struct Case {
        const char* name;
        float masterDb, sfxDb, musicDb;
        AudioBus bus;
        float volume;
        float expected;
    };
    // Gains multiply, so decibels add: -12 and -6 make -18, a factor of about 0.126. By the plain
    // formula -80 dB would leave 0.00005, more than the tolerance allows, so that level has to
    // count as silence.
    const Case cases[] = {
        {"0 dB everywhere", 0, 0, 0, AudioBus::Sfx, 1, 0.5f},
        {"volume", 0, 0, 0, AudioBus::Sfx, 0.5f, 0.25f},
        {"sfx -6 dB", 0, -6, 0, AudioBus::Sfx, 1, 0.5f * Db(-6)},
        {"music bus ignores sfx", 0, -80, -6, AudioBus::Music, 1, 0.5f * Db(-6)},
        {"master scales both", -12, -6, 0, AudioBus::Sfx, 1, 0.5f * Db(-18)},
        {"muted master", -80, 0, 0, AudioBus::Music, 1, 0.0f},
    };
    for (const Case& c : cases) {
        AudioMixer::Main().SetFloat("Master", c.masterDb);
        AudioMixer::Main().SetFloat("Sfx", c.sfxDb);
        AudioMixer::Main().SetFloat("Music", c.musicDb);
        ASSERT_NE(device.Play(Constant(0.5f, 100), c.volume, c.bus), 0u);
        const auto out = Mix(4);
        EXPECT_NEAR(out[0], c.expected, 1e-5f) << c.name;
        EXPECT_NEAR(out[1], c.expected, 1e-5f) << c.name << " (right)";
        // Just 4 of the 100 frames have been played. A voice left running would be added to the
        // next case.
        device.StopAll();
    }
}

TEST_F(AudioMixTest, VoicesSumClampEndAndKeepTheirChannels) {
    auto stereo = std::make_shared<AudioSamples>();
    stereo->channels = 2;
    stereo->sampleRate = 48000;
    stereo->data = {0.25f, -0.25f, 0.25f, -0.25f};
    const auto a = device.Play(stereo);
    const auto b = device.Play(Constant(0.5f, 3));
    auto out = Mix(3);
    // Frame 0: left 0.25 + 0.5, right -0.25 + 0.5, with the mono clip going to both sides. In
    // frame 2, at index 4, the mono clip is alone.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.5f) << "the stereo clip ended after two frames";
    EXPECT_FALSE(device.IsPlaying(a));
    EXPECT_FALSE(device.IsPlaying(b));

    device.Play(Constant(0.8f, 10));
    device.Play(Constant(0.8f, 10));
    out = Mix(1);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "the sum is clamped";
    device.StopAll();

    // A clip at half the device rate lasts twice as many output frames.
    const auto slow = device.Play(Constant(0.5f, 100, 1, 24000));
    // 100 frames at 24000 Hz fill 200 output frames. After 150 the clip still has 50 to go, and
    // the next 60 take it past the end.
    Mix(150);
    EXPECT_TRUE(device.IsPlaying(slow));
    Mix(60);
    EXPECT_FALSE(device.IsPlaying(slow));

    const auto loop = device.Play(Constant(0.1f, 10), 1, AudioBus::Music, true);
    // Ten times the clip's length, so it must have wrapped around to be still playing.
    Mix(100);
    EXPECT_TRUE(device.IsPlaying(loop));
    device.Stop(loop);
    EXPECT_EQ(device.playingCount(), 0);
}

TEST(AudioDeviceTest, OpensWithTheDummyDriverAndPlaysAClipOut) {
    // Set before Open, because SDL reads the variable when it starts its audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    ASSERT_TRUE(device.Open(48000, 512));
    EXPECT_TRUE(device.isOpen());
    const auto voice = device.Play(Constant(0.2f, 2400));  // 50 ms
    EXPECT_TRUE(device.IsPlaying(voice));
    // The dummy driver pulls audio in real time on its own thread.
    for (int i = 0; i < 200 && device.IsPlaying(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device.IsPlaying(voice));
    device.Close();
    EXPECT_FALSE(device.isOpen());
}

TEST(AudioDeviceTest, WithoutADeviceTheGameRunsMuted) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Created before Open so that the message logged during the failed attempt is caught.
    LogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.Open());
    EXPECT_TRUE(log.Contains("running muted"));
    // Voice id 0 means nothing was started; callers can go on without a special case for missing
    // sound.
    EXPECT_EQ(device.Play(Constant(0.2f, 100)), 0u);
    EXPECT_EQ(device.playingCount(), 0);
    // The environment belongs to the whole process, so a working driver name is put back for tests
    // that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
