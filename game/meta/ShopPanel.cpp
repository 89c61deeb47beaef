/*
 * Runs the shop screen: a tab for each content type, pages of item buttons, a random purchase paid
 * in soft currency, and a preview with its own camera. Awake builds the tabs, their item lists and
 * the event subscriptions; ShowPanelCR then places the camera and calls CreateAndShowPage. Tab
 * clicks, arrows and purchases go through that same method, which rebuilds preview, buttons,
 * price, tabs and page points from m_currentTabIndex and m_currentPageIndex, so both must be set
 * before it runs. The tab index also serves as the content type and as the index into the asset,
 * preview and camera target arrays, which must therefore share one order. OnHideFinished stops the
 * routines and tweens and destroys what the visit spawned.
 */
#include "game/meta/ShopPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/RewardLog.h"
#include "game/meta/PagePointManager.h"
#include "game/meta/ShopPreviewContainer.h"
#include "game/meta/ShopTabBtn.h"
#include "game/meta/SkinBtn.h"
#include "game/player/SlideArea.h"
#include "game/ui/AUIManager.h"
#include "game/ui/MoneyTopCanvas.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

namespace {

constexpr const char* kTypeNames[] = {"TYPE1", "TYPE2", "TYPE3"};
constexpr const char* kShopLayer = "Shop";
// A spawned effect preview lives through the next spawns, long enough for its particles to fade.
constexpr float kFxPreviewLifePeriods = 2.5f;

// An index outside 0 to 2 becomes its own number, so 3 gives "3" and a further type still gets
// distinct object names.
std::string TypeName(int typeIndex) {
    return typeIndex >= 0 && typeIndex < 3 ? kTypeNames[typeIndex] : std::to_string(typeIndex);
}

// Rounds up: 7 items at 3 per page give (7 + 2) / 3 = 3 pages, and no items give 0. A page size of
// zero or less returns 0 instead of dividing by it.
int CeilDiv(std::size_t count, int per) { return per <= 0 ? 0 : static_cast<int>((count + static_cast<std::size_t>(per) - 1) / static_cast<std::size_t>(per)); }

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Null stands both for an index out of range and for an unset entry, so callers need a single
// check.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace

// The lists hold pointers into the info's own array, not copies, so that array must outlive the
// tab and must not be resized.
ShopPanel::ShopTabContent::ShopTabContent(const UnlockableContentInfo& info, int btnCountPerPage) {
    // One pass per claim type groups the grid as shop, mission, then tournament items, while items
    // of one type keep their authored order.
    for (ClaimType kind : {ClaimType::Shop, ClaimType::Mission, ClaimType::Tournament}) {
        for (const UnlockableContent& c : info.unlockableContentArray) {
            if (c.claimType == kind) m_classic_Assets.push_back(&c);
        }
    }
    for (const UnlockableContent& c : info.unlockableContentArray) {
        if (c.claimType == ClaimType::RV) m_RV_Assets.push_back(&c);
        if (c.claimType == ClaimType::Premium || c.claimType == ClaimType::VIP) m_VIP_Assets.push_back(&c);
    }
    // The list needing the most pages decides. With 20 grid items at 9 per page and the other
    // lists fitting on one page, the tab has 3 pages; a list that runs out earlier has its
    // container hidden by CreateSkinBtns.
    pageCount = std::max({CeilDiv(m_RV_Assets.size(), kRVPerPage), CeilDiv(m_VIP_Assets.size(), kRVPerPage),
                          CeilDiv(m_classic_Assets.size(), btnCountPerPage)});
}

// ---- creation ---------------------------------------------------------------------------------

void ShopPanel::Awake() {
    AUIPanel::Awake();
    if (m_rawImgTfm) {
        const glm::vec2 size = m_rawImgTfm->sizeDelta();
        // The height is used for both axes, so the authored width is ignored.
        m_rawImgTfm->SetSizeDelta({size.y, size.y});
    }
    const GameAssets* assets = gameAssets();
    // Without assets there are no types, and the loops below create neither tabs nor item lists.
    const std::size_t types = assets ? assets->unlockableContentInfoArray.size() : 0;
    engine::Transform* tabParent = m_tabBtnParent ? m_tabBtnParent->transform() : transform();
    for (std::size_t i = 0; i < types && m_shopTabBtnTemplate; ++i) {
        engine::GameObject* go = engine::Instantiate(m_shopTabBtnTemplate, tabParent);
        go->SetName("Shop_Tab_" + TypeName(static_cast<int>(i)));
        auto* tab = go->GetComponent<ShopTabBtn>();
        if (!tab) continue;
        tab->Init(static_cast<int>(i));
        // The handlers capture this panel, so the subscriptions must not outlive it.
        subscriptions += tab->onClick.Subscribe([this](int index) { OnClickTabBtn(index); });
        m_tabBtns.emplace_back(tab);
    }
    if (m_leftArrowBtn) subscriptions += m_leftArrowBtn->onClick.Subscribe([this] { OnClickLeftArrow(); });
    if (m_rightArrowBtn) subscriptions += m_rightArrowBtn->onClick.Subscribe([this] { OnClickRightArrow(); });
    if (m_randomBuyBtn) subscriptions += m_randomBuyBtn->onClick.Subscribe([this] { OnClickRandomUnlock(); });
    if (m_freeMoneyRVBtn) {
        const GameConfig* config = ApplicationManager::config();
        // The label is set once, here, with the same fallback to the default settings that
        // OnClickFreeMoneyRV pays from.
        m_freeMoneyRVBtn->SetText(std::to_string(config ? config->ui.softGainWithFreeRV : GameConfig::UISettings{}.softGainWithFreeRV));
        subscriptions += m_freeMoneyRVBtn->onClick.Subscribe([this] { OnClickFreeMoneyRV(); });
    }
    if (m_homeBtn) subscriptions += m_homeBtn->onClick.Subscribe([this] { OnClickHomeBtn(); });
    // These events belong to the class and not to one button, so they also cover the skin buttons
    // that each page change creates anew.
    subscriptions += SkinBtn::SetCanClickAction.Subscribe([this](bool can) { SetCanClick(can); });
    subscriptions += SkinBtn::OnClickFxSkinBtn.Subscribe([this] { RestartFxPreview(); });
    subscriptions += GameDatas::onEquipUnlockableContent.Subscribe(
        [this](const UnlockableContent* content) { OnEquipUpdateInstantiatedPreviewItem(content); });
    // A balance that changes while the shop shows (a payout, the free coins) changes what it can buy.
    subscriptions += ApplicationManager::onSoftChange.Subscribe([this](std::uint64_t) {
        // A hidden shop can skip this, because ShowPanelCR refreshes the price through
        // CreateAndShowPage.
        if (gameObject()->activeInHierarchy()) UpdateRndBtnStatus();
    });
    // One entry per type in asset order, so a tab index leads straight to its lists.
    for (std::size_t i = 0; i < types; ++i) {
        m_shopTabContentArray.emplace_back(assets->unlockableContentInfoArray[i], m_btnCountPerPage);
    }
    // SetPreviewObject ignores an index beyond this size, so the slots must exist before the first
    // preview is made.
    m_notOnCharacterItemPreviewGOArray.resize(types);
    m_currentTabIndex = 0;
    ResetToHiddenValue();
}

void ShopPanel::OnDestroy() {
    // The previews were instantiated under the preview rig, so the panel destroys the ones it
    // still tracks itself.
    for (auto& go : m_notOnCharacterItemPreviewGOArray) {
        if (go) engine::Object::Destroy(go.get());
    }
}

void ShopPanel::OnEnable() {
    // An earlier run is stopped first, as two runs at once would switch the layout group on and
    // off against each other.
    StopCoroutine(m_tabSizeRoutine);
    m_tabSizeRoutine = StartCoroutine(SetTabSizeCR());
    if (m_shopPreviewContainer) m_shopPreviewContainer->gameObject()->SetActive(true);
    for (auto& tab : m_tabBtns) {
        if (tab) tab->RefreshIcon();
    }
}

void ShopPanel::OnDisable() {
    // The preview camera draws only while the shop is up.
    if (m_shopPreviewContainer) m_shopPreviewContainer->gameObject()->SetActive(false);
}

// Returns false whether or not the press led home. While clicks are off, as during a transition,
// the press does nothing here.
bool ShopPanel::OnBackAction() {
    // The back key leaves the way the home button does, animated and through the history.
    if (CanClick()) OnClickHomeBtn();
    return false;
}

// An unknown index counts as ON_CHARACTER, the kind that spawns no preview object of its own, so
// callers need not check the range first.
UnlockableContentInstantiationType ShopPanel::InstantiationType(int typeIndex) const {
    const GameAssets* assets = gameAssets();
    if (!assets || typeIndex < 0 || static_cast<std::size_t>(typeIndex) >= assets->unlockableContentInfoArray.size()) {
        return UnlockableContentInstantiationType::ON_CHARACTER;
    }
    return assets->unlockableContentInfoArray[static_cast<std::size_t>(typeIndex)].unlockableContentInstantiationType;
}

engine::GameObject* ShopPanel::previewObject(int typeIndex) const { return At(m_notOnCharacterItemPreviewGOArray, typeIndex); }

// ---- show and hide ----------------------------------------------------------------------------

engine::Routine ShopPanel::ShowPanelCR(float delay, bool instant) {
    SetCanClick(false);
    // The camera jumps to the current tab's view before the delay, so it is already in place when
    // the container becomes visible.
    ReplaceCam(true);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (auto* manager = UIManager()) manager->ShowTopCanvas<MoneyTopCanvas>();
    SetContainerVisible(true, instant);
    CreateAndShowPage(m_currentTabIndex);
    if (!instant) {
        // CreateAndShowPage has just turned clicks back on, so they are turned off again until the
        // show animation ends.
        SetCanClick(false);
        co_await m_showDurationWFS;
    }
    SetCanClick(true);
}

engine::Routine ShopPanel::HidePanelCR(float delay, bool instant) {
    // Clicks go off before the delay and are not restored here; the next ShowPanelCR does that.
    SetCanClick(false);
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    SetContainerVisible(false, instant);
    if (!instant) co_await m_hideDurationWFS;
    // Runs after the animation, so buttons and preview stay in view while the panel leaves.
    OnHideFinished();
}

void ShopPanel::OnHideFinished() {
    StopCoroutine(m_fxRoutine);
    StopCoroutine(m_tabSizeRoutine);
    // A stopped FxTabCR does not reach its own reset of this flag. Left set, it would make
    // UpdateInstantiatedPreviewItem on the next visit reset a timer that no routine reads, and no
    // effect would appear.
    m_fxRoutineActive = false;
    m_camPosTween.Kill();
    m_camRotTween.Kill();
    // The next show rebuilds the buttons. The tab and page indexes are left alone here, so the
    // shop can reopen on the same page.
    for (auto& btn : m_skinBtns) {
        if (btn) engine::Object::Destroy(btn->gameObject());
    }
    m_skinBtns.clear();
    // Nothing of the preview outlives the visit.
    for (auto& go : m_notOnCharacterItemPreviewGOArray) {
        if (go) engine::Object::Destroy(go.get());
        go = nullptr;
    }
    if (m_shopPreviewContainer) m_shopPreviewContainer->gameObject()->SetActive(false);
    AUIPanel::OnHideFinished();
}

// ---- buttons ----------------------------------------------------------------------------------

void ShopPanel::OnClickHomeBtn() {
    // Home is the root panel, which the home screen makes itself.
    if (auto* manager = UIManager(); manager && manager->rootPanel()) {
        manager->OpenPanel(manager->rootPanel(), 0, false, true, false, false, true);
    }
}

void ShopPanel::OnClickTabBtn(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= TypeCount()) return;
    // Must be worked out before m_currentTabIndex is overwritten, since it compares the old tab
    // with the new one. The camera jumps between two character tabs and glides for any other
    // change.
    const bool instant = InstantiationType(tabIndex) == UnlockableContentInstantiationType::ON_CHARACTER &&
                         InstantiationType(m_currentTabIndex) == UnlockableContentInstantiationType::ON_CHARACTER;
    m_currentPageIndex = 0;
    m_currentTabIndex = tabIndex;
    m_currentTabPageCount = m_shopTabContentArray[static_cast<std::size_t>(tabIndex)].pageCount;
    CreateAndShowPage(tabIndex);
    // Comes after the index change, because the camera target is looked up by the current tab.
    ReplaceCam(instant);
}

void ShopPanel::OnClickLeftArrow() {
    if (m_currentTabPageCount <= 0) return;
    // The page count is added first because -1 % 4 is -1 in C++: from page 0 of 4, (0 - 1 + 4) % 4
    // gives page 3.
    m_currentPageIndex = (m_currentPageIndex - 1 + m_currentTabPageCount) % m_currentTabPageCount;
    CreateAndShowPage(m_currentTabIndex);
}

void ShopPanel::OnClickRightArrow() {
    if (m_currentTabPageCount <= 0) return;
    // Wraps past the end: from page 3 of 4, (3 + 1) % 4 gives page 0.
    m_currentPageIndex = (m_currentPageIndex + 1) % m_currentTabPageCount;
    CreateAndShowPage(m_currentTabIndex);
}

void ShopPanel::OnClickRandomUnlock() {
    GameDatas* datas = gameData();
    if (!datas || m_currentTabIndex < 0 || m_currentTabIndex >= TypeCount()) return;
    // The cast relies on the enum values following the order of the asset array.
    const auto type = static_cast<UnlockableContentType>(m_currentTabIndex);
    // Whatever pressed it (a stale button, a key), nothing is sold that the balance cannot pay
    // or that is not there to sell; a stale button is brought up to date instead.
    const auto price = static_cast<std::uint64_t>(std::max(0, datas->RandomUnlockPrice(type)));
    if (datas->RandomUnlockableContentRemainingCount(type) <= 0 || datas->softCurrency() < price) {
        UpdateRndBtnStatus();
        return;
    }
    ApplicationManager::RemoveSoftCurrency(price);
    const UnlockableContent* unlocked = datas->UnlockRandomUnlockableContent(type, 0);
    const int index = datas->GetContentIndex(unlocked);
    RewardLog::RecordPurchase(unlocked, index, price);
    RewardLog::RecordItem(RewardLog::Source::Shop, unlocked, index);
    // Bought is kept, whatever happens next.
    datas->SaveDatas();
    engine::Log::Info("ShopPanel - bought [" + (unlocked ? unlocked->name : std::string("nothing")) + "] for " +
                      std::to_string(price));

    const auto& classic = m_shopTabContentArray[static_cast<std::size_t>(m_currentTabIndex)].m_classic_Assets;
    // The search compares addresses, so it relies on the unlocked item being an element of the
    // same asset array the tab lists point into.
    const auto it = std::find(classic.begin(), classic.end(), unlocked);
    // The purchase is already paid and saved at this point, so leaving here skips just the reveal
    // and the equipping.
    if (!unlocked || it == classic.end()) {
        engine::Log::Error("unlockedItem not found in shop's custom lists");
        UpdateRndBtnStatus();
        return;
    }
    // Jumps to the page holding the item: at 9 per page, index 11 gives 11 / 9 = page 1, the
    // second page. The lower bound of 1 avoids a division by zero.
    m_currentPageIndex = static_cast<int>(it - classic.begin()) / std::max(1, m_btnCountPerPage);
    CreateAndShowPage(m_currentTabIndex);
    SkinBtn* button = nullptr;
    // The search must follow CreateAndShowPage, which has replaced every button of the former
    // page.
    for (auto& b : m_skinBtns) {
        if (b && b->CompareItem(unlocked)) button = b.get();
    }
    if (!button) {
        engine::Log::Error("item not found in page");
        UpdateRndBtnStatus();
        return;
    }
    button->UnlockFxAndEquipNewItem();
    UpdateRndBtnStatus();
}

void ShopPanel::OnClickFreeMoneyRV() {
    const GameConfig* config = ApplicationManager::config();
    RewardLog::Pay(RewardLog::Source::Shop, config ? config->ui.softGainWithFreeRV : GameConfig::UISettings{}.softGainWithFreeRV);
    UpdateRndBtnStatus();
}

void ShopPanel::ItemUnlockPClaimRV(RewardedVideoEvent e) {
    // Other video events pay nothing.
    if (e == RewardedVideoEvent::Rewarded) OnClickFreeMoneyRV();
}

// ---- pages ------------------------------------------------------------------------------------

void ShopPanel::CreateAndShowPage(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= TypeCount()) return;
    m_currentTabIndex = tabIndex;
    m_currentTabPageCount = m_shopTabContentArray[static_cast<std::size_t>(tabIndex)].pageCount;
    // Catches a page index left from a longer tab: page 3 in a tab of 2 pages becomes 0. A tab
    // without pages also ends at 0.
    if (m_currentPageIndex >= m_currentTabPageCount) m_currentPageIndex = 0;
    // Clears the pause left by an earlier drag, so the preview starts turning by itself on the
    // next update.
    m_currentBlocRotTimer = 0;
    ResetPreview();
    SetCanClick(true);
    CreateSkinBtns();
    UpdateRndBtnStatus();
    UpdateTabBtns();
    UpdatePagePoints();
}

void ShopPanel::ResetPreview() {
    ShopPreviewContainer* rig = m_shopPreviewContainer.get();
    if (!rig) {
        // With no target, Update returns at once and nothing is turned.
        m_currentRotTfm = nullptr;
        return;
    }
    // All parents are hidden first, then the current tab's one is shown below if it has its own
    // preview; a character tab leaves them all hidden.
    for (auto& parent : rig->notOnCharacterItemPreviewParentArray) SetActive(parent, false);
    const auto identity = glm::quat(1, 0, 0, 0);
    if (InstantiationType(m_currentTabIndex) == UnlockableContentInstantiationType::ON_CHARACTER) {
        m_currentRotTfm = rig->charaPreviewRotTfm;
        for (auto& rot : rig->notOnCharacterItemPreviewRotTfmArray) {
            if (rot) rot->transform()->SetLocalRotation(identity);
        }
        return;
    }
    if (engine::GameObject* parent = At(rig->notOnCharacterItemPreviewParentArray, m_currentTabIndex)) parent->SetActive(true);
    m_currentRotTfm = At(rig->notOnCharacterItemPreviewRotTfmArray, m_currentTabIndex);
    if (rig->charaPreviewRotTfm) rig->charaPreviewRotTfm->transform()->SetLocalRotation(identity);
    // The other tabs' previews are turned back to the front, but the current one is skipped, so
    // changing page keeps the angle the player gave it.
    for (std::size_t i = 0; i < rig->notOnCharacterItemPreviewRotTfmArray.size(); ++i) {
        auto& rot = rig->notOnCharacterItemPreviewRotTfmArray[i];
        if (rot && static_cast<int>(i) != m_currentTabIndex) rot->transform()->SetLocalRotation(identity);
    }
    if (const GameDatas* datas = gameData()) {
        // False keeps the equip effect from playing when a page is merely shown. For a FREE_ITEM
        // tab this call also replaces the model on each page change.
        UpdateInstantiatedPreviewItem(datas->GetCurrentUnlockableContent(static_cast<UnlockableContentType>(m_currentTabIndex)), false);
    }
}

SkinBtn* ShopPanel::AddSkinBtn(const UnlockableContent* content, engine::GameObject* parent, const std::string& name) {
    if (!m_skinBtnTemplate || !parent) return nullptr;
    engine::GameObject* go = engine::Instantiate(m_skinBtnTemplate, parent->transform());
    go->SetName(name);
    auto* button = go->GetComponent<SkinBtn>();
    if (!button) return nullptr;
    button->SetButtonInfo(content, UIManager());
    // Buttons must be listed here: CreateSkinBtns and OnHideFinished destroy what is in this list,
    // and a purchase looks for its button in it.
    m_skinBtns.emplace_back(button);
    return button;
}

void ShopPanel::CreateSkinBtns() {
    for (auto& btn : m_skinBtns) {
        if (!btn) continue;
        // Out of the layout and out of reach at once; gone at the end of the frame.
        btn->gameObject()->SetActive(false);
        engine::Object::Destroy(btn->gameObject());
    }
    m_skinBtns.clear();
    const ShopTabContent& tab = m_shopTabContentArray[static_cast<std::size_t>(m_currentTabIndex)];
    const std::string typeName = TypeName(m_currentTabIndex);
    const auto page = static_cast<std::size_t>(m_currentPageIndex);
    const GameConfig::ApplicationConfig* app = appConfig();
    // The line needs ads enabled and at least one item left for this page; a missing configuration
    // hides it.
    const bool rvLine = app && app->enableAds && tab.m_RV_Assets.size() > page * kRVPerPage;
    SetActive(m_RVSkinBtnParent, rvLine);
    SetActive(m_bigSkinBtnLineContainer, rvLine);
    if (rvLine) {
        for (std::size_t i = page * kRVPerPage; i < std::min(tab.m_RV_Assets.size(), (page + 1) * kRVPerPage); ++i) {
            // The number is the item's place in the whole list, not on the page, so names differ
            // from page to page.
            AddSkinBtn(tab.m_RV_Assets[i], m_RVSkinBtnParent.get(), "Shop_" + typeName + std::to_string(i) + "Btn_RV");
        }
    }
    const auto perPage = static_cast<std::size_t>(std::max(1, m_btnCountPerPage));
    // With 10 items at 9 per page, page 0 shows items 0 to 8 and page 1 shows item 9. Exactly 9
    // items leave page 1 without a grid, since 9 > 9 is false.
    const bool grid = tab.m_classic_Assets.size() > page * perPage;
    SetActive(m_gridSkinBtnParent, grid);
    if (grid) {
        for (std::size_t i = page * perPage; i < std::min(tab.m_classic_Assets.size(), (page + 1) * perPage); ++i) {
            AddSkinBtn(tab.m_classic_Assets[i], m_gridSkinBtnParent.get(), "Shop_" + typeName + std::to_string(i) + "Btn");
        }
    }
}

// Leaves the two buttons in one of three states. With nothing left to unlock both are hidden; with
// enough money the purchase is enabled and the free coins are hidden; with too little the purchase
// stays visible but disabled and the free coins appear.
void ShopPanel::UpdateRndBtnStatus() {
    const GameDatas* datas = gameData();
    const GameAssets* assets = gameAssets();
    if (!datas || !assets || m_currentTabIndex < 0 || m_currentTabIndex >= TypeCount()) return;
    const auto type = static_cast<UnlockableContentType>(m_currentTabIndex);
    if (datas->RandomUnlockableContentRemainingCount(type) <= 0) {
        if (m_randomBuyBtn) m_randomBuyBtn->gameObject()->SetActive(false);
        if (m_freeMoneyRVBtn) m_freeMoneyRVBtn->gameObject()->SetActive(false);
        return;
    }
    // Kept for the label; OnClickRandomUnlock asks for the price again before it charges.
    m_currentPrice = datas->RandomUnlockPrice(type);
    // The price is clamped before the unsigned cast, where -1 would become an enormous number that
    // no balance could meet.
    const bool affordable = datas->softCurrency() >= static_cast<std::uint64_t>(std::max(0, m_currentPrice));
    if (m_randomBuyBtn) {
        m_randomBuyBtn->gameObject()->SetActive(true);
        m_randomBuyBtn->gameObject()->SetName("Shop_UnlockRndBtn_" + TypeName(m_currentTabIndex));
        m_randomBuyBtn->SetText(std::to_string(m_currentPrice));
        m_randomBuyBtn->SetIsInteractable(affordable);
    }
    if (m_freeMoneyRVBtn) m_freeMoneyRVBtn->gameObject()->SetActive(!affordable);
}

void ShopPanel::UpdateTabBtns() {
    for (auto& tab : m_tabBtns) {
        if (tab) tab->SetIsInteractable(tab->typeIndex() != m_currentTabIndex);
    }
    // The current tab draws over its neighbours.
    for (auto& tab : m_tabBtns) {
        // This changes the sibling order, which SetTabSizeCR puts back before it lets the layout
        // group run.
        if (tab && tab->typeIndex() == m_currentTabIndex) tab->transform()->SetAsLastSibling();
    }
}

void ShopPanel::UpdatePagePoints() {
    if (m_leftArrowBtn) m_leftArrowBtn->gameObject()->SetActive(m_currentPageIndex != 0);
    // The count is signed, so a tab with no pages compares 0 < -1 and hides this arrow too. A
    // single page hides both.
    if (m_rightArrowBtn) m_rightArrowBtn->gameObject()->SetActive(m_currentPageIndex < m_currentTabPageCount - 1);
    if (m_pagePointManager) {
        m_pagePointManager->SetPageCount(m_currentTabPageCount);
        m_pagePointManager->SetPageIndex(m_currentPageIndex);
    }
}

// Lets the layout group place the tabs once and then turns it off, so that bringing the current
// tab to the front later does not move the tabs around.
engine::Routine ShopPanel::SetTabSizeCR() {
    SetActive(m_comingSoonTab, m_showComingSoonTab);
    if (m_horizontalLayoutGroup) m_horizontalLayoutGroup->SetEnabled(false);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Moving each tab to the end in turn restores index order, undoing the shift made by
    // UpdateTabBtns; the coming-soon tab then goes last.
    for (auto& tab : m_tabBtns) {
        if (tab) tab->transform()->SetAsLastSibling();
    }
    if (m_showComingSoonTab && m_comingSoonTab) m_comingSoonTab->transform()->SetAsLastSibling();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!m_horizontalLayoutGroup) co_return;
    // The group works during these two frames and is off again afterwards, with the tabs staying
    // where it put them.
    m_horizontalLayoutGroup->SetEnabled(true);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    m_horizontalLayoutGroup->SetEnabled(false);
}

// ---- preview ----------------------------------------------------------------------------------

void ShopPanel::ReplaceCam(bool instant) {
    // Running tweens are stopped even for an instant move, or they would go on pulling the camera
    // to the former target.
    m_camPosTween.Kill();
    m_camRotTween.Kill();
    ShopPreviewContainer* rig = m_shopPreviewContainer.get();
    engine::GameObject* target = rig ? At(rig->camTargetTfmArray, m_currentTabIndex) : nullptr;
    // Without a rig, camera or target for this tab, the camera stays where it is.
    if (!rig || !rig->previewCameraTfm || !target) return;
    engine::Transform* cam = rig->previewCameraTfm->transform();
    if (instant) {
        cam->SetPositionAndRotation(target->transform()->position(), target->transform()->rotation());
        return;
    }
    m_camPosTween = engine::Tweens::DOMove(cam, target->transform()->position(), rig->camTweenDuration).SetEase(engine::Ease::OutQuad);
    m_camRotTween =
        engine::Tweens::DORotateQuaternion(cam, target->transform()->rotation(), rig->camTweenDuration).SetEase(engine::Ease::OutQuad);
}

void ShopPanel::Update() {
    engine::GameObject* rot = m_currentRotTfm.get();
    if (!rot) return;
    engine::Transform* t = rot->transform();
    if (m_slideAreaPreview && m_slideAreaPreview->isMoving()) {
        // This frame's drag (the area hands its pointer delta on once a frame).
        const glm::vec2 d = m_slideAreaPreview->delta();
        // Both drag axes add up to one turn about the vertical axis. A delta of (10, 5) at a
        // sensitivity of 0.5 gives -7.5, while (5, -5) cancels out. Frame time is left out because
        // the delta already covers one frame.
        m_manuallyRotation = {0.0f, -(d.x + d.y) * m_previewRotSensitivity, 0.0f};
        t->SetLocalEulerAngles(t->localEulerAngles() + m_manuallyRotation);
        // Each frame of dragging restarts the delay, so the automatic turn resumes m_autoRotDelay
        // seconds after the last one.
        m_currentBlocRotTimer = m_autoRotDelay;
        return;
    }
    // The timer keeps falling below zero, so the automatic turn goes on until the next drag.
    m_currentBlocRotTimer -= engine::Time::deltaTime();
    if (m_currentBlocRotTimer <= 0) t->Rotate(m_previewRotationSpeed * engine::Time::deltaTime());
}

void ShopPanel::SetPreviewObject(int typeIndex, engine::GameObject* go) {
    if (typeIndex < 0 || static_cast<std::size_t>(typeIndex) >= m_notOnCharacterItemPreviewGOArray.size()) return;
    // Replaces the tracked object without destroying the former one; callers see to that, by
    // destroying it beforehand or by giving it a limited life.
    m_notOnCharacterItemPreviewGOArray[static_cast<std::size_t>(typeIndex)] = go;
    const int layer = engine::Layers::NameToLayer(kShopLayer);
    // The layer goes to the children as well. A negative result from the lookup leaves the
    // object's layers unchanged.
    if (go && layer >= 0) go->SetLayerRecursively(layer);
}

void ShopPanel::UpdateInstantiatedPreviewItem(const UnlockableContent* content, bool playEquipFX) {
    // Equip events can arrive while the shop is hidden; nothing is spawned then, and showing a
    // page builds the preview afresh.
    if (!gameObject()->activeInHierarchy() || !content) return;
    ShopPreviewContainer* rig = m_shopPreviewContainer.get();
    switch (InstantiationType(m_currentTabIndex)) {
        case UnlockableContentInstantiationType::FREE_ITEM: {
            if (engine::GameObject* old = previewObject(m_currentTabIndex)) engine::Object::Destroy(old);
            // The slot is emptied before the new object is made, so a missing parent or template
            // leaves it null and not pointing at the destroyed object.
            SetPreviewObject(m_currentTabIndex, nullptr);
            engine::GameObject* parent = rig ? At(rig->notOnCharacterItemPreviewRotTfmArray, m_currentTabIndex) : nullptr;
            const engine::Template t = engine::TemplateRegistry::Get().Find(content->contentToLoad);
            if (parent && t) SetPreviewObject(m_currentTabIndex, engine::Instantiate(t, parent->transform()));
            if (playEquipFX && m_equipPS) m_equipPS->Play();
            break;
        }
        case UnlockableContentInstantiationType::FX:
            // FxTabCR reads this at each spawn, so the running routine picks up a new choice
            // without a restart.
            m_currentSelectedFx = content;
            if (!m_fxRoutineActive) {
                m_fxRoutine = StartCoroutine(FxTabCR());
            } else {
                // A spent timer makes the running routine spawn the new effect on its next pass
                // instead of waiting out the period.
                m_fxTimer = 0;
            }
            break;
        case UnlockableContentInstantiationType::ON_CHARACTER:
            if (playEquipFX && m_equipPS) m_equipPS->Play();
            break;
    }
}

engine::Routine ShopPanel::FxTabCR() {
    // Set before the first wait, so another selection during that 0.3 seconds does not start a
    // second routine.
    m_fxRoutineActive = true;
    co_await engine::WaitForSeconds(0.3f);
    m_fxTimer = m_previewFxSpawnFrq;
    const int type = m_currentTabIndex;
    bool first = true;
    while (true) {
        // Leaving the effect tabs or hiding the shop ends the loop, and clearing the flag lets a
        // later selection start it again.
        if (InstantiationType(m_currentTabIndex) != UnlockableContentInstantiationType::FX || !gameObject()->activeInHierarchy()) {
            m_fxRoutineActive = false;
            co_return;
        }
        // The first one shows at once; then one every period.
        if (m_fxTimer > 0 && !first) {
            m_fxTimer -= engine::Time::deltaTime();
        } else {
            first = false;
            m_fxTimer = m_previewFxSpawnFrq;
            ShopPreviewContainer* rig = m_shopPreviewContainer.get();
            engine::GameObject* parent = rig ? At(rig->notOnCharacterItemPreviewRotTfmArray, type) : nullptr;
            const engine::Template t =
                m_currentSelectedFx ? engine::TemplateRegistry::Get().Find(m_currentSelectedFx->contentToLoad) : engine::Template{};
            if (parent && t) {
                engine::GameObject* fx = engine::Instantiate(t, parent->transform());
                fx->transform()->SetLocalPosition(rig->fxPreviewOffset);
                // Each effect lives 2.5 periods: with a period of 2 seconds it is destroyed after
                // 5, so it overlaps the next two spawns.
                engine::Object::Destroy(fx, m_previewFxSpawnFrq * kFxPreviewLifePeriods);
                // The slot tracks just the latest effect; earlier ones go by their timed
                // destruction.
                SetPreviewObject(type, fx);
            }
        }
        // Hands control back once per pass; without it the endless loop would stall the frame.
        co_await engine::NextFrame();
    }
}

}  // namespace Quillo::Scene::MainScene::UI
