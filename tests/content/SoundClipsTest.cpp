// The game's own sounds: every role of the shipped sound bank, the UI click and each theme's music
// have a clip, loud enough to hear and never clipping; the music loops without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/core/GameAssets.h"
#include "tests/support/GameHarness.h"

using Quillo::test::GameHarness;

namespace {

struct Named {
    std::string role;
    engine::AudioClip clip;
};

}  // namespace

TEST(SoundClips, EveryRoleHasAClipLoudEnoughAndNeverClipping) {
    GameHarness h;
    const Quillo::GameAssets& assets = *h.content.assets;
    std::vector<Named> effects;
    ASSERT_GE(assets.soundBank.footStep.size(), 2u) << "footsteps vary";
    for (const auto& e : assets.soundBank.Entries()) effects.push_back({std::string(e.name), e.sfx->clip});
    effects.push_back({"UI click", engine::AudioClipRegistry::Get().Find("UIClick")});

    for (const Named& n : effects) {
        SCOPED_TRACE(n.role);
        ASSERT_TRUE(n.clip) << "no clip";
        const engine::AudioBuffer& b = n.clip.Samples(44100);
        ASSERT_FALSE(b.samples.empty());
        for (float s : b.samples) ASSERT_TRUE(std::isfinite(s));
        const float peak = engine::synth::Peak(b), rms = engine::synth::Rms(b);
        EXPECT_LE(peak, 0.9f) << "headroom for overlapping voices";
        EXPECT_GE(peak, 0.5f);
        // Short clicks are mostly attack; everything else carries some body.
        EXPECT_GE(rms, n.role == "UI click" ? 0.03f : 0.06f);
        EXPECT_GE(b.duration(), 0.01f);
        EXPECT_LE(b.duration(), 1.5f);
        // No click at either end.
        EXPECT_LT(std::fabs(b.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(b.samples.back()), 0.01f);
    }
}

TEST(SoundClips, EachThemeLoopsItsOwnMusicWithoutASeam) {
    GameHarness h;
    std::vector<engine::AudioClip> seen;
    for (const Quillo::ThemeProfile& theme : h.content.assets->themes) {
        SCOPED_TRACE(theme.name);
        ASSERT_TRUE(theme.music) << "no music";
        EXPECT_TRUE(theme.music.loops());
        for (const auto& other : seen) EXPECT_FALSE(other == theme.music) << "shared with another theme";
        seen.push_back(theme.music);
        const engine::AudioBuffer& b = theme.music.Samples(44100);
        EXPECT_GE(b.duration(), 4.0f);
        EXPECT_LE(b.duration(), 12.0f);
        EXPECT_LE(engine::synth::Peak(b), 0.9f);
        EXPECT_GE(engine::synth::Rms(b), 0.08f);
        // Across the loop point the wave moves no more than it does between neighbours inside.
        float largestStep = 0;
        for (std::size_t i = 1; i < b.samples.size(); ++i) largestStep = std::max(largestStep, std::fabs(b.samples[i] - b.samples[i - 1]));
        EXPECT_LE(std::fabs(b.samples.front() - b.samples.back()), largestStep);
        // Every second of it is playing something.
        for (int s = 0; s + 1 <= static_cast<int>(b.duration()); ++s) {
            engine::AudioBuffer second;
            second.samples.assign(b.samples.begin() + s * 44100, b.samples.begin() + (s + 1) * 44100);
            EXPECT_GE(engine::synth::Rms(second), 0.04f) << "second " << s;
        }
    }
}
