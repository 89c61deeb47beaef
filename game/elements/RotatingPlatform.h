#pragma once
// An element that shows one of several platform models, chosen by the record's value.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Template.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class GameObject;
}

namespace Quillo {

class RotatingPlatform : public AGameplayElement {
public:
    enum class PatternType { Type1 = 0 };

    std::vector<engine::Template> m_patterns;  // template
    engine::Ref<engine::GameObject> m_pattern;
    PatternType m_patternType = PatternType::Type1;

    void Configure(const GamePlayElementInfo& element, BezierSpline& spline) override;
};

}  // namespace Quillo
