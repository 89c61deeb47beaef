#pragma once
// The parameters of a procedural animation: named bools, ints, floats and triggers that gameplay
// sets and the model's animation component reads. Stands where an authored animator would.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace Quillo {

class AnimalAnimator : public engine::Component {
public:
    void SetBool(std::string_view id, bool value) { m_bools[std::string(id)] = value; }
    bool GetBool(std::string_view id) const;
    void SetInteger(std::string_view id, int value) { m_ints[std::string(id)] = value; }
    int GetInteger(std::string_view id) const;
    void SetFloat(std::string_view id, float value) { m_floats[std::string(id)] = value; }
    float GetFloat(std::string_view id) const;
    void SetTrigger(std::string_view id) { m_triggers[std::string(id)] = true; }
    void ResetTrigger(std::string_view id) { m_triggers.erase(std::string(id)); }
    // True once per SetTrigger: the reader takes the trigger.
    bool ConsumeTrigger(std::string_view id);

private:
    std::map<std::string, bool, std::less<>> m_bools;
    std::map<std::string, int, std::less<>> m_ints;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, bool, std::less<>> m_triggers;
};

}  // namespace Quillo
