#pragma once
// The placement record of one track element. The generator works on copies, never on the pattern.
#include <string>

namespace Quillo {

struct GamePlayElementInfo {
    enum class GamePlayElementType {
        Platform = 0, Slope = 1, CollectibleSoftCurrency = 2, CollectibleKey = 3, WallGPE = 4, Trap = 5,
        ColorPortal = 6, OperationPortal = 7, CrowdMine = 8, GenericCollectible = 9, Animal = 10,
        Destructible = 11, AnimalAura = 12, NewGPE = 100
    };

    GamePlayElementType type = GamePlayElementType::Platform;
    std::string classType;
    float positionX = 0;
    float positionY = 0;
    float positionZ = 0;
    float length = 0;
    float width = 0;
    float height = 0;
    bool isActive = true;
    int value = 0;
    int colorIndex = 0;

    // Orders by spline distance.
    int CompareTo(const GamePlayElementInfo& other) const {
        return positionZ < other.positionZ ? -1 : (positionZ > other.positionZ ? 1 : 0);
    }
    // Copies every field the game reads; `type` is for authoring only and keeps its default.
    GamePlayElementInfo Clone() const;
    bool operator==(const GamePlayElementInfo&) const = default;
};

}  // namespace Quillo
