#pragma once
// The shop's row of page dots: as many dots as the tab has pages, the current page's dot marked.
// Dots are made from the template on demand and kept; the extra ones are only deactivated.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace Quillo::Scene::MainScene::UI {

class PagePoint;

class PagePointManager : public engine::Component {
public:
    // Authored.
    engine::Template m_pagePointTemplate;

    void SetPageCount(int count);
    void SetPageIndex(int index);

    int pageCount() const { return m_pageCount; }
    const std::vector<engine::Ref<PagePoint>>& points() const { return m_points; }

private:
    std::vector<engine::Ref<PagePoint>> m_points;
    int m_pageCount = 0;
};

}  // namespace Quillo::Scene::MainScene::UI
