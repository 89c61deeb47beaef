#pragma once
// A sound source on an object: plays its assigned clip (one voice, replaced by the next Play) and
// one-shots that overlap. Its group decides the mixer gain: "Sfx" one-shots or the "Music" channel.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;
    bool loop = false;
    MixerGroup group = MixerGroup::Sfx;

    // Starts `clip` at `volume`, stopping what this source's Play started before.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Changes `volume`, and that of what Play started if it still plays (fades).
    void SetVolume(float newVolume);
    // Plays `oneShot` once at volume × `volumeScale` beside whatever else plays.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    void OnDisable() override { Stop(); }

private:
    std::uint32_t m_voice = 0;
};

}  // namespace engine
