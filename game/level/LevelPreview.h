#pragma once
// Authoring aid on a level object: builds the level's road without elements (the generation
// manager's preview) so designers can look at it and scatter its environment.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

class BezierSpline;

namespace Quillo {

class GameAssets;
class GameConfig;
class RunnerLevel;

class LevelPreview : public engine::Component {
public:
    // The data assets the preview reads; the application manager's when left unset.
    const GameConfig* config = nullptr;
    const GameAssets* assets = nullptr;
    engine::Ref<BezierSpline> spline;  // set by Preview
    engine::Ref<RunnerLevel> currentLevel;

    void Preview();
    void Clear();
};

}  // namespace Quillo
