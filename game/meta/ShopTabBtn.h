#pragma once
// One tab of the shop's tab bar: a content type, shown by that type's tab icon. A press raises
// onClick with the type's index.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Image;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class ShopTabBtn : public engine::Component {
public:
    // Authored.
    engine::Ref<::Quillo::UI::PushButton> m_pushBtn;
    std::vector<engine::Ref<engine::ui::Image>> m_imgArray;
    engine::Ref<engine::GameObject> m_currentMark;  // optional: shown on the current tab

    engine::Event<int> onClick;

    void Init(int typeIndex);
    // Sets the tab icon on the images again: item icons are rendered after start-up.
    void RefreshIcon();
    int typeIndex() const { return m_typeIndex; }
    bool IsInteractable() const;
    void SetIsInteractable(bool interactable);

    void Awake() override;

private:
    int m_typeIndex = -1;
};

}  // namespace Quillo::Scene::MainScene::UI
