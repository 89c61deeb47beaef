/*
 * Draws one shop item from the saved unlock and equip state and turns a press into an equip or an
 * unlock. SetButtonInfo must come first, as it binds the item and looks up the index that later
 * queries of GameDatas use. The state is not cached: UpdateBtnStatus reads it again each time, and
 * equipping raises the shared UpdateAllBtnAction so that the button that lost the selection
 * redraws too. Unlocking runs as a coroutine that holds the shop's click lock through the shared
 * SetCanClickAction.
 */
#include "game/meta/SkinBtn.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/ui/AUIManager.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Scene::MainScene::UI {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
bool Showing(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

void SkinBtn::Awake() {
    // Must be read before the first UpdateBtnStatus, which switches these same covers on and off
    // and would lose the template's choice.
    m_templateVIP = Showing(m_VIPContainer);
    m_templatePremium = Showing(m_premiumContainer);
    if (m_pushBtn) subscriptions += m_pushBtn->onClick.Subscribe([this] { OnClickBtn(); });
    subscriptions += UpdateAllBtnAction.Subscribe([this] { UpdateBtnStatus(); });
}

void SkinBtn::OnDestroy() {
    // A button taken away in the middle of its animation must not leave the shop locked.
    if (m_holdsClickLock) SetCanClickAction.Raise(true);
}

void SkinBtn::SetButtonInfo(const UnlockableContent* content, ::Quillo::UI::AUIManager* manager) {
    m_content = content;
    m_UIManager = manager;
    const GameDatas* datas = ApplicationManager::datas();
    const GameAssets* assets = ApplicationManager::assets();
    // The content pointer is already stored here, but without datas the index stays as it was and
    // nothing is drawn.
    if (!content || !datas) return;
    m_type = content->unlockableContentType;
    m_claimType = content->claimType;
    m_itemIndex = datas->GetContentIndex(content);
    const auto typeIndex = static_cast<std::size_t>(m_type);
    if (assets && typeIndex < assets->unlockableContentInfoArray.size()) {
        m_instantiateType = assets->unlockableContentInfoArray[typeIndex].unlockableContentInstantiationType;
    }
    auto& sprites = engine::ui::SpriteLibrary::Instance();
    if (m_icon && sprites.Has(content->icon)) m_icon->SetSprite(sprites.Get(content->icon));
    if (m_pushBtn) {
        // A subscriber's button is not treated as an ad button, so its availability is not tied to
        // an ad.
        m_pushBtn->m_adButton = m_claimType == ClaimType::RV && !datas->subscribed();
        if (m_pushBtn->m_adButton) m_pushBtn->UpdateIsAdAvailable();
    }
    UpdateBtnStatus();
}

bool SkinBtn::IsUnlocked() const {
    const GameDatas* datas = ApplicationManager::datas();
    return datas && m_content && datas->IsContentUnlocked(m_type, m_itemIndex);
}

bool SkinBtn::IsEquiped() const {
    GameDatas* datas = ApplicationManager::datas();
    if (!datas || !m_content) return false;
    const auto& list = datas->unlockableContentDataArray();
    const auto typeIndex = static_cast<std::size_t>(m_type);
    // The equipped item is stored per type as an index, so equipping one item replaces the former
    // one of the same type without touching other types.
    return typeIndex < list.size() && list[typeIndex].currentUnlockableContentID == m_itemIndex;
}

// The covers exclude the info container: an unlocked item shows info and no cover, while a locked
// one shows the cover of its claim type, plus the VIP or premium cover if the template had it on.
void SkinBtn::UpdateBtnStatus() {
    const bool unlocked = IsUnlocked();
    SetActive(m_infoContainer, unlocked);
    SetActive(m_lockContainer, !unlocked && m_claimType == ClaimType::Shop);
    SetActive(m_rvCache, !unlocked && m_claimType == ClaimType::RV);
    SetActive(m_trophyCache, !unlocked && m_claimType == ClaimType::Tournament);
    SetActive(m_missionContainer, !unlocked && m_claimType == ClaimType::Mission);
    SetActive(m_VIPContainer, !unlocked && m_templateVIP);
    SetActive(m_premiumContainer, !unlocked && m_templatePremium);
    SetActive(m_selector, IsEquiped());
    // A locked item shows its icon dimmed under its cover.
    if (m_icon) m_icon->SetColor(unlocked ? engine::Color{1, 1, 1, 1} : engine::Color{0.72f, 0.74f, 0.82f, 1});
}

void SkinBtn::EquipItem(bool refreshAll) {
    GameDatas* datas = ApplicationManager::datas();
    if (!datas || !m_content) return;
    datas->SetCurrentUnlockableContent(m_type, m_itemIndex);
    if (refreshAll) UpdateAllBtnAction.Raise();
}

void SkinBtn::OnClickBtn() {
    // Presses during this button's own unlock animation are dropped, so the animation cannot be
    // restarted or the item unlocked twice by tapping.
    if (!m_content || m_unlockRoutine.running()) return;
    // Raised before the equipped check below, so pressing an effect that is already equipped still
    // replays its preview.
    if (m_instantiateType == UnlockableContentInstantiationType::FX &&
        (Showing(m_infoContainer) || Showing(m_rvCache) || Showing(m_trophyCache))) {
        OnClickFxSkinBtn.Raise();
    }
    if (IsEquiped()) return;
    if (IsUnlocked()) {
        EquipItem(true);
        return;
    }
    // Locked items of the other claim types fall through here, and a press on them changes
    // nothing.
    if (m_claimType == ClaimType::RV) {
        SetCanClickAction.Raise(false);
        GameDatas* datas = ApplicationManager::datas();
        // The reward is logged and saved only when UnlockContent returns true; the animation that
        // equips the item follows either way.
        if (datas && datas->UnlockContent(m_type, m_itemIndex)) {
            RewardLog::RecordItem(RewardLog::Source::Shop, m_content, m_itemIndex);
            datas->SaveDatas();
        }
        UnlockFxAndEquipNewItem();
    }
}

void SkinBtn::OnRVUnlockSkin(RewardedVideoEvent e) {
    if (e == RewardedVideoEvent::Rewarded) {
        if (GameDatas* datas = ApplicationManager::datas()) datas->UnlockContent(m_type, m_itemIndex);
        UnlockFxAndEquipNewItem();
    } else if (e == RewardedVideoEvent::Failed) {
        SetCanClickAction.Raise(true);
    }
}

void SkinBtn::UnlockFxAndEquipNewItem() {
    StopCoroutine(m_unlockRoutine);
    m_unlockRoutine = StartCoroutine(UnlockCR());
}

// The steps take about 1.5 seconds: the effect shows at once, the item is equipped at 0.7, the
// icon punches at 1.0, and the effect goes off at 1.5. The lock is given back one frame later. The
// flag is set before the first wait so that OnDestroy can release the lock if the button goes away
// in between.
engine::Routine SkinBtn::UnlockCR() {
    m_holdsClickLock = true;
    SetCanClickAction.Raise(false);
    SetActive(m_unlockFx, true);
    co_await engine::WaitForSeconds(0.7f);
    if (m_unlockPS) m_unlockPS->Play();
    EquipItem(true);
    co_await engine::WaitForSeconds(0.3f);
    // An earlier punch is ended first, so that two tweens do not drive the same scale.
    m_punch.Kill(true);
    engine::Transform* target = m_pushBtn && m_pushBtn->m_animationTransform ? m_pushBtn->m_animationTransform->transform() : transform();
    m_punch = engine::Tweens::DOPunchScale(target, glm::vec3(0.2f), 0.5f, 3, 0.3f);
    co_await engine::WaitForSeconds(0.5f);
    SetActive(m_unlockFx, false);
    co_await engine::NextFrame();
    m_holdsClickLock = false;
    SetCanClickAction.Raise(true);
}

}  // namespace Quillo::Scene::MainScene::UI
