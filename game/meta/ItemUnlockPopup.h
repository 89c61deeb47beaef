#pragma once
// Shows one reward outside the shop, an unlockable item or (when no item is given) the daily amount
// of soft currency, and lets the player claim it for free, for a rewarded video or with VIP status,
// optionally equipping the item at once. The main panel opens it for the daily gift, the chest room
// for an item found in a chest.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "game/core/RewardLog.h"
#include "game/core/RewardedVideoEvent.h"
#include "game/core/UnlockableContent.h"
#include "game/ui/AUIPopup.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui
namespace Quillo {
class CurrencyCounter;
}
namespace Quillo::UI {
class PushButton;
class UIParticleEffect;
}  // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

class ItemUnlockPopup : public ::Quillo::UI::AUIPopup {
public:
    static constexpr std::size_t kClaimTypeCount = 6;

    // Authored; the optional ones may stay empty.
    engine::Ref<engine::ui::Image> m_modalImg;
    engine::Ref<engine::ui::RectTransform> m_mainContainerRectTfm;
    engine::AnimationCurve m_showCurve;  // OutBack when empty
    engine::Ref<::Quillo::UI::UIParticleEffect> m_openPS;
    engine::Ref<engine::GameObject> m_classicTitleGO;
    engine::Ref<engine::GameObject> m_oneTimeOfferTitleGO;
    engine::Ref<engine::ui::Image> m_icon;
    engine::Ref<engine::GameObject> m_softCurrencyContainer;
    engine::Ref<CurrencyCounter> m_softCounter;
    engine::Ref<::Quillo::UI::UIParticleEffect> m_claimPS;
    engine::Ref<::Quillo::UI::PushButton> m_autoEquipBtn;
    engine::Ref<engine::GameObject> m_tickAutoEquipGO;
    engine::Ref<::Quillo::UI::PushButton> m_claimRVBtn;
    engine::Ref<::Quillo::UI::PushButton> m_simpleClaimBtn;
    engine::Ref<::Quillo::UI::PushButton> m_claimVIPBtn;
    engine::Ref<::Quillo::UI::PushButton> m_loseItBtn;

    virtual void Init(ClaimType _popupType, const UnlockableContent* _content, ::Quillo::UI::AUIManager* _uiManager,
                      bool _isOneTimeOffer, bool _noRVClaim);
    virtual void GetRewards();
    virtual void OnClickLoseBtn();
    void OnClickEquipBtn() { SetAutoEquip(!AutoEquip()); }
    void OnClickClaimBtn();
    void OnClickSimpleOrVIPClaimBtn();
    void ItemUnlockPClaimRV(RewardedVideoEvent e);

    bool AutoEquip() const;
    void SetAutoEquip(bool on);
    ClaimType claimType() const { return m_claimType; }
    int unlockableContentId() const { return m_unlockableContentId; }
    UnlockableContentType unlockItemType() const { return m_unlockItemType; }
    bool offersCurrency() const;

    // "ItemUnlockPopup_" + the claim type's name + the suffix, the name a button gets for a popup type.
    static std::string ButtonName(ClaimType type, const char* suffix);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void ResetToHiddenValue() override;

protected:
    engine::Routine ShowPopupCR(float _delay, bool _instant) override;
    engine::Routine HidePopupCR(float _delay, bool _instant) override;

private:
    void KillTweens();

    ClaimType m_claimType = ClaimType::Shop;
    int m_unlockableContentId = -1;
    UnlockableContentType m_unlockItemType = UnlockableContentType::TYPE1;
    engine::Ref<::Quillo::UI::AUIManager> m_uiManager;
    engine::Color m_modalColor{0, 0, 0, 0.7f};
    engine::Tween m_itemScaleTween, m_modalTween, m_containerTween;
    std::array<std::string, kClaimTypeCount> m_autoEquipBtnNames, m_claimBtnNames, m_claimRVBtnNames,
        m_claimVIPBtnNames, m_loseItBtnNames;
    // Where a claim is recorded: a one-time offer is the daily gift, any other claim a chest's find.
    RewardLog::Source m_rewardSource = RewardLog::Source::Chest;
    float m_loseItDelayLeft = -1;  // counting down while the decline button waits to appear
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Quillo::Scene::MainScene::UI
