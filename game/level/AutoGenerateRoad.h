#pragma once
// Builds one level's track by itself on start, to try a level out without the game flow.
#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Quillo {

class LevelInfo;
class LevelGenerationManager;

class AutoGenerateRoad : public engine::Component {
public:
    std::shared_ptr<const LevelInfo> m_lv;
    engine::Ref<LevelGenerationManager> m_generationManager;

    void Start() override;
};

}  // namespace Quillo
