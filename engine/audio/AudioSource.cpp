/*
 * Passes a component's sound calls to the main output and remembers the voice its last Play
 * started. Stop, SetVolume and isPlaying act on that voice alone; PlayOneShot drops the voice it
 * gets, so one-shots run on by themselves.
 */
#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSource::Play() {
    AudioOutput& out = AudioOutput::Main();
    out.Stop(m_voice);
    m_voice = out.Play(clip, volume, group, loop);
}

void AudioSource::Stop() {
    AudioOutput::Main().Stop(m_voice);
    m_voice = 0;
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    AudioOutput::Main().SetVolume(m_voice, newVolume);
}

bool AudioSource::isPlaying() const { return AudioOutput::Main().IsPlaying(m_voice); }

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    AudioOutput::Main().Play(oneShot, volume * volumeScale, group, false);
}

}  // namespace engine
