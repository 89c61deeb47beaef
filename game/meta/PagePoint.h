#pragma once
// One page dot of the shop: its inner mark grows in when the dot's page is the current one.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Quillo::Scene::MainScene::UI {

class PagePoint : public engine::Component {
public:
    static constexpr float kDuration = 0.5f;

    // Authored: the inner mark that scales between 0 and 1.
    engine::Ref<engine::GameObject> m_currentMark;

    bool IsCurrent() const { return m_current; }
    void SetIsCurrent(bool current);

    void OnDisable() override;

private:
    void Snap();

    engine::Tween m_tween;
    bool m_current = false;
};

}  // namespace Quillo::Scene::MainScene::UI
