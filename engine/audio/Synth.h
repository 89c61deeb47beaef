#pragma once
// A small synthesiser for the game's own sounds: band-limited oscillators, noise, envelopes and
// resonant filters, rendered straight into a mono AudioBuffer. Every call is deterministic (noise
// has a seed), so a clip sounds the same on every run.
//
//   synth::Tone t;                     // a plucked 440 Hz square, one octave down over its life
//   t.wave = synth::Wave::Square;
//   t.frequency = 440; t.frequencyEnd = 220; t.length = 0.1f;
//   synth::AddTone(buffer, 0.0f, t);
//   synth::Normalise(buffer, 0.8f);
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

enum class Wave { Sine, Triangle, Saw, Square, Noise };

// Attack, decay to the sustain level while the note is held, then release to silence. `curve` > 1
// bends the decay and release into the fast-then-slow shape of struck and plucked sounds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.05f;
    float curve = 2.0f;

    // Gain 0..1 at `t` seconds into a note held for `length` seconds.
    float At(float t, float length) const;
    // Multiplies `n` samples starting at the note's beginning by the envelope (the same gains as At,
    // segment by segment).
    void Apply(float* samples, std::size_t n, float sampleRate, float length) const;
    float Duration(float length) const { return length + release; }
};

enum class FilterType { None, LowPass, HighPass, BandPass };

struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;    // Hz
    float cutoffEnd = 0.0f;    // Hz at the end of the tone (exponential sweep); 0 keeps `cutoff`
    float resonance = 0.707f;  // Q
};

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float frequencyEnd = 0.0f;  // glide target (exponential); 0 keeps `frequency`
    float length = 0.1f;        // seconds held before the release
    Envelope envelope;
    float gain = 0.5f;
    float pulseWidth = 0.5f;    // of the square wave
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    Filter filter;
    std::uint32_t seed = 1;     // of the noise
};

// Adds `tone` at `startSeconds` into `buffer`, growing it as needed.
void AddTone(AudioBuffer& buffer, float startSeconds, const Tone& tone);

// A second-order (biquad) filter, direct form I.
class Biquad {
public:
    void Set(FilterType type, float sampleRate, float cutoff, float resonance);
    float Process(float x) {
        const float y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    float m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Filters the whole buffer (a swept cutoff moves across its length).
void ApplyFilter(AudioBuffer& buffer, const Filter& filter);
// Scales the buffer so that its largest magnitude is `peak` (a silent buffer stays silent).
void Normalise(AudioBuffer& buffer, float peak);
// Gentle saturation: rounds off the peaks (drive > 0; more drive, more squash), raising the body of
// a sound against its loudest moments. Keeps the buffer's peak level.
void Saturate(AudioBuffer& buffer, float drive);
// Short linear fades at both ends, so a clip never starts or stops with a click.
void FadeEdges(AudioBuffer& buffer, float seconds);
// Adds a delayed, quieter copy of the buffer onto itself `repeats` times (a simple echo).
void Echo(AudioBuffer& buffer, float delaySeconds, float feedback, int repeats);

float Peak(const AudioBuffer& buffer);
float Rms(const AudioBuffer& buffer);
// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

}  // namespace engine::synth
