// The sound manager's one-shots, its sound queue (the throttle for rapid repeats of one key) and the
// theme's music.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/presentation/SoundManager.h"
#include "tests/support/GameHarness.h"

using Quillo::Sfx;
using Quillo::SoundManager;

namespace {

// Drives the sound manager with a synthetic clip in a world stepped by hand and, in the last test,
// in the booted game with an audio device open. Requests enter through the fixture's Request, and
// Run steps the world. Both compare playedCount with what they have already seen and store the
// frame time of each new play, so the tests can measure the gaps between plays. The frame and seen
// counters carry over from one helper to the other, so mixed calls share one timeline that starts
// at 0.
class SoundQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioBuffer b;
        b.samples.assign(441, 0.5f);
        // The music test skips clips whose name starts with "test.", so this prefix keeps the clip
        // out of its checks.
        engine::AudioClipRegistry::Get().Register("test.pickup", b);
        sfx.clip = engine::AudioClipRegistry::Get().Find("test.pickup");
        sounds = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }

    // Steps frames of 1/60 s for `seconds`, noting the time of every play.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.6 s is 36 frames even if the product lands
        // just under 36.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.Run(1);
            // The count goes up before plays are noted, so a play in the first step is stamped
            // 1/60, while one made inside Request before it is stamped 0.
            ++frame;
            // Adds one entry per play, so two plays in the same frame would show up as a gap of
            // zero.
            for (int k = seen; k < sounds->playedCount(); ++k) playTimes.push_back(frame / 60.0);
            seen = sounds->playedCount();
        }
    }
    void Request(int n, std::int32_t key = 7) {
        for (int i = 0; i < n; ++i) sounds->PlaySfxQueue(sfx, key, 0.05f, 0.5f);
        for (int k = seen; k < sounds->playedCount(); ++k) playTimes.push_back(frame / 60.0);
        seen = sounds->playedCount();
    }

    engine::World world;
    Sfx sfx;
    SoundManager* sounds = nullptr;
    std::vector<double> playTimes;
    int frame = 0;
    int seen = 0;
};

}  // namespace

TEST_F(SoundQueueTest, FiveRequestsInOneFramePlayOnePerIntervalStartingAtOnce) {
    Request(5);
    ASSERT_EQ(playTimes.size(), 1u) << "the first plays at once";
    EXPECT_EQ(playTimes[0], 0.0);
    Run(0.6);
    ASSERT_EQ(playTimes.size(), 5u);
    for (std::size_t i = 1; i < playTimes.size(); ++i) {
        const double gap = playTimes[i] - playTimes[i - 1];
        // A play can only fall on a frame, so a gap may run up to one frame past 0.05 s but must
        // not be shorter.
        EXPECT_GE(gap, 0.05 - 1e-6) << i;
        EXPECT_LE(gap, 0.05 + 1.0 / 60.0 + 1e-6) << i;
    }
    EXPECT_TRUE(sounds->sfxQueueDictionary.empty()) << "the queue retires after its lifetime";
}

TEST_F(SoundQueueTest, RequestsWithoutATurnBeforeTheLifetimeEndsAreDropped) {
    Request(20);
    Run(1.5);
    // One at once, then one per 0.05 s slot while the queue lives (0.5 s).
    EXPECT_GE(playTimes.size(), 9u);
    // Slots at 0, 0.05 and so on up to 0.5 make 11 plays; the lower bound of 9 leaves room for
    // slots that slip to a later frame.
    EXPECT_LE(playTimes.size(), 11u);
    EXPECT_LE(playTimes.back(), 0.5 + 1e-6);
    EXPECT_TRUE(sounds->sfxQueueDictionary.empty());
}

TEST_F(SoundQueueTest, ARequestAfterTheBurstEndedPlaysAtOnceAndKeysAreIndependent) {
    Request(2);
    Run(0.6);
    ASSERT_EQ(playTimes.size(), 2u);
    Request(1);
    ASSERT_EQ(playTimes.size(), 3u) << "0.6 s after the first of a burst: a new queue, at once";
    EXPECT_NEAR(playTimes.back(), 0.6, 1e-6);
    // Another key is not held back by this one's queue.
    Request(1, 8);
    EXPECT_EQ(playTimes.size(), 4u);
    // No frame has run since the last two requests, so the queues of keys 7 and 8 are both still
    // alive.
    EXPECT_EQ(sounds->sfxQueueDictionary.size(), 2u);
}

TEST_F(SoundQueueTest, ARecordWithoutAClipPlaysNothingAndIsNoError) {
    engine::LogCapture log;
    const Sfx empty;
    sounds->PlaySfx(empty, 1.0f);
    sounds->PlaySfxRandom({empty, empty}, 1.0f);
    sounds->PlaySfxRandom({}, 1.0f);
    sounds->PlaySfxQueue(empty, 3, 0.05f, 0.5f);
    // Steps through four intervals of 0.05 s, so a play that was merely delayed would be counted
    // too.
    Run(0.2);
    EXPECT_EQ(sounds->playedCount(), 0);
    EXPECT_TRUE(log.lines().empty());
    // A random pick plays one of the records.
    sounds->PlaySfxRandom({sfx, sfx, sfx}, 0.5f);
    EXPECT_EQ(sounds->playedCount(), 1);
}

// With a device (SDL's dummy driver), the booted game makes its clips after the menu is up, loops the
// theme's music, and fades it into the next theme's music when the theme changes.
TEST(SoundManagerMusic, TheThemesMusicLoopsOnceMadeAndGivesWayToTheNextThemes) {
    // SDL reads this variable when its audio starts, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioOutput& out = engine::AudioOutput::Main();
    ASSERT_TRUE(out.Open());
    {
        // The inner scope destroys the harness before the output is closed below.
        Quillo::test::GameHarness h;
        h.BootAndSettle();
        h.Frames(4);
        SoundManager& sounds = *SoundManager::Instance();
        engine::AudioSource& music = *sounds.musicSource;
        const auto& themes = h.content.assets->themes;
        ASSERT_GE(themes.size(), 2u);
        EXPECT_FALSE(music.isPlaying()) << "nothing is made before the menu has settled";
        h.Seconds(1.5);
        ASSERT_TRUE(music.isPlaying());
        const engine::AudioClip first = music.clip;
        EXPECT_TRUE(first == h.content.assets->theme()->music);
        for (const engine::AudioClip& clip : engine::AudioClipRegistry::Get().clips()) {
            if (clip.name().rfind("test.", 0) != 0) {
                EXPECT_TRUE(out.IsPrepared(clip)) << clip.name();
                EXPECT_FALSE(clip.IsReady(out.sampleRate())) << clip.name() << " is held once, in the device's format";
            }
        }

        const float volume = music.volume;
        // Index 0 switches to 1 and any other index to 0, so the selected theme differs from the
        // current one.
        h.content.config->theme.selectedTheme = h.content.assets->themeIndex() == 0 ? 1 : 0;
        sounds.PlayThemeMusic();
        h.Seconds(0.3);
        EXPECT_TRUE(music.clip == first) << "the old music fades out first";
        EXPECT_LT(music.volume, volume);
        h.Seconds(0.5);
        EXPECT_TRUE(music.clip == h.content.assets->theme()->music);
        EXPECT_FALSE(music.clip == first);
        EXPECT_TRUE(music.isPlaying());
        EXPECT_FLOAT_EQ(music.volume, volume);
    }
    out.Close();
}
