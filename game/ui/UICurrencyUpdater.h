#pragma once
// An integer label that counts from one amount to another, written with group separators.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Quillo::UI {

class UICurrencyUpdater : public engine::Component {
public:
    float animDuration = 1;
    engine::Event<> onAnimationEndEvent;
    std::uint64_t lastDisplayedValue = 0;
    std::uint64_t toDisplayValue = 0;
    double currentDisplayedValue = 0;
    bool m_animateOnEnable = true;
    engine::Ref<engine::ui::Text> field;  // the text on this object
    std::uint64_t currentDisplayed = 0;

    // Writes the amount at once ("n0": grouped, no decimals, in the current culture).
    void SetAmount(std::uint64_t amount);
    // Without `animate` the next update writes `to` at once.
    void UpdateValue(std::uint64_t from, std::uint64_t to, bool animate);
    void TriggerUpdate(float duration);

    bool isCounting() const { return m_routine.running(); }

    void Awake() override;
    void OnEnable() override;

private:
    void Refresh();
    engine::Routine CountRoutine(std::uint64_t from, std::uint64_t to);

    engine::RoutineHandle m_routine;
};

}  // namespace Quillo::UI
