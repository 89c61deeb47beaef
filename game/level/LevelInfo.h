#pragma once
// A level: the ordered list of pattern entries, each saying how to bend, stretch, mirror and
// override its pattern.
#include <memory>
#include <string>
#include <vector>

#include "game/level/GamePlayElementDictionary.h"
#include "game/level/LevelPattern.h"

namespace Quillo {

class LevelInfo {
public:
    struct LevelPatternInfo {
        enum class RoadShape { Straight = 0, Ramp = 1, Turn = 2, TurnRamp = 3, Hole = 4 };

        bool reverse = false;
        float lengthMultiplier = 1;
        std::shared_ptr<const LevelPattern> levelPattern;
        RoadShape roadShape = RoadShape::Straight;
        int roadShapeTurnAngle = 0;
        int roadShapeRampAngle = 0;
        float roadTorsionAngle = 0;
        GamePlayElementDictionary elementInfoOverrides;
    };
    using RoadShape = LevelPatternInfo::RoadShape;

    // A short line the in-run hint shows the first time an element of class `element` comes up
    // (at the start of the run when `element` is empty).
    struct HintLine {
        std::string element;
        std::string text;
    };
    // Longest hint line, so it fits the hint block on a phone.
    static constexpr std::size_t kMaxHintLength = 48;
    static constexpr std::size_t kMaxHintLines = 16;

    std::string name;
    std::string file;  // where it was read from, for messages
    float totalLength = 0;
    std::vector<LevelPatternInfo> patterns;
    // A lesson level teaches and may be won without looking; the others must not be.
    bool lesson = false;
    std::vector<HintLine> hints;

    void RecalculateLength();
};

// Loads level and pattern files from a data folder (levels/<name>.json, patterns/<name>.json),
// sharing each pattern between the levels that use it.
class LevelLibrary {
public:
    explicit LevelLibrary(std::string dataDir) : m_dataDir(std::move(dataDir)) {}

    // The level of that name, loaded once; null (with one error line) when the file cannot be read.
    std::shared_ptr<const LevelInfo> Level(const std::string& name);
    std::shared_ptr<const LevelPattern> Pattern(const std::string& name);

    // Parses level text; patterns are resolved through this library. Exposed for tests and fuzzing.
    std::shared_ptr<LevelInfo> ParseLevel(const std::string& text, const std::string& fileName, const std::string& name);
    std::shared_ptr<LevelPattern> ParsePattern(const std::string& text, const std::string& fileName,
                                               const std::string& name);

    // Makes `name` resolve to `pattern` without a file (tests and fuzzing build levels from text).
    void Provide(const std::string& name, std::shared_ptr<const LevelPattern> pattern);

private:
    std::string m_dataDir;
    std::vector<std::pair<std::string, std::shared_ptr<const LevelInfo>>> m_levels;
    std::vector<std::pair<std::string, std::shared_ptr<const LevelPattern>>> m_patterns;
};

}  // namespace Quillo
