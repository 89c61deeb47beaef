/*
 * Passes visibility to the base canvas, then moves the optional bar to match.
 */
#include "game/ui/OptionsTopCanvas.h"

#include "game/ui/RectTransformPositionsLerp.h"

namespace Quillo {

void OptionsTopCanvas::SetVisible(bool visible) {
    AUITopCanvas::SetVisible(visible);
    if (m_posLerp) m_posLerp->SetPos(visible ? 1 : 0, false);
}

}  // namespace Quillo
