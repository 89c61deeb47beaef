/*
 * Offers one reward, either an unlockable item or soft currency, and grants it when claimed. Awake
 * stores the modal colour, builds the button names and connects the clicks; OnEnable puts the
 * popup in its hidden state. Init chooses the reward and which claim button fits, ShowPopupCR
 * animates it in, and Update reveals the decline button after a delay. Claiming goes through
 * GetRewards, which relies on what Init stored and then closes the popup.
 */
#include "game/meta/ItemUnlockPopup.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/ui/AUIManager.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"
#include "game/helpers/UITweens.h"

namespace Quillo::Scene::MainScene::UI {

namespace {

// ButtonName indexes this by the numeric value of ClaimType, so the entries must keep the order of
// the enum.
constexpr std::array<const char*, ItemUnlockPopup::kClaimTypeCount> kClaimTypeNames{"Shop",       "RV",      "Tournament",
                                                                                    "Mission",    "Premium", "VIP"};

void SetActive(const engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Stopping first makes an effect that is still playing start over from the beginning.
void Restart(::Quillo::UI::UIParticleEffect* ps) {
    if (!ps) return;
    ps->Stop(true);
    ps->Play();
}

}  // namespace

std::string ItemUnlockPopup::ButtonName(ClaimType type, const char* suffix) {
    const auto i = static_cast<std::size_t>(type);
    // Value 0 with the suffix "Type_NoThanksBtn" gives "ItemUnlockPopup_ShopType_NoThanksBtn"; a
    // value beyond the table leaves the middle part empty.
    return std::string("ItemUnlockPopup_") + (i < kClaimTypeNames.size() ? kClaimTypeNames[i] : "") + suffix;
}

void ItemUnlockPopup::Awake() {
    AUIPopup::Awake();
    // Must be read before ResetToHiddenValue zeroes the alpha, because ShowPopupCR fades back to
    // this colour.
    if (m_modalImg) m_modalColor = m_modalImg->color();
    for (std::size_t i = 0; i < kClaimTypeCount; ++i) {
        const auto type = static_cast<ClaimType>(i);
        m_autoEquipBtnNames[i] = ButtonName(type, "Type_autoEquipBtn");
        m_claimBtnNames[i] = ButtonName(type, "Type_SimpleClaimBtn");
        m_claimRVBtnNames[i] = ButtonName(type, "Type_ClaimBtn_RV");
        m_claimVIPBtnNames[i] = ButtonName(type, "Type_ClaimBtn_VIP");
        m_loseItBtnNames[i] = ButtonName(type, "Type_NoThanksBtn");
    }
    if (m_autoEquipBtn) m_subscriptions.push_back(m_autoEquipBtn->onClick.Subscribe([this] { OnClickEquipBtn(); }));
    if (m_claimRVBtn) m_subscriptions.push_back(m_claimRVBtn->onClick.Subscribe([this] { OnClickClaimBtn(); }));
    if (m_simpleClaimBtn)
        m_subscriptions.push_back(m_simpleClaimBtn->onClick.Subscribe([this] { OnClickSimpleOrVIPClaimBtn(); }));
    if (m_claimVIPBtn) m_subscriptions.push_back(m_claimVIPBtn->onClick.Subscribe([this] { OnClickSimpleOrVIPClaimBtn(); }));
    if (m_loseItBtn) m_subscriptions.push_back(m_loseItBtn->onClick.Subscribe([this] { OnClickLoseBtn(); }));
}

void ItemUnlockPopup::OnDestroy() { m_subscriptions.clear(); }

// The tick object's active state is itself the stored choice; there is no separate flag, and a
// missing tick counts as off.
bool ItemUnlockPopup::AutoEquip() const { return m_tickAutoEquipGO && m_tickAutoEquipGO->activeSelf(); }

void ItemUnlockPopup::SetAutoEquip(bool on) { SetActive(m_tickAutoEquipGO, on); }

// Init records the kind of reward by switching this container on or off, and GetRewards reads it
// back here. Changing the container's active state elsewhere would change what is granted.
bool ItemUnlockPopup::offersCurrency() const {
    return m_softCurrencyContainer && m_softCurrencyContainer->activeSelf();
}

void ItemUnlockPopup::KillTweens() {
    m_modalTween.Kill();
    m_containerTween.Kill();
}

void ItemUnlockPopup::ResetToHiddenValue() {
    KillTweens();
    if (m_modalImg) m_modalImg->SetColor({m_modalColor.r, m_modalColor.g, m_modalColor.b, 0.0f});
    if (m_mainContainerRectTfm) m_mainContainerRectTfm->transform()->SetLocalScale(glm::vec3(0.0f));
    // A claim punch cut short would leave the reward off size, so its tween is stopped and both
    // possible targets return to scale 1.
    m_itemScaleTween.Kill();
    if (m_softCurrencyContainer) m_softCurrencyContainer->transform()->SetLocalScale(glm::vec3(1.0f));
    if (m_icon) m_icon->transform()->SetLocalScale(glm::vec3(1.0f));
}

void ItemUnlockPopup::OnEnable() {
    ResetToHiddenValue();
    if (m_autoEquipBtn) SetAutoEquip(true);
    SetActive(m_loseItBtn.get(), false);
    AUIPopup::OnEnable();
}

// Sets up the popup for one reward; null _content selects the daily currency gift instead of an
// item. _isOneTimeOffer changes the title and the source under which the reward is logged, while
// _noRVClaim rules out the video and VIP claim buttons.
void ItemUnlockPopup::Init(ClaimType _popupType, const UnlockableContent* _content, ::Quillo::UI::AUIManager* _uiManager,
                           bool _isOneTimeOffer, bool _noRVClaim) {
    m_uiManager = _uiManager;
    m_claimType = _popupType;
    m_rewardSource = _isOneTimeOffer ? RewardLog::Source::DailyGift : RewardLog::Source::Chest;
    SetActive(m_classicTitleGO, !_isOneTimeOffer);
    SetActive(m_oneTimeOfferTitleGO, _isOneTimeOffer);

    const GameDatas* datas = gameData();
    const GameConfig* config = ApplicationManager::config();
    // The modulo keeps the index inside the name arrays whatever value is passed in.
    const std::size_t nameIndex = static_cast<std::size_t>(_popupType) % kClaimTypeCount;
    if (_content) {
        if (m_icon) {
            m_icon->SetSprite(engine::ui::SpriteLibrary::Instance().Has(_content->icon)
                                  ? engine::ui::SpriteLibrary::Instance().Get(_content->icon)
                                  : engine::ui::SpriteLibrary::Instance().Get("star"));
        }
        m_unlockableContentId = datas ? datas->GetContentIndex(_content) : -1;
        m_unlockItemType = _content->unlockableContentType;
        SetActive(m_icon.get(), true);
        SetActive(m_softCurrencyContainer, false);
    } else {
        m_unlockableContentId = -1;
        SetActive(m_icon.get(), false);
        SetActive(m_softCurrencyContainer, true);
        if (m_softCounter && config) {
            m_softCounter->SetCurrencyInstant(static_cast<double>(config->progression.dailySoftCurrencyGiftValue), "", true, "0");
        }
    }
    if (m_autoEquipBtn) {
        SetActive(m_autoEquipBtn.get(), _content != nullptr);
        m_autoEquipBtn->gameObject()->SetName(m_autoEquipBtnNames[nameIndex]);
    }

    // A missing config counts as ads being off, which leads to the simple claim button.
    const bool noRV = _noRVClaim || !(config && config->application.enableAds);
    const bool vip = datas && datas->subscribed();
    // Exactly one of the three conditions holds: simple whenever noRV is set, otherwise VIP for
    // subscribers and video for everyone else.
    SetActive(m_simpleClaimBtn.get(), noRV);
    SetActive(m_claimVIPBtn.get(), vip && !noRV);
    SetActive(m_claimRVBtn.get(), !vip && !noRV);
    if (m_simpleClaimBtn) m_simpleClaimBtn->gameObject()->SetName(m_claimBtnNames[nameIndex]);
    if (m_claimVIPBtn) m_claimVIPBtn->gameObject()->SetName(m_claimVIPBtnNames[nameIndex]);
    if (m_claimRVBtn) m_claimRVBtn->gameObject()->SetName(m_claimRVBtnNames[nameIndex]);
    if (m_loseItBtn) m_loseItBtn->gameObject()->SetName(m_loseItBtnNames[nameIndex]);

    // Only the video offer can be declined, and only after a while.
    SetActive(m_loseItBtn.get(), false);
    // A negative value means that no countdown is running, which is how Update knows to do
    // nothing.
    m_loseItDelayLeft = (!vip && !noRV && m_loseItBtn) ? (config ? config->ui.noThankBtnApparitionDelay : 3.5f) : -1.0f;
}

void ItemUnlockPopup::Update() {
    if (m_loseItDelayLeft < 0) return;
    m_loseItDelayLeft -= engine::Time::deltaTime();
    // The button appears once, on the first frame where the time is used up, and -1 then switches
    // the countdown off. A configured delay of 0 still counts as running and shows the button on
    // the next update.
    if (m_loseItDelayLeft > 0) return;
    m_loseItDelayLeft = -1;
    SetActive(m_loseItBtn.get(), true);
}

engine::Routine ItemUnlockPopup::ShowPopupCR(float _delay, bool _instant) {
    (void)_instant;
    SetCanClick(false);
    if (_delay != 0) co_await engine::WaitForSeconds(_delay);
    KillTweens();
    if (m_modalImg) m_modalTween = ::Quillo::UI::UITweens::DOColor(m_modalImg.get(), m_modalColor, 0.5f);
    if (m_mainContainerRectTfm) {
        m_containerTween = engine::Tweens::DOScale(m_mainContainerRectTfm->transform(), 1.0f, m_showDuration);
        if (m_showCurve.empty()) {
            m_containerTween.SetEase(engine::Ease::OutBack);
        } else {
            const engine::AnimationCurve curve = m_showCurve;
            m_containerTween.SetEase([curve](float t) { return curve.Evaluate(t); });
        }
    }
    Restart(m_openPS.get());
    // Clicks open as soon as the tweens have started, so the player need not wait for the popup to
    // reach full size.
    SetCanClick(true);
}

engine::Routine ItemUnlockPopup::HidePopupCR(float _delay, bool _instant) {
    (void)_instant;
    SetCanClick(false);
    if (_delay != 0) co_await engine::WaitForSeconds(_delay);
    KillTweens();
    if (m_modalImg) {
        m_modalTween = ::Quillo::UI::UITweens::DOColor(m_modalImg.get(),
                                                       {m_modalColor.r, m_modalColor.g, m_modalColor.b, 0.0f}, m_hideDuration);
    }
    if (m_mainContainerRectTfm) {
        m_containerTween = engine::Tweens::DOScale(m_mainContainerRectTfm->transform(), 0.0f, m_hideDuration)
                               .SetEase(engine::Ease::InQuad);
    }
    // Lets the fade and shrink play before OnHideFinished is called.
    co_await m_hideDurationWFS;
    OnHideFinished();
}

void ItemUnlockPopup::GetRewards() {
    // Both claim handlers check CanClick, so closing it first keeps a second press from granting
    // the reward twice.
    SetCanClick(false);
    // Ends the countdown, or the decline button could still appear while the popup waits to close.
    m_loseItDelayLeft = -1;
    Restart(m_claimPS.get());
    float delay = 1.0f;
    GameDatas* datas = gameData();
    const GameConfig* config = ApplicationManager::config();
    if (offersCurrency()) {
        RewardLog::Pay(m_rewardSource, config ? config->progression.dailySoftCurrencyGiftValue : 0);
        if (m_softCurrencyContainer) {
            m_itemScaleTween.Kill();
            m_itemScaleTween =
                engine::Tweens::DOPunchScale(m_softCurrencyContainer->transform(), glm::vec3(0.15f), 0.5f, 5, 0.5f);
        }
        // Currency keeps the popup open for the counter's gain time, in place of the one second
        // used for an item.
        delay = config ? config->ui.defaultCounterGainTimer : 1.5f;
    } else if (datas) {
        // The item is logged only if UnlockContent reports success, whereas equipping below
        // depends on the tick alone.
        if (datas->UnlockContent(m_unlockItemType, m_unlockableContentId)) {
            RewardLog::RecordItem(m_rewardSource, datas->GetUnlockableContent(m_unlockItemType, m_unlockableContentId),
                                  m_unlockableContentId);
        }
        if (AutoEquip()) datas->SetCurrentUnlockableContent(m_unlockItemType, m_unlockableContentId);
        if (m_icon) {
            m_itemScaleTween.Kill();
            m_itemScaleTween = engine::Tweens::DOPunchScale(m_icon->transform(), glm::vec3(0.15f), 0.5f, 5, 0.5f);
        }
    }
    Close(delay, false);
}

void ItemUnlockPopup::OnClickLoseBtn() {
    SetCanClick(false);
    Close(0, false);
}

void ItemUnlockPopup::OnClickClaimBtn() {
    if (CanClick()) GetRewards();
}

void ItemUnlockPopup::OnClickSimpleOrVIPClaimBtn() {
    if (CanClick()) GetRewards();
}

void ItemUnlockPopup::ItemUnlockPClaimRV(RewardedVideoEvent e) {
    if (e == RewardedVideoEvent::Failed) SetCanClick(true);
    if (e == RewardedVideoEvent::Rewarded) GetRewards();
}

}  // namespace Quillo::Scene::MainScene::UI
