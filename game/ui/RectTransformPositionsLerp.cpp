/*
 * Slides a rectangle to one of a list of anchored positions, picked by index. SetPos either places
 * it at once or records the index and starts MoveRoutine, which rereads that index each frame
 * until the rectangle is near enough to snap. m_inMove tells SetPos that a routine is already
 * running, so a new target redirects it and no second one starts.
 */
#include "game/ui/RectTransformPositionsLerp.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Quillo {

void RectTransformPositionsLerp::Awake() {
    if (!m_rect) m_rect = GetComponent<engine::ui::RectTransform>();
}

void RectTransformPositionsLerp::SetPos(int index, bool instant) {
    if (index < 0 || index >= static_cast<int>(m_poses.size()) || !m_rect) {
        engine::Log::Error("RectTransformPositionsLerp - no position " + std::to_string(index) + " on " +
                           gameObject()->name());
        return;
    }
    if (instant) {
        StopCoroutine(m_routine);
        m_inMove = false;
        m_currentIndex = index;
        m_rect->SetAnchoredPosition(m_poses[static_cast<std::size_t>(index)]);
        return;
    }
    if (index == m_currentIndex || !gameObject()->activeInHierarchy()) return;
    // A move in progress simply heads for the new target.
    m_currentIndex = index;
    if (!m_inMove) m_routine = StartCoroutine(MoveRoutine());
}

engine::Routine RectTransformPositionsLerp::MoveRoutine() {
    m_inMove = true;
    for (;;) {
        const glm::vec2 target = m_poses[static_cast<std::size_t>(m_currentIndex)];
        const glm::vec2 now = m_rect ? m_rect->anchoredPosition() : target;
        m_currentOffset = glm::length(target - now);
        if (!m_rect || m_currentOffset <= m_minOffsetToValidate) {
            if (m_rect) m_rect->SetAnchoredPosition(target);
            break;
        }
        // The step is a share of the remaining distance, so the approach slows down near the
        // target: m_damp 10 and a 0.02 s frame cover a fifth of it. The cap at 1 keeps a long
        // frame from overshooting.
        const float t = std::min(1.0f, m_damp * engine::Time::deltaTime());
        m_rect->SetAnchoredPosition(now + (target - now) * t);
        co_await engine::NextFrame();
    }
    m_currentOffset = 0;
    m_inMove = false;
}

}  // namespace Quillo
