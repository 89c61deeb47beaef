#pragma once
// A reusable stretch of track: nominal length, width profile and the elements placed on it.
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/elements/GamePlayElementInfo.h"

namespace engine::io {
class JsonReader;
}

namespace Quillo {

class LevelPattern {
public:
    LevelPattern();

    std::string name;
    std::string file;  // where it was read from, for messages
    float length = 20;
    std::vector<GamePlayElementInfo> elements;
    engine::AnimationCurve widthCurve;
    engine::AnimationCurve leftWidthCurve;
    engine::AnimationCurve rightWidthCurve;

    // Reads a pattern file; returns false when nothing usable was read. Bad fields and elements are
    // reported with the file and key and keep their defaults; a length that is not positive is
    // reported and the default used.
    bool Read(engine::io::JsonReader& reader);
};

}  // namespace Quillo
