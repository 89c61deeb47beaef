/*
 * Counts each click on the scene's instance, even when there is no sound manager to play it.
 */
#include "game/ui/UISounds.h"

#include "game/presentation/SoundManager.h"

namespace Quillo::UI {

void UISounds::PlayClickSound() {
    UISounds* sounds = Instance();
    if (!sounds) return;
    ++sounds->m_playedCount;
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySfx(sounds->m_clicSound, 1.0f);
}

}  // namespace Quillo::UI
