/*
 * Stores the manager that an overlay hands out through UIManager().
 */
#include "game/ui/AUITopCanvas.h"

#include "game/ui/AUIManager.h"

namespace Quillo::UI {

void AUITopCanvas::SetUIManager(AUIManager* manager) { m_UIManager = manager; }

}  // namespace Quillo::UI
