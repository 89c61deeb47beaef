#pragma once
// Mixer groups with exposed volume parameters in decibels ("Master", "Music", "Sfx").
// The audio output applies them as they change; until one is open they are only kept.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioMixer {
public:
    AudioMixer();
    static AudioMixer& Main();

    // Returns false when no parameter of that name is exposed.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    // Linear gain 0..1 of a parameter (0 dB gives 1, -80 dB and below give 0).
    float Gain(std::string_view name) const;
    void ResetToDefaults();

    // Called after every change of a parameter (the audio output applies the new gains).
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    std::function<void()> m_onChange;
    std::map<std::string, float, std::less<>> m_params;
};

}  // namespace engine
