/*
 * Keeps decibel values by name and tells a single listener after a change. SetFloat accepts just
 * the names ResetToDefaults has put in the map; for an unknown name it changes nothing and stays
 * silent.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

AudioMixer::AudioMixer() { ResetToDefaults(); }

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::ResetToDefaults() {
    m_params = {{"Master", 0.0f}, {"Music", 0.0f}, {"Sfx", 0.0f}};
    if (m_onChange) m_onChange();
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = m_params.find(name);
    if (it == m_params.end()) return false;
    it->second = decibels;
    if (m_onChange) m_onChange();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = m_params.find(name);
    if (it == m_params.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::Gain(std::string_view name) const {
    float db = 0;
    if (!GetFloat(name, db) || db <= -80.0f) return 0.0f;
    // Twenty decibels are a factor of ten in amplitude: -20 dB gives 0.1 and -6 dB about 0.5.
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace engine
