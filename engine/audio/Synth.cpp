/*
 * Computes sounds sample by sample. AddTone renders one note into a scratch buffer as oscillator,
 * envelope and then filter, and adds it to the target, so notes overlap through repeated calls.
 * The remaining functions on a buffer filter, measure, level, saturate, fade or echo it as a
 * whole, in place where they change it. Oscillator phases are counted in cycles from 0 up to but
 * not including 1, not in radians, and the sine table and Wrap depend on that.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr int kSineSize = 2048;

// std::sin per sample would dominate the start-up cost of the music; a table is exact enough.
const std::array<float, kSineSize + 1>& SineTable() {
    // The extra last entry closes the cycle, so interpolating from index 2047 can read 2048
    // without wrapping.
    static const auto table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[static_cast<std::size_t>(i)] = std::sin(kTau * static_cast<float>(i) / kSineSize);
        return t;
    }();
    return table;
}

float FastSine(float phase) {
    const auto& t = SineTable();
    // The phase must be at least 0 and below 1, or the lookup leaves the table. A phase of 0.25
    // lands on index 512, the crest.
    const float x = phase * kSineSize;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    return t[static_cast<std::size_t>(i)] + (t[static_cast<std::size_t>(i) + 1] - t[static_cast<std::size_t>(i)]) * f;
}

// Polynomial band-limited step: takes the aliasing edge off naive saws and squares.
float PolyBlep(float t, float dt) {
    // Here t is the phase and dt the phase step per sample; just the samples within one step of
    // the wrap are corrected. With dt 0.1, phase 0.05 gives -0.25 and phase 0.95 gives 0.25, which
    // rounds off the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

struct Noise {
    // Must not be 0: the shifts and xors below would then yield 0 for ever.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// Phases only ever step forward by less than one cycle: one subtraction wraps them (floor costs more
// than the rest of an oscillator's sample).
float Wrap(float phase) { return phase >= 1.0f ? phase - 1.0f : phase; }

}  // namespace

namespace {
float Shape(float x, float curve) {
    // Keeps the base of the power within 0..1, so a stage cannot overshoot its ends.
    x = std::clamp(x, 0.0f, 1.0f);
    // The common shapes skip pow, which would run for every sample.
    if (curve == 1.0f) return x;
    if (curve == 2.0f) return x * x;
    if (curve == 3.0f) return x * x * x;
    return std::pow(x, curve);
}
}  // namespace

// Gives the same levels as At, but works out the stage borders once instead of testing them per
// sample, so a change to one must be made in both. At 1000 Hz with attack 0.01, decay 0.02 and
// length 0.1, samples 0 to 9 rise, 10 to 29 decay, 30 to 99 sustain and the rest release.
void Envelope::Apply(float* s, std::size_t n, float sampleRate, float length) const {
    const float invRate = 1.0f / sampleRate;
    auto index = [&](float seconds) { return std::min(n, static_cast<std::size_t>(std::max(0.0f, std::ceil(seconds * sampleRate)))); };
    const std::size_t held = index(length);
    const std::size_t attackEnd = std::min(held, index(attack));
    const std::size_t decayEnd = std::min(held, index(attack + decay));
    std::size_t i = 0;
    // With no attack, attackEnd is 0 and the loop does not run, which also avoids dividing by
    // zero; the decay loop is skipped the same way.
    for (; i < attackEnd; ++i) s[i] *= static_cast<float>(i) * invRate / attack;
    for (; i < decayEnd; ++i) s[i] *= sustain + (1.0f - sustain) * Shape(1.0f - (static_cast<float>(i) * invRate - attack) / decay, curve);
    for (; i < held; ++i) s[i] *= sustain;
    // The release starts from the level actually reached. A note of 0.1 s with an attack of 0.2 s
    // falls from 0.5, not from the sustain level.
    const float from = At(length, length);
    for (; i < n; ++i) {
        // Without a release the rest of the range is silenced.
        const float r = release > 0.0f ? (static_cast<float>(i) * invRate - length) / release : 1.0f;
        s[i] *= r >= 1.0f ? 0.0f : from * Shape(1.0f - r, curve);
    }
}

float Envelope::At(float t, float length) const {
    if (t < 0.0f) return 0.0f;
    auto shaped = [this](float x) { return Shape(x, curve); };
    // The level a note has reached at time x while held (attack, then decay toward sustain).
    auto held = [&](float x) {
        if (attack > 0.0f && x < attack) return x / attack;
        const float d = x - attack;
        if (decay <= 0.0f || d >= decay) return sustain;
        return sustain + (1.0f - sustain) * shaped(1.0f - d / decay);
    };
    if (t < length) return held(t);
    if (release <= 0.0f) return 0.0f;
    const float r = (t - length) / release;
    return r >= 1.0f ? 0.0f : held(length) * shaped(1.0f - r);
}

void Biquad::Set(FilterType type, float sampleRate, float cutoff, float resonance) {
    // Keeps the cutoff below half the sample rate, where the formulas would break down; at 44100
    // Hz the ceiling is 19845 Hz.
    const float f = std::clamp(cutoff, 10.0f, sampleRate * 0.45f);
    const float w = kTau * f / sampleRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * std::max(0.1f, resonance));
    const float a0 = 1.0f + alpha;
    float b0 = 1, b1 = 0, b2 = 0;
    switch (type) {
        case FilterType::LowPass: b0 = (1.0f - cw) * 0.5f; b1 = 1.0f - cw; b2 = b0; break;
        case FilterType::HighPass: b0 = (1.0f + cw) * 0.5f; b1 = -(1.0f + cw); b2 = b0; break;
        case FilterType::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        // These coefficients pass the input through unchanged.
        case FilterType::None: m_b0 = 1; m_b1 = m_b2 = m_a1 = m_a2 = 0; return;
    }
    // Dividing by a0 here spares a division per sample. Just the coefficients are written, so
    // FilterRange can retune one filter in the middle of a sweep.
    m_b0 = b0 / a0;
    m_b1 = b1 / a0;
    m_b2 = b2 / a0;
    m_a1 = -2.0f * cw / a0;
    m_a2 = (1.0f - alpha) / a0;
}

namespace {

// Filters samples [begin, begin + n) in place; the cutoff sweeps exponentially over the range.
void FilterRange(float* s, std::size_t n, float rate, const Filter& filter) {
    if (filter.type == FilterType::None || n == 0) return;
    Biquad bq;
    // An end cutoff of 0 or less, or equal to the start, means a fixed filter whose coefficients
    // are set once, at the first sample.
    const bool sweeps = filter.cutoffEnd > 0.0f && filter.cutoffEnd != filter.cutoff;
    const float ratio = sweeps ? filter.cutoffEnd / filter.cutoff : 1.0f;
    constexpr std::size_t kBlock = 32;  // coefficients follow a sweep every 32 samples
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kBlock == 0 && (i == 0 || sweeps)) {
            // The sweep is even in pitch rather than in hertz: from 200 to 800 Hz it passes 400
            // halfway.
            const float x = static_cast<float>(i) / static_cast<float>(n);
            bq.Set(filter.type, rate, filter.cutoff * std::pow(ratio, x), filter.resonance);
        }
        s[i] = bq.Process(s[i]);
    }
}

}  // namespace

void AddTone(AudioBuffer& buffer, float startSeconds, const Tone& tone) {
    const float rate = static_cast<float>(buffer.sampleRate);
    if (rate <= 0.0f || tone.frequency <= 0.0f) return;
    const float total = tone.envelope.Duration(tone.length);
    const auto begin = static_cast<std::size_t>(std::max(0.0f, startSeconds) * rate);
    const auto n = static_cast<std::size_t>(total * rate);
    if (n == 0) return;
    buffer.EnsureDuration(static_cast<float>(begin + n) / rate);

    // Kept between calls to save an allocation per note, and per thread so that notes rendered on
    // different threads do not share it.
    static thread_local std::vector<float> scratch;
    scratch.assign(n, 0.0f);
    // A target frequency of 0 or less means no glide. From 440 to 880 Hz over 1000 samples the
    // factor is 2^(1/1000), which puts sample 500 at about 622 Hz.
    const bool glides = tone.frequencyEnd > 0.0f && tone.frequencyEnd != tone.frequency;
    const float glideRatio = glides ? tone.frequencyEnd / tone.frequency : 1.0f;
    // An exponential glide is a constant factor per sample.
    const double glideStep = glides ? std::pow(static_cast<double>(glideRatio), 1.0 / static_cast<double>(n)) : 1.0;
    const float invRate = 1.0f / rate;
    // At width 0 or 1 a square would be a constant level with no tone in it.
    const float pw = std::clamp(tone.pulseWidth, 0.05f, 0.95f);
    // One loop per waveform keeps the per-sample work free of the choice.
    auto run = [&](auto&& wave) {
        // Held in double because it is multiplied once per sample and rounding errors would build
        // up over a long note.
        double glide = tone.frequency;
        float phase = 0.0f, vibPhase = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            float f = static_cast<float>(glide);
            glide *= glideStep;
            if (tone.vibratoDepth != 0.0f) {
                vibPhase = Wrap(vibPhase + tone.vibratoRate * invRate);
                // The depth is in semitones: 1 swings the frequency by a factor of up to about
                // 1.059 either way.
                f *= std::exp2(tone.vibratoDepth * FastSine(vibPhase) * (1.0f / 12.0f));
            }
            // Half a cycle per sample is the highest pitch the rate can carry, and the cap also
            // keeps the step small enough for Wrap's single subtraction.
            const float dt = std::min(0.5f, f * invRate);
            scratch[i] = wave(phase, dt);
            phase = Wrap(phase + dt);
        }
    };
    // Seed 0 becomes 1, since the generator cannot leave 0. The same seed gives the same noise.
    Noise noise{tone.seed ? tone.seed : 1u};
    switch (tone.wave) {
        case Wave::Sine: run([](float p, float) { return FastSine(p); }); break;
        case Wave::Saw: run([](float p, float dt) { return 2.0f * p - 1.0f - PolyBlep(p, dt); }); break;
        case Wave::Square:
            // A square has two edges: the first correction rounds the rise at phase 0, the second
            // the fall at pw. The shift moves the fall to 0 for PolyBlep: with pw 0.25, phase 0.3
            // becomes 0.05.
            run([pw](float p, float dt) { return (p < pw ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(Wrap(p + 1.0f - pw), dt); });
            break;
        // A triangle's harmonics fall off fast enough to need no band-limiting.
        case Wave::Triangle: run([](float p, float) { return 1.0f - 4.0f * std::fabs(p - 0.5f); }); break;
        case Wave::Noise:
            for (std::size_t i = 0; i < n; ++i) scratch[i] = noise.Next();
            break;
    }
    tone.envelope.Apply(scratch.data(), n, rate, tone.length);
    FilterRange(scratch.data(), n, rate, tone.filter);
    // Taken after the buffer has grown, since growing may move the samples.
    float* out = buffer.samples.data() + begin;
    // Added to what is there, so the sum of several notes can pass 1 until it is levelled.
    for (std::size_t i = 0; i < n; ++i) out[i] += scratch[i] * tone.gain;
}

void ApplyFilter(AudioBuffer& buffer, const Filter& filter) {
    FilterRange(buffer.samples.data(), buffer.samples.size(), static_cast<float>(buffer.sampleRate), filter);
}

float Peak(const AudioBuffer& buffer) {
    float p = 0.0f;
    for (float s : buffer.samples) p = std::max(p, std::fabs(s));
    return p;
}

float Rms(const AudioBuffer& buffer) {
    if (buffer.samples.empty()) return 0.0f;
    // Summed in double, so small squares are not lost against a large total in a long buffer.
    double sum = 0.0;
    for (float s : buffer.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.samples.size())));
}

void Normalise(AudioBuffer& buffer, float peak) {
    const float p = Peak(buffer);
    // A silent buffer has no peak to scale from and is left as it is.
    if (p <= 0.0f) return;
    const float k = peak / p;
    for (float& s : buffer.samples) s *= k;
}

void Saturate(AudioBuffer& buffer, float drive) {
    const float peak = Peak(buffer);
    if (peak <= 0.0f || drive <= 0.0f) return;
    // A Pade approximation of tanh, close enough up to |x| = 3 and far cheaper per sample.
    auto soft = [](float x) {
        x = std::clamp(x, -3.0f, 3.0f);
        return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
    };
    const float d = std::min(drive, 3.0f);
    // Samples are scaled so the loudest meets the curve at d, and norm brings it back to its old
    // peak while quieter ones gain. With drive 3 and peak 0.5, a sample of 0.25 becomes 1.5, then
    // about 0.93, and ends near 0.46.
    const float k = d / peak, norm = peak / soft(d);
    for (float& s : buffer.samples) s = soft(s * k) * norm;
}

void FadeEdges(AudioBuffer& buffer, float seconds) {
    // At most half the buffer, so the two fades never overlap in a short sound.
    const std::size_t n = std::min(buffer.samples.size() / 2, static_cast<std::size_t>(seconds * static_cast<float>(buffer.sampleRate)));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        buffer.samples[i] *= k;
        buffer.samples[buffer.samples.size() - 1 - i] *= k;
    }
}

void Echo(AudioBuffer& buffer, float delaySeconds, float feedback, int repeats) {
    const auto d = static_cast<std::size_t>(delaySeconds * static_cast<float>(buffer.sampleRate));
    if (d == 0 || repeats <= 0) return;
    const std::size_t original = buffer.samples.size();
    // Makes room for the tail: 1000 samples with a delay of 400 and 2 repeats grow to 1800. The
    // repeats set just this length; inside it the echoes keep feeding on, at feedback 0.5 with
    // levels 0.5, 0.25 and so on.
    buffer.samples.resize(original + d * static_cast<std::size_t>(repeats), 0.0f);
    // Walking forward lets each echo feed the next one.
    for (std::size_t i = d; i < buffer.samples.size(); ++i) {
        if (i - d < original + d * static_cast<std::size_t>(repeats - 1)) buffer.samples[i] += buffer.samples[i - d] * feedback;
    }
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 and 57 gives 220. Fractions of a note
// work too.
float NoteFrequency(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

}  // namespace engine::synth
