/*
 * Keeps a growing pool of page dots, showing the first ones up to the page count and marking the
 * one at the current index.
 */
#include "game/meta/PagePointManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/meta/PagePoint.h"

namespace Quillo::Scene::MainScene::UI {

void PagePointManager::SetPageCount(int count) {
    m_pageCount = count < 0 ? 0 : count;
    while (static_cast<int>(m_points.size()) < m_pageCount) {
        if (!m_pagePointTemplate) {
            engine::Log::Error("PagePointManager - no page dot template: the dots stop at " + std::to_string(m_points.size()));
            // The count falls back to the dots that exist, so pageCount matches what can be shown.
            m_pageCount = static_cast<int>(m_points.size());
            break;
        }
        engine::GameObject* go = engine::Instantiate(m_pagePointTemplate, transform());
        m_points.emplace_back(go->GetComponent<PagePoint>());
    }
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        // Going from five pages to three deactivates dots 3 and 4, ready for reuse.
        if (m_points[i]) m_points[i]->gameObject()->SetActive(static_cast<int>(i) < m_pageCount);
    }
}

void PagePointManager::SetPageIndex(int index) {
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        // An index outside the pool leaves no dot marked.
        if (m_points[i]) m_points[i]->SetIsCurrent(static_cast<int>(i) == index);
    }
}

}  // namespace Quillo::Scene::MainScene::UI
