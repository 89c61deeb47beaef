#pragma once
// The shop: one tab per content type of the catalogue, each in pages of up to two RV items and a
// grid of ordinary items. Ordinary items are only got by the random unlock, which spends soft
// currency on a random locked item of the tab's type (the first-buy price while fewer than two of
// the type are owned, then the classic price); RV items unlock on a press. The top half shows a 3D
// preview of what is equipped, drawn by a camera of its own that flies to each tab's viewpoint and
// turns the model by itself or by a drag. The home button (or the back key) goes back home.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/core/UnlockableContent.h"
#include "game/ui/AUIPanel.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class HorizontalLayoutGroup;
class RectTransform;
}  // namespace engine::ui
namespace Quillo::InputControllers {
class SlideArea;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class PagePointManager;
class ShopPreviewContainer;
class ShopTabBtn;
class SkinBtn;

class ShopPanel : public ::Quillo::UI::AUIPanel {
public:
    // A tab's item lists, in catalogue order within each claim kind.
    struct ShopTabContent {
        std::vector<const UnlockableContent*> m_classic_Assets;  // Shop, then Mission, then Tournament
        std::vector<const UnlockableContent*> m_RV_Assets;
        std::vector<const UnlockableContent*> m_VIP_Assets;      // Premium and VIP: counted, never shown
        int pageCount = 0;

        ShopTabContent() = default;
        ShopTabContent(const UnlockableContentInfo& info, int btnCountPerPage);
    };
    // RV items per page.
    static constexpr int kRVPerPage = 2;

    // Authored.
    engine::Ref<ShopPreviewContainer> m_shopPreviewContainer;
    engine::Ref<InputControllers::SlideArea> m_slideAreaPreview;
    engine::Ref<engine::ui::RectTransform> m_rawImgTfm;
    glm::vec3 m_previewRotationSpeed{0.0f, 30.0f, 0.0f};
    float m_previewRotSensitivity = 1;
    float m_autoRotDelay = 2.5f;
    float m_previewFxSpawnFrq = 2;
    engine::Ref<engine::ParticleSystem> m_equipPS;
    engine::Ref<engine::ui::HorizontalLayoutGroup> m_horizontalLayoutGroup;
    engine::Ref<engine::GameObject> m_tabBtnParent;
    bool m_showComingSoonTab = false;
    engine::Ref<engine::GameObject> m_comingSoonTab;
    engine::Template m_shopTabBtnTemplate;
    engine::Ref<PagePointManager> m_pagePointManager;
    engine::Ref<::Quillo::UI::PushButton> m_randomBuyBtn;
    engine::Ref<::Quillo::UI::PushButton> m_freeMoneyRVBtn;
    engine::Ref<::Quillo::UI::PushButton> m_leftArrowBtn;
    engine::Ref<::Quillo::UI::PushButton> m_rightArrowBtn;
    engine::Ref<::Quillo::UI::PushButton> m_homeBtn;
    engine::Ref<engine::GameObject> m_bigSkinBtnLineContainer;
    engine::Ref<engine::GameObject> m_RVSkinBtnParent;
    engine::Ref<engine::GameObject> m_gridSkinBtnParent;
    engine::Template m_skinBtnTemplate;
    int m_btnCountPerPage = 10;

    void Init() {}
    bool OnBackAction() override;
    void OnClickHomeBtn();
    void OnClickTabBtn(int tabIndex);
    void OnClickLeftArrow();
    void OnClickRightArrow();
    void OnClickRandomUnlock();
    void OnClickFreeMoneyRV();
    void OnEquipUpdateInstantiatedPreviewItem(const UnlockableContent* content) { UpdateInstantiatedPreviewItem(content, true); }
    void RestartFxPreview() { m_fxTimer = 0; }
    void ItemUnlockPClaimRV(RewardedVideoEvent e);

    int currentTabIndex() const { return m_currentTabIndex; }
    int currentPageIndex() const { return m_currentPageIndex; }
    int currentTabPageCount() const { return m_currentTabPageCount; }
    int currentPrice() const { return m_currentPrice; }
    const std::vector<engine::Ref<SkinBtn>>& skinBtns() const { return m_skinBtns; }
    const std::vector<engine::Ref<ShopTabBtn>>& tabBtns() const { return m_tabBtns; }
    const std::vector<ShopTabContent>& tabContents() const { return m_shopTabContentArray; }
    engine::GameObject* currentRotTfm() const { return m_currentRotTfm.get(); }
    engine::GameObject* previewObject(int typeIndex) const;
    bool cameraFlying() const { return m_camPosTween.IsActive(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

protected:
    engine::Routine ShowPanelCR(float delay, bool instant) override;
    engine::Routine HidePanelCR(float delay, bool instant) override;
    void OnHideFinished() override;

private:
    void CreateAndShowPage(int tabIndex);
    void ResetPreview();
    void CreateSkinBtns();
    void UpdateRndBtnStatus();
    void UpdateTabBtns();
    void UpdatePagePoints();
    void ReplaceCam(bool instant);
    void UpdateInstantiatedPreviewItem(const UnlockableContent* content, bool playEquipFX);
    void SetPreviewObject(int typeIndex, engine::GameObject* go);
    engine::Routine SetTabSizeCR();
    engine::Routine FxTabCR();
    SkinBtn* AddSkinBtn(const UnlockableContent* content, engine::GameObject* parent, const std::string& name);
    UnlockableContentInstantiationType InstantiationType(int typeIndex) const;
    int TypeCount() const { return static_cast<int>(m_shopTabContentArray.size()); }

    std::vector<engine::Ref<ShopTabBtn>> m_tabBtns;
    std::vector<engine::Ref<SkinBtn>> m_skinBtns;
    int m_currentTabIndex = 0;
    int m_currentPageIndex = 0;
    int m_currentTabPageCount = 0;
    int m_currentPrice = 0;
    std::vector<ShopTabContent> m_shopTabContentArray;

    engine::Tween m_camPosTween;
    engine::Tween m_camRotTween;
    engine::Ref<engine::GameObject> m_currentRotTfm;
    glm::vec3 m_manuallyRotation{0.0f};
    float m_currentBlocRotTimer = 0;
    std::vector<engine::Ref<engine::GameObject>> m_notOnCharacterItemPreviewGOArray;
    bool m_fxRoutineActive = false;
    float m_fxTimer = 0;
    const UnlockableContent* m_currentSelectedFx = nullptr;
    engine::RoutineHandle m_fxRoutine;
    engine::RoutineHandle m_tabSizeRoutine;
};

}  // namespace Quillo::Scene::MainScene::UI
