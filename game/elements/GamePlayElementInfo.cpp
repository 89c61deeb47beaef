/*
 * Copies a record field by field, so a new field must be added here too; a clone of a Slope record
 * has type Platform and compares unequal to its source.
 */
#include "game/elements/GamePlayElementInfo.h"

namespace Quillo {

GamePlayElementInfo GamePlayElementInfo::Clone() const {
    GamePlayElementInfo c;
    c.classType = classType;
    c.positionX = positionX;
    c.positionY = positionY;
    c.positionZ = positionZ;
    c.length = length;
    c.width = width;
    c.height = height;
    c.isActive = isActive;
    c.value = value;
    c.colorIndex = colorIndex;
    return c;
}

}  // namespace Quillo
