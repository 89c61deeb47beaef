// The synthesiser's building blocks: envelope shape, oscillator pitch and range, filter responses
// and reproducible noise.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"

using namespace engine;
using namespace engine::synth;

namespace {

AudioBuffer Render(const Tone& t, int rate = 44100) {
    AudioBuffer b;
    b.sampleRate = rate;
    // Starts from an empty buffer, so its final length is whatever AddTone needs for the note.
    AddTone(b, 0.0f, t);
    return b;
}

// Upward zero crossings per second over [from, to) seconds.
float CyclesPerSecond(const AudioBuffer& b, float from, float to) {
    const auto i0 = static_cast<std::size_t>(from * static_cast<float>(b.sampleRate));
    const auto i1 = static_cast<std::size_t>(to * static_cast<float>(b.sampleRate));
    int crossings = 0;
    // Each sample is compared with the one before it, hence the start at i0 + 1. The range has to
    // lie within the buffer. A 440 Hz wave over 0.8 s gives 352 crossings, and one crossing more
    // or less shifts the result by 1.25 Hz.
    for (std::size_t i = i0 + 1; i < i1; ++i) crossings += b.samples[i - 1] < 0.0f && b.samples[i] >= 0.0f;
    return static_cast<float>(crossings) / (to - from);
}

Tone Held(Wave wave, float frequency, float seconds) {
    Tone t;
    t.wave = wave;
    t.frequency = frequency;
    t.length = seconds;
    // No attack, decay or release and a full sustain: the level stays flat, so peak and RMS
    // describe the bare wave.
    t.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    t.gain = 1.0f;
    return t;
}

}  // namespace

TEST(Synth, EnvelopeRisesDecaysToSustainAndReleasesToSilence) {
    // Attack 0.1 s, decay 0.2 s, sustain 0.5, release 0.4 s. A note of length 1 reaches the top at
    // 0.1, sustain at 0.3 and silence at 1.4. A note of length 0.05 is released at level 0.5, so
    // 0.2 s later, halfway through the release, it stands at 0.25.
    const Envelope e{0.1f, 0.2f, 0.5f, 0.4f, 1.0f};
    const struct {
        float t, length, gain;
    } points[] = {
        {-0.1f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},  {0.05f, 1.0f, 0.5f}, {0.1f, 1.0f, 1.0f}, {0.2f, 1.0f, 0.75f},
        {0.3f, 1.0f, 0.5f},  {0.9f, 1.0f, 0.5f},  {1.2f, 1.0f, 0.25f}, {1.4f, 1.0f, 0.0f}, {5.0f, 1.0f, 0.0f},
        // Released during the attack: from the level reached, not from the top.
        {0.05f, 0.05f, 0.5f}, {0.25f, 0.05f, 0.25f},
    };
    for (const auto& p : points) EXPECT_NEAR(e.At(p.t, p.length), p.gain, 1e-4f) << "t=" << p.t << " length=" << p.length;
    EXPECT_FLOAT_EQ(e.Duration(1.0f), 1.4f);
    // Applied to a whole note it gives the same gains, sample by sample.
    for (float length : {1.0f, 0.05f, 0.15f}) {
        const float rate = 1000.0f;
        // The three lengths end in the sustain, the attack and the decay. Five samples beyond the
        // duration check that Apply silences the tail too.
        std::vector<float> ones(static_cast<std::size_t>(e.Duration(length) * rate) + 5, 1.0f);
        e.Apply(ones.data(), ones.size(), rate, length);
        for (std::size_t i = 0; i < ones.size(); ++i) {
            ASSERT_NEAR(ones[i], e.At(static_cast<float>(i) / rate, length), 2e-3f) << "length " << length << " sample " << i;
        }
    }
}

TEST(Synth, OscillatorsPlayTheirPitchWithinRangeAndGlidesArrive) {
    for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        SCOPED_TRACE(static_cast<int>(w));
        const AudioBuffer b = Render(Held(w, 440.0f, 1.0f));
        EXPECT_NEAR(CyclesPerSecond(b, 0.1f, 0.9f), 440.0f, 3.0f);
        EXPECT_LE(Peak(b), 1.25f);
        EXPECT_GT(Rms(b), 0.4f);
    }
    Tone glide = Held(Wave::Sine, 200.0f, 1.0f);
    glide.frequencyEnd = 800.0f;
    const AudioBuffer g = Render(glide);
    // The glide is exponential, 200 x 4^t, and each window is compared with the pitch at its
    // middle: about 214 Hz and 746 Hz. In a window of 0.1 s a single crossing is worth 10 Hz,
    // hence the wide tolerances.
    EXPECT_NEAR(CyclesPerSecond(g, 0.0f, 0.1f), 200.0f * std::pow(4.0f, 0.05f), 15.0f);
    EXPECT_NEAR(CyclesPerSecond(g, 0.9f, 1.0f), 200.0f * std::pow(4.0f, 0.95f), 20.0f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheRest) {
    const struct {
        FilterType type;
        float cutoff, resonance, frequency;
        bool passes;
    } cases[] = {
        {FilterType::LowPass, 1000.0f, 0.707f, 200.0f, true},   {FilterType::LowPass, 1000.0f, 0.707f, 6000.0f, false},
        {FilterType::HighPass, 1000.0f, 0.707f, 6000.0f, true}, {FilterType::HighPass, 1000.0f, 0.707f, 150.0f, false},
        {FilterType::BandPass, 1000.0f, 2.0f, 1000.0f, true},   {FilterType::BandPass, 1000.0f, 2.0f, 8000.0f, false},
        {FilterType::BandPass, 1000.0f, 2.0f, 120.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.frequency));
        Tone t = Held(Wave::Sine, c.frequency, 0.5f);
        // The unfiltered tone is the reference, so the wave's own level cancels out and just the
        // filter's gain is judged.
        const float dry = Rms(Render(t));
        t.filter = {c.type, c.cutoff, 0.0f, c.resonance};
        const float wet = Rms(Render(t));
        if (c.passes) EXPECT_GT(wet, 0.85f * dry);
        else EXPECT_LT(wet, 0.15f * dry);
    }
}

TEST(Synth, NoiseIsTheSameForASeedAndDiffersAcrossSeeds) {
    Tone t = Held(Wave::Noise, 1.0f, 0.05f);
    t.seed = 7;
    // Two renders of the same tone must match sample for sample, so no generator state may carry
    // over from one to the next.
    const AudioBuffer a = Render(t), b = Render(t);
    t.seed = 8;
    const AudioBuffer c = Render(t);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    EXPECT_GT(Rms(a), 0.4f);
    EXPECT_LE(Peak(a), 1.0f);
}
