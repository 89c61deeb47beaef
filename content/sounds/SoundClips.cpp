/*
 * Synthesises the game's effects and music from simple tones instead of loading recordings. Small
 * helpers describe a Tone, each effect function mixes several of them into the buffer at chosen
 * start times, and Finish then fades the edges and sets the peak. Music takes another path:
 * RenderSong lays out drums, bass and chords bar by bar and folds the ending back onto the start.
 * RegisterSoundClips ties each generator to the name it is looked up by, so no samples are made
 * until a generator is called.
 */
#include "content/sounds/SoundClips.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace Quillo::Content {

namespace {

using engine::AudioBuffer;
using namespace engine::synth;

// Every clip ends at the same loudness rule: no click at the edges, a fixed peak below full scale.
void Finish(AudioBuffer& b, float peak) {
    // Fading comes first so that the peak is measured on the samples that remain; a peak sitting
    // at an edge would otherwise be faded after it had set the level.
    FadeEdges(b, 0.002f);
    Normalise(b, peak);
}

// With a sustain of zero the sound dies away by itself after a very short attack, so decay, not
// the tone's length, mostly decides how long it rings.
Envelope Pluck(float decay, float release = 0.02f) {
    Envelope e;
    e.attack = 0.002f;
    e.decay = decay;
    e.sustain = 0.0f;
    e.release = release;
    return e;
}

// Base for the other tone helpers. Fields not set here keep the Tone defaults, and callers adjust
// pulse width, filter or vibrato on the returned copy before passing it to AddTone.
Tone Note(Wave wave, float frequency, float length, const Envelope& env, float gain) {
    Tone t;
    t.wave = wave;
    t.frequency = frequency;
    t.length = length;
    t.envelope = env;
    t.gain = gain;
    return t;
}

// A tone sliding exponentially from `from` to `to` Hz over its life.
Tone Glide(Wave wave, float from, float to, float length, const Envelope& env, float gain) {
    Tone t = Note(wave, from, length, env, gain);
    t.frequencyEnd = to;
    return t;
}

// The frequency of 1 only fills Note's parameter; the colour of the burst comes from the filter. A
// caller that wants the filter to move sets filter.cutoffEnd on the result.
Tone NoiseBurst(float length, const Envelope& env, FilterType type, float cutoff, float gain, std::uint32_t seed) {
    Tone t = Note(Wave::Noise, 1.0f, length, env, gain);
    t.filter.type = type;
    t.filter.cutoff = cutoff;
    t.seed = seed;
    return t;
}

float N(float midi) { return NoteFrequency(midi); }

// --- effects --------------------------------------------------------------------------------

void FootStep(AudioBuffer& b, int variant) {
    // A soft scuff on the ground and the thump of the landing foot.
    Tone scuff = NoiseBurst(0.015f, Pluck(0.06f), FilterType::BandPass, 700.0f + 180.0f * variant, 0.9f,
                            static_cast<std::uint32_t>(17 + variant * 31));
    scuff.filter.resonance = 1.3f;
    AddTone(b, 0.0f, scuff);
    // Variants 0, 1 and 2 start the thump at 120, 110 and 100 Hz and put the scuff's cutoff at
    // 700, 880 and 1060, so the three clips differ in both layers.
    Tone thump = Glide(Wave::Sine, 120.0f - 10.0f * variant, 55.0f, 0.01f, Pluck(0.07f), 0.7f);
    AddTone(b, 0.0f, thump);
    Finish(b, 0.8f);
}

void ColorChange(AudioBuffer& b) {
    Tone sweep = Glide(Wave::Triangle, 520.0f, 1560.0f, 0.12f, Pluck(0.25f, 0.08f), 0.6f);
    AddTone(b, 0.0f, sweep);
    // Runs an octave above the sweep at both ends, 1040 against 520 and 3120 against 1560, so the
    // two layers stay in tune while they rise.
    Tone shimmer = Glide(Wave::Sine, 1040.0f, 3120.0f, 0.1f, Pluck(0.28f, 0.1f), 0.35f);
    shimmer.vibratoRate = 18.0f;
    shimmer.vibratoDepth = 0.4f;
    AddTone(b, 0.02f, shimmer);
    Tone air = NoiseBurst(0.15f, Envelope{0.08f, 0.1f, 0.0f, 0.08f, 2.0f}, FilterType::HighPass, 2500.0f, 0.15f, 5);
    air.filter.cutoffEnd = 7000.0f;
    AddTone(b, 0.0f, air);
    Finish(b, 0.7f);
}

void CollectRight(AudioBuffer& b) {
    // The classic two-note coin: a short B5 and a ringing E6.
    Tone a = Note(Wave::Square, N(83), 0.05f, Envelope{0.001f, 0.05f, 0.6f, 0.01f, 2.0f}, 0.45f);
    a.pulseWidth = 0.25f;
    a.filter = {FilterType::LowPass, 6000.0f, 0.0f, 0.707f};
    AddTone(b, 0.0f, a);
    Tone c = Note(Wave::Square, N(88), 0.02f, Pluck(0.22f, 0.05f), 0.45f);
    c.pulseWidth = 0.25f;
    c.filter = a.filter;
    // The second note enters at 0.055, just past the first one's length of 0.05, so the pair
    // follows on with hardly a gap.
    AddTone(b, 0.055f, c);
    Finish(b, 0.65f);
}

void CollectWrong(AudioBuffer& b) {
    for (float detune : {1.0f, 1.012f}) {
        Tone t = Glide(Wave::Saw, 220.0f * detune, 130.0f * detune, 0.18f, Envelope{0.005f, 0.25f, 0.4f, 0.06f, 1.0f}, 0.4f);
        t.filter = {FilterType::LowPass, 1100.0f, 500.0f, 1.0f};
        AddTone(b, 0.0f, t);
    }
    Finish(b, 0.65f);
}

void CollectGem(AudioBuffer& b) {
    const float notes[] = {84, 88, 91, 96};
    for (std::size_t i = 0; i < 4; ++i) {
        AddTone(b, 0.05f * static_cast<float>(i), Note(Wave::Sine, N(notes[i]), 0.01f, Pluck(0.3f, 0.1f), 0.5f));
        // A quiet upper partial gives the glassy ring.
        AddTone(b, 0.05f * static_cast<float>(i), Note(Wave::Sine, N(notes[i]) * 2.76f, 0.01f, Pluck(0.12f), 0.12f));
    }
    // Applied once all the notes are in, so the repeats carry the whole arpeggio, and before
    // Finish, so the peak is set with the repeats included.
    Echo(b, 0.09f, 0.3f, 2);
    Finish(b, 0.65f);
}

void OpenDoor(AudioBuffer& b) {
    Tone creak = Glide(Wave::Saw, 95.0f, 140.0f, 0.3f, Envelope{0.04f, 0.3f, 0.5f, 0.08f, 1.0f}, 0.35f);
    creak.vibratoRate = 23.0f;
    creak.vibratoDepth = 1.5f;
    creak.filter = {FilterType::BandPass, 700.0f, 1100.0f, 2.0f};
    AddTone(b, 0.0f, creak);
    Tone air = NoiseBurst(0.25f, Envelope{0.1f, 0.2f, 0.3f, 0.1f, 2.0f}, FilterType::LowPass, 300.0f, 0.35f, 9);
    air.filter.cutoffEnd = 1400.0f;
    AddTone(b, 0.0f, air);
    Tone thud = Glide(Wave::Sine, 90.0f, 45.0f, 0.02f, Pluck(0.15f), 0.8f);
    // Placed after the creak's 0.3 length, so the door is heard moving before it lands.
    AddTone(b, 0.36f, thud);
    Finish(b, 0.7f);
}

void Fever(AudioBuffer& b) {
    // A power-up: a bright chord climbing an octave as its filter opens, crowned by sparkles.
    for (float note : {60.0f, 64.0f, 67.0f, 72.0f}) {
        // Adding 12 semitones doubles the frequency, so all four voices climb together and the
        // chord keeps its shape. The gain is low because the four saws add up.
        Tone t = Glide(Wave::Saw, N(note), N(note + 12.0f), 0.7f, Envelope{0.02f, 0.4f, 0.7f, 0.25f, 1.0f}, 0.22f);
        t.filter = {FilterType::LowPass, 400.0f, 7000.0f, 1.4f};
        AddTone(b, 0.0f, t);
    }
    const float sparkle[] = {84, 88, 91, 96, 100};
    for (std::size_t i = 0; i < 5; ++i) {
        // Starts run from 0.45 to 0.69, so the last sparkle enters just before the chord's 0.7
        // glide is over.
        AddTone(b, 0.45f + 0.06f * static_cast<float>(i), Note(Wave::Sine, N(sparkle[i]), 0.01f, Pluck(0.25f, 0.08f), 0.3f));
    }
    Tone boom = Glide(Wave::Sine, 110.0f, 40.0f, 0.05f, Pluck(0.35f, 0.1f), 0.6f);
    AddTone(b, 0.0f, boom);
    Finish(b, 0.75f);
}

// Four rising blips with uneven gaps of 0.07, 0.04 and 0.08, which keeps them from sounding like a
// steady rhythm. Each ends at 2.4 times its starting pitch, the first going from 320 to 768 Hz.
void Juice(AudioBuffer& b) {
    const float starts[] = {0.0f, 0.07f, 0.11f, 0.19f};
    const float pitches[] = {320.0f, 410.0f, 360.0f, 480.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        Tone blip = Glide(Wave::Sine, pitches[i], pitches[i] * 2.4f, 0.03f, Pluck(0.05f, 0.02f), 0.5f);
        AddTone(b, starts[i], blip);
    }
    Finish(b, 0.65f);
}

void Dummy(AudioBuffer& b) {
    Tone thud = Glide(Wave::Sine, 180.0f, 90.0f, 0.01f, Pluck(0.09f), 0.7f);
    AddTone(b, 0.0f, thud);
    AddTone(b, 0.0f, NoiseBurst(0.005f, Pluck(0.04f), FilterType::LowPass, 1500.0f, 0.3f, 3));
    Finish(b, 0.6f);
}

void GrowingNumber(AudioBuffer& b) {
    // A quick rise by a ratio of 1.5, which is a perfect fifth.
    Tone tick = Glide(Wave::Square, 660.0f, 990.0f, 0.03f, Pluck(0.06f, 0.02f), 0.4f);
    tick.pulseWidth = 0.3f;
    tick.filter = {FilterType::LowPass, 4000.0f, 0.0f, 0.707f};
    AddTone(b, 0.0f, tick);
    Finish(b, 0.55f);
}

void Firework(AudioBuffer& b) {
    Tone whistle = Glide(Wave::Sine, 900.0f, 2200.0f, 0.35f, Envelope{0.05f, 0.3f, 0.6f, 0.03f, 1.0f}, 0.18f);
    AddTone(b, 0.0f, whistle);
    Tone bang = NoiseBurst(0.05f, Pluck(0.7f, 0.2f), FilterType::LowPass, 3500.0f, 0.9f, 21);
    bang.filter.cutoffEnd = 400.0f;
    // The bang and the boom share the start time 0.38, just after the whistle's length of 0.35;
    // move both together or the explosion splits in two.
    AddTone(b, 0.38f, bang);
    Tone boom = Glide(Wave::Sine, 70.0f, 35.0f, 0.05f, Pluck(0.4f, 0.1f), 0.8f);
    AddTone(b, 0.38f, boom);
    // The crackle: sparse, quick, bright ticks as the sparks burn out.
    std::uint32_t state = 77;
    for (int i = 0; i < 28; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The fixed starting
        // state makes the crackle fall the same way on every render.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random ones in this kind of generator, leaves 24
        // bits, which a float holds exactly. Dividing by 2^24 gives a fraction below 1, so the
        // ticks spread from 0.5 to about 1.1.
        const float at = 0.5f + 0.6f * static_cast<float>(state >> 8) / 16777216.0f;
        AddTone(b, at, NoiseBurst(0.002f, Pluck(0.012f, 0.005f), FilterType::HighPass, 3000.0f, 0.35f, state | 1u));
    }
    Finish(b, 0.75f);
}

// The gain applies to each note, so a chord with more notes comes out louder in the mix. Notes are
// MIDI numbers; the start time is shared by all of them.
void Chord(AudioBuffer& b, float at, std::initializer_list<float> notes, Wave wave, float length, const Envelope& env, float gain) {
    for (float n : notes) {
        Tone t = Note(wave, N(n), length, env, gain);
        t.pulseWidth = 0.35f;
        t.filter = {FilterType::LowPass, 5000.0f, 0.0f, 0.707f};
        AddTone(b, at, t);
    }
}

void ClaimButton(AudioBuffer& b) {
    Chord(b, 0.0f, {72, 76, 79}, Wave::Square, 0.05f, Pluck(0.25f, 0.06f), 0.25f);
    // A sine an octave above the chord's root of 72 brightens the top.
    AddTone(b, 0.0f, Note(Wave::Sine, N(84), 0.02f, Pluck(0.3f, 0.08f), 0.3f));
    Finish(b, 0.7f);
}

void SpecialReward(AudioBuffer& b) {
    const float run[] = {72, 76, 79};
    for (std::size_t i = 0; i < 3; ++i) {
        Tone t = Note(Wave::Square, N(run[i]), 0.07f, Envelope{0.003f, 0.08f, 0.6f, 0.03f, 2.0f}, 0.3f);
        t.filter = {FilterType::LowPass, 5000.0f, 0.0f, 0.707f};
        AddTone(b, 0.1f * static_cast<float>(i), t);
    }
    // The run's notes start at 0, 0.1 and 0.2, so the chord lands at 0.3 as the next step of the
    // same rhythm.
    Chord(b, 0.3f, {72, 76, 79, 84}, Wave::Saw, 0.35f, Envelope{0.01f, 0.3f, 0.6f, 0.25f, 1.0f}, 0.18f);
    Tone shine = Note(Wave::Sine, N(96), 0.3f, Envelope{0.01f, 0.3f, 0.5f, 0.25f, 1.0f}, 0.12f);
    shine.vibratoRate = 6.0f;
    shine.vibratoDepth = 0.3f;
    AddTone(b, 0.3f, shine);
    Finish(b, 0.7f);
}

void OpenChest(AudioBuffer& b) {
    Tone knock = NoiseBurst(0.02f, Pluck(0.1f), FilterType::BandPass, 450.0f, 0.8f, 13);
    knock.filter.resonance = 2.0f;
    AddTone(b, 0.0f, knock);
    Tone lid = Glide(Wave::Sine, 130.0f, 70.0f, 0.02f, Pluck(0.15f), 0.6f);
    AddTone(b, 0.0f, lid);
    const float sparkle[] = {91, 95, 98, 103};
    for (std::size_t i = 0; i < 4; ++i) {
        AddTone(b, 0.12f + 0.05f * static_cast<float>(i), Note(Wave::Sine, N(sparkle[i]), 0.01f, Pluck(0.25f, 0.08f), 0.35f));
    }
    // Works on the whole buffer, so the knock and the lid are repeated along with the sparkles.
    Echo(b, 0.11f, 0.3f, 2);
    Finish(b, 0.7f);
}

void UpgradeButton(AudioBuffer& b) {
    Tone a = Note(Wave::Square, N(79), 0.06f, Envelope{0.002f, 0.06f, 0.6f, 0.02f, 2.0f}, 0.3f);
    a.filter = {FilterType::LowPass, 4500.0f, 0.0f, 0.707f};
    AddTone(b, 0.0f, a);
    // Copying the first note keeps its wave, filter and gain; only pitch, length and envelope
    // change. The pitch goes from 79 to 86, seven semitones or a fifth higher.
    Tone c = a;
    c.frequency = N(86);
    c.length = 0.1f;
    c.envelope = Pluck(0.2f, 0.05f);
    AddTone(b, 0.08f, c);
    Tone glint = Glide(Wave::Sine, N(98), N(103), 0.01f, Pluck(0.15f, 0.05f), 0.2f);
    AddTone(b, 0.1f, glint);
    Finish(b, 0.65f);
}

void UIClick(AudioBuffer& b) {
    Tone pop = Glide(Wave::Sine, 1500.0f, 800.0f, 0.005f, Pluck(0.03f, 0.01f), 0.7f);
    AddTone(b, 0.0f, pop);
    // A tiny burst of high noise under the falling pop gives the click its sharp edge.
    AddTone(b, 0.0f, NoiseBurst(0.002f, Pluck(0.008f, 0.004f), FilterType::HighPass, 4000.0f, 0.3f, 11));
    Finish(b, 0.55f);
}

// --- music ------------------------------------------------------------------------------------

struct Song {
    float bpm;
    // The number of entries sets the length of the loop. Each bar needs at least one note, since
    // the bass reads the first and the arpeggio takes a remainder by the chord's size.
    std::vector<std::vector<float>> chords;  // one per bar, MIDI notes, root first
    Wave stabWave;
    bool arpeggio;     // plucked arpeggio on sixteenths instead of off-beat stabs
    // Added to the root in semitones: -24 takes a root of 60 down to 36, two octaves lower.
    float bassOctave;  // MIDI of the bass root octave offset
};

// Renders `bars` bars of a small band (kick, snare, hats, bass, chords), then folds the tails that
// ring past the end back onto the start, so the loop has no seam.
void RenderSong(AudioBuffer& b, const Song& song) {
    const float beat = 60.0f / song.bpm;
    const float eighth = beat * 0.5f;
    const auto bars = static_cast<int>(song.chords.size());
    const float loop = beat * 4.0f * static_cast<float>(bars);
    // At 124 bpm a beat lasts about 0.484 s, so four bars make a loop of about 7.74 s. Tones near
    // the end may still ring past this length, and the fold at the end deals with them.
    b.EnsureDuration(loop);

    Tone kick = Glide(Wave::Sine, 150.0f, 42.0f, 0.01f, Pluck(0.16f, 0.03f), 0.5f);
    Tone snare = NoiseBurst(0.01f, Pluck(0.14f, 0.04f), FilterType::BandPass, 1900.0f, 0.45f, 41);
    Tone snareBody = Note(Wave::Triangle, 190.0f, 0.01f, Pluck(0.08f), 0.3f);
    Tone hat = NoiseBurst(0.002f, Pluck(0.035f, 0.01f), FilterType::HighPass, 7500.0f, 0.22f, 57);

    for (int bar = 0; bar < bars; ++bar) {
        const float t0 = static_cast<float>(bar) * beat * 4.0f;
        const std::vector<float>& chord = song.chords[static_cast<std::size_t>(bar)];
        for (int k = 0; k < 4; ++k) {
            const float t = t0 + static_cast<float>(k) * beat;
            AddTone(b, t, kick);
            if (k % 2 == 1) {
                AddTone(b, t, snare);
                AddTone(b, t, snareBody);
            }
            // Gives every hat in the song its own seed, since k stays below 8: bar 1, beat 2
            // yields 67. Identical noise on each hit would sound mechanical.
            hat.seed = static_cast<std::uint32_t>(57 + bar * 8 + k);
            AddTone(b, t + eighth, hat);
        }
        // Bass: root on the eighths, the octave on every fourth one.
        for (int e = 0; e < 8; ++e) {
            // With a chord root of 60 and an offset of -24 the bass plays 36, rising to 48 on
            // eighths 3 and 7.
            const float root = chord[0] + song.bassOctave + (e % 4 == 3 ? 12.0f : 0.0f);
            Tone bass = Note(Wave::Saw, N(root), eighth * 0.6f, Envelope{0.004f, 0.12f, 0.5f, 0.04f, 1.0f}, 0.32f);
            bass.filter = {FilterType::LowPass, 700.0f, 0.0f, 1.1f};
            AddTone(b, t0 + static_cast<float>(e) * eighth, bass);
        }
        if (song.arpeggio) {
            for (int s = 0; s < 16; ++s) {
                // The remainder cycles through the chord, and the second half of the bar moves up
                // an octave. The cycle does not restart there: with {65, 69, 72}, step 8 takes
                // index 2 and plays 84.
                const float n = chord[static_cast<std::size_t>(s) % chord.size()] + (s / 8 == 1 ? 12.0f : 0.0f);
                Tone p = Note(song.stabWave, N(n), 0.01f, Pluck(0.18f, 0.03f), 0.16f);
                AddTone(b, t0 + static_cast<float>(s) * eighth * 0.5f, p);
                // Four times the frequency is two octaves up; this faint, very short sine adds the
                // tap of a mallet to each note.
                AddTone(b, t0 + static_cast<float>(s) * eighth * 0.5f, Note(Wave::Sine, N(n) * 4.0f, 0.005f, Pluck(0.04f), 0.03f));
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                for (float n : chord) {
                    // Stabs fall half a beat after each kick, together with the hats. The gain is
                    // small because three or four notes sound at once.
                    Tone stab = Note(song.stabWave, N(n), eighth * 0.35f, Envelope{0.003f, 0.1f, 0.4f, 0.05f, 2.0f}, 0.1f);
                    stab.pulseWidth = 0.3f;
                    stab.filter = {FilterType::LowPass, 2600.0f, 0.0f, 0.8f};
                    AddTone(b, t0 + static_cast<float>(k) * beat + eighth, stab);
                }
            }
        }
    }
    const auto n = static_cast<std::size_t>(loop * static_cast<float>(b.sampleRate));
    // Adds each sample past the loop's end to the one a loop length earlier, so a ringing note
    // carries on over the restart. One pass is enough while the tails are shorter than the loop; a
    // longer one would add into samples already folded. The resize must come after this.
    for (std::size_t i = n; i < b.samples.size(); ++i) b.samples[i - n] += b.samples[i];
    b.samples.resize(n);
    // The drums' peaks would otherwise leave the band quiet beside the effects.
    Saturate(b, 2.0f);
    // Comes last, since saturation changes the peak. Finish is not used here because its edge
    // fades would make the level dip each time the loop restarts.
    Normalise(b, 0.6f);
}

void MusicCity(AudioBuffer& b) {
    // C G Am F, bright off-beat stabs.
    RenderSong(b, Song{124.0f, {{60, 64, 67}, {55, 59, 62, 67}, {57, 60, 64}, {53, 57, 60, 65}}, Wave::Square, false, -24.0f});
}

void MusicWater(AudioBuffer& b) {
    // F Dm Bb C, a marimba-like arpeggio.
    RenderSong(b, Song{112.0f, {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}}, Wave::Triangle, true, -24.0f});
}

}  // namespace

void RegisterSoundClips() {
    auto& clips = engine::AudioClipRegistry::Get();
    for (int v = 0; v < 3; ++v) {
        // The names count from 1 and the variants from 0. The variable is captured by value
        // because the generator can run long after this loop has ended.
        clips.Register("FootStep" + std::to_string(v + 1), [v](AudioBuffer& b) { FootStep(b, v); });
    }
    clips.Register("ColorChange", ColorChange);
    clips.Register("CollectRight", CollectRight);
    clips.Register("CollectWrong", CollectWrong);
    clips.Register("CollectGem", CollectGem);
    clips.Register("OpenDoor", OpenDoor);
    clips.Register("Fever", Fever);
    clips.Register("Juice", Juice);
    clips.Register("Dummy", Dummy);
    clips.Register("GrowingNumber", GrowingNumber);
    clips.Register("Firework", Firework);
    clips.Register("ClaimButton", ClaimButton);
    clips.Register("SpecialReward", SpecialReward);
    clips.Register("OpenChest", OpenChest);
    clips.Register("UpgradeButton", UpgradeButton);
    clips.Register("UIClick", UIClick);
    // The music tracks pass true as a third argument, unlike the effects; they are the clips whose
    // ends are folded to loop.
    clips.Register("MusicCity", MusicCity, true);
    clips.Register("MusicWater", MusicWater, true);
}

}  // namespace Quillo::Content
