#include "game/ui/UISounds.h"

namespace Quillo::UI {

void UISounds::PlayClickSound() {
    UISounds* sounds = Instance();
    if (!sounds) return;
    ++sounds->m_playedCount;
    sounds->m_clicSound.Invoke();
}

}  // namespace Quillo::UI
