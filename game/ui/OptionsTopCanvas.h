#pragma once
// The options bar: slides between its hidden (0) and shown (1) positions.
#include "engine/core/Object.h"
#include "game/ui/AUITopCanvas.h"

namespace Quillo {

class RectTransformPositionsLerp;

class OptionsTopCanvas : public UI::AUITopCanvas {
public:
    engine::Ref<RectTransformPositionsLerp> m_posLerp;

    void SetVisible(bool visible) override;
};

}  // namespace Quillo
