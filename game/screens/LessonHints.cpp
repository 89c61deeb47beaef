/*
 * Turns a level's hint lines into cues sorted by track distance, then gives them out through a
 * cursor that moves forward until Prepare or Clear resets it.
 */
#include "game/screens/LessonHints.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Quillo {

void LessonHints::Prepare(const std::vector<LevelInfo::HintLine>& lines, const FirstDistance& firstDistance,
                          float lead, const std::string& levelName) {
    Clear();
    for (const LevelInfo::HintLine& line : lines) {
        float at = 0;
        if (!line.element.empty()) {
            const float first = firstDistance ? firstDistance(line.element) : -1.0f;
            if (first < 0) {
                engine::Log::Error(fmt::format("LessonHints - {}: no \"{}\" on the track for the hint \"{}\"", levelName,
                                               line.element, line.text));
                continue;
            }
            // The clamp keeps a cue on the track: an element at 3 with a lead of 5 is due at 0,
            // not -2.
            at = std::max(0.0f, first - lead);
        }
        m_cues.push_back({at, line.text});
    }
    // Authored order breaks ties, so two lines at the start keep theirs.
    std::stable_sort(m_cues.begin(), m_cues.end(), [](const Cue& a, const Cue& b) { return a.distance < b.distance; });
}

// The pointer leads into the cue list, so it must not be kept past the next Prepare or Clear.
const std::string* LessonHints::Next(float runnerDistance) {
    if (m_next == m_cues.size() || m_cues[m_next].distance > runnerDistance) return nullptr;
    return &m_cues[m_next++].text;
}

}  // namespace Quillo
