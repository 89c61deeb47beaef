#pragma once
// A marker that puts a red or green glow and a name label on the animal nearest to it.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/elements/AGameplayElement.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

namespace Quillo {

class AnimalAura : public AGameplayElement {
public:
    enum class PossibleColor { red = 0, green = 1 };

    // Template: the materials whose colours tint the glow, the label and the glow's object.
    engine::MaterialPtr greenMat;
    engine::MaterialPtr redMat;
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::GameObject> aura;
    PossibleColor m_currentColorIndex = PossibleColor::green;

    // The animal it marks (absent before its start, or when there is none).
    engine::GameObject* closestAnimal() const { return m_closestAnimalTrasnform.get(); }

    // An object's name up to its first "(": "Cow(Clone)" reads "Cow".
    static std::string DisplayName(std::string_view objectName);

    void Start() override;

private:
    engine::Ref<engine::GameObject> m_closestAnimalTrasnform;
};

}  // namespace Quillo
