#pragma once
// The authored hint lines of a level, laid out along its track: a line about an element is due a
// little before the first one of its class, a line without an element at the start. Each line is
// given out once per level; the game panel shows it in its lesson block.
#include <functional>
#include <string>
#include <vector>

#include "game/level/LevelInfo.h"

namespace Quillo {

class LessonHints {
public:
    // Where the first element of a class lies on the track, -1 when the level has none.
    using FirstDistance = std::function<float(const std::string& classType)>;

    // Lays out `lines`; `lead` is how far before its element a line is due. Lines about an element
    // the level does not build are left out (named in one log line for the level's author).
    void Prepare(const std::vector<LevelInfo::HintLine>& lines, const FirstDistance& firstDistance, float lead,
                 const std::string& levelName);
    void Clear() { m_cues.clear(); m_next = 0; }

    // The earliest line due at the runner's distance that was not given yet, or null. Lines that
    // fall due together come one call at a time, so the panel can give each its moment.
    const std::string* Next(float runnerDistance);

    std::size_t pending() const { return m_cues.size() - m_next; }

private:
    struct Cue {
        float distance;
        std::string text;
    };
    std::vector<Cue> m_cues;  // by distance
    std::size_t m_next = 0;
};

}  // namespace Quillo
