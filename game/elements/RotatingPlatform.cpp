#include "game/elements/RotatingPlatform.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

void RotatingPlatform::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    AGameplayElement::Configure(element, spline);
    const int index = ClampIndex(element.value, static_cast<int>(m_patterns.size()));
    if (index < 0) {
        engine::Log::Error("RotatingPlatform - no platform models: " + gameObject()->name() + " stays empty");
        return;
    }
    int kind = static_cast<int>(m_patternType);
    SwapModel(m_pattern, kind, index, m_patterns[static_cast<std::size_t>(index)], *gameObject());
    m_patternType = static_cast<PatternType>(kind);
}

}  // namespace Quillo
