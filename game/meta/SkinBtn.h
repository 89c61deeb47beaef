#pragma once
// One item button of the shop: the item's icon with the marker of its state (equipped; locked with
// the cover of how it is obtained; unlocked). A press equips an unlocked item, and unlocks an RV item
// at once (no ad provider: the video counts as watched) with the unlock animation, which equips it.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/core/UnlockableContent.h"

namespace engine::ui {
class Image;
}
namespace Quillo::UI {
class AUIManager;
class PushButton;
class UIParticleEffect;
}  // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

class SkinBtn : public engine::Component {
public:
    // Shared by every item button: the shop's click lock, a refresh of every visible button, and a
    // press on an effect item (the shop spawns its preview again).
    static inline engine::Event<bool> SetCanClickAction;
    static inline engine::Event<> UpdateAllBtnAction;
    static inline engine::Event<> OnClickFxSkinBtn;

    // Authored.
    engine::Ref<::Quillo::UI::PushButton> m_pushBtn;
    engine::Ref<engine::ui::Image> m_icon;
    engine::Ref<engine::GameObject> m_selector;
    engine::Ref<engine::GameObject> m_rvCache;
    engine::Ref<engine::GameObject> m_trophyCache;
    engine::Ref<engine::GameObject> m_infoContainer;
    engine::Ref<engine::GameObject> m_lockContainer;
    engine::Ref<engine::GameObject> m_missionContainer;
    engine::Ref<engine::GameObject> m_premiumContainer;
    engine::Ref<engine::GameObject> m_VIPContainer;
    engine::Ref<engine::GameObject> m_unlockFx;
    engine::Ref<::Quillo::UI::UIParticleEffect> m_unlockPS;

    void SetButtonInfo(const UnlockableContent* content, ::Quillo::UI::AUIManager* manager);
    void UpdateBtnStatus();
    void EquipItem(bool refreshAll);
    void OnClickBtn();
    bool IsEquiped() const;
    bool IsUnlocked() const;
    bool IsPremium() const { return m_claimType == ClaimType::RV; }
    bool CompareItem(const UnlockableContent* content) const { return content && content == m_content; }
    void UnlockFxAndEquipNewItem();
    void OnRVUnlockSkin(RewardedVideoEvent e);

    const UnlockableContent* content() const { return m_content; }
    UnlockableContentType type() const { return m_type; }
    ClaimType claimType() const { return m_claimType; }
    int itemIndex() const { return m_itemIndex; }
    bool unlocking() const { return m_unlockRoutine.running(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine UnlockCR();

    const UnlockableContent* m_content = nullptr;
    UnlockableContentType m_type = UnlockableContentType::TYPE1;
    ClaimType m_claimType = ClaimType::Shop;
    UnlockableContentInstantiationType m_instantiateType = UnlockableContentInstantiationType::ON_CHARACTER;
    int m_itemIndex = -1;
    engine::Ref<::Quillo::UI::AUIManager> m_UIManager;
    engine::RoutineHandle m_unlockRoutine;
    engine::Tween m_punch;
    bool m_holdsClickLock = false;
    // The VIP and premium covers keep what the template gave them.
    bool m_templateVIP = false;
    bool m_templatePremium = false;
};

}  // namespace Quillo::Scene::MainScene::UI
