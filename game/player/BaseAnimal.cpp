/*
 * Configure lets the base class set the element up, then resolves the record's colour index to a
 * template and swaps that in as the model.
 */
#include "game/player/BaseAnimal.h"

#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"

namespace Quillo {

void BaseAnimal::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    AGameplayElement::Configure(element, spline);
    const GameAssets* assets = m_assets ? m_assets : ApplicationManager::assets();
    const int index =
        ModelIndex(element.colorIndex, assets ? assets->animalsTemplates.size() : 0, "BaseAnimal", "animal templates");
    // A null catalogue is passed above as a count of 0 and has to come back negative here, since
    // assets is dereferenced below.
    if (index < 0) return;
    int kind = static_cast<int>(m_animalType);
    SwapModel(m_currentAnimal, kind, element.colorIndex, assets->animalsTemplates[static_cast<std::size_t>(index)],
              *gameObject());
    m_animalType = static_cast<Animal>(element.colorIndex);
}

}  // namespace Quillo
