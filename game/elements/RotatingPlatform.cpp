/*
 * Places the element, then shows the platform model that the record's value selects.
 */
#include "game/elements/RotatingPlatform.h"

#include "engine/scene/GameObject.h"

namespace Quillo {

void RotatingPlatform::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    AGameplayElement::Configure(element, spline);
    const int index = ModelIndex(element.value, m_patterns.size(), "RotatingPlatform", "platform models");
    // With no usable index, the model and type shown so far stay as they are.
    if (index < 0) return;
    int kind = static_cast<int>(m_patternType);
    SwapModel(m_pattern, kind, index, m_patterns[static_cast<std::size_t>(index)], *gameObject());
    m_patternType = static_cast<PatternType>(kind);
}

}  // namespace Quillo
