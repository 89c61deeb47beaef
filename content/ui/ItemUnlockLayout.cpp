// The item-unlock popup: a window over a dark veil with its title, the item's icon on a glow (or the
// daily coins), the equip toggle and the claim buttons.
#include <string>

#include "content/ui/RewardLayouts.h"
#include "content/ui/RewardWidgets.h"
#include "content/ui/UIBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Content {

using namespace UIBuild;
using namespace RewardWidgets;
using engine::ui::RectTransform;
using Scene::MainScene::UI::ItemUnlockPopup;

// Builds the tree top-down and hands each part to the component as it is made. Alternatives are
// stacked rather than laid out side by side: the two titles share one rect, the icon and the coins
// share the middle, and the three claim buttons share one position. All of them are left active
// here, so which ones show is decided outside this function.
ItemUnlockPopup* BuildItemUnlockPopup(RectTransform* parent) {
    RectTransform* root = FullScreen("ItemUnlockPopup", parent);
    auto* popup = root->gameObject()->AddComponent<ItemUnlockPopup>();
    popup->m_modalImg = AddImage(FullScreen("Veil", root), nullptr, {0.02f, 0.02f, 0.06f, 0.78f});

    RectTransform* window = Rect("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {920, 1240});
    popup->m_mainContainerRectTfm = window;
    AddImage(window, "rounded_rect", kViolet, true);
    AddImage(Rect("Inner", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {840, 700}), "rounded_rect", {0, 0, 0, 0.28f}, true)
        ->SetRaycastTarget(false);
    popup->m_classicTitleGO =
        AddText(Rect("Title", window, {0.5f, 1}, {0.5f, 1}, {0, -50}, {880, 120}), "NEW ITEM!", 100, kGold)->gameObject();
    popup->m_oneTimeOfferTitleGO =
        AddText(Rect("OfferTitle", window, {0.5f, 1}, {0.5f, 1}, {0, -50}, {880, 120}), "DAILY GIFT", 100, kGold)->gameObject();

    // Added before the icon so that it is drawn behind it. Both are centred on {0, 110}, and 600
    // against 520 leaves a rim of 40 units on every side.
    RectTransform* glow = Rect("Glow", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {600, 600});
    AddImage(glow, "circle", {1.0f, 0.9f, 0.5f, 0.16f})->SetRaycastTarget(false);
    // Starts without a sprite, since the picture depends on the item. Keeping the aspect lets a
    // picture that is not square fit in the 520 square undistorted.
    popup->m_icon = AddImage(Rect("Icon", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {520, 520}), nullptr, kWhite);
    popup->m_icon->SetPreserveAspect(true);
    popup->m_icon->SetRaycastTarget(false);
    RectTransform* coins = Rect("Coins", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 110}, {700, 240});
    popup->m_softCounter = AddCoinCounter(coins, 150, 190);
    popup->m_softCurrencyContainer = coins->gameObject();
    popup->m_openPS = AddParticles(window, "Open", {0, 110}, {"star", {kGold, kWhite}, 34, {600, 1300}, {30, 60}, 1100});
    popup->m_claimPS = AddParticles(window, "Claim", {0, 110}, {"coin", {kGold}, 26, {600, 1300}, {40, 70}, 1500});

    RectTransform* equip = Rect("AutoEquip", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, -300}, {560, 110});
    engine::GameObject* tick = nullptr;
    popup->m_autoEquipBtn = AddTickBox(equip, "EQUIP NOW", &tick);
    popup->m_tickAutoEquipGO = tick;

    // One position for all three claim buttons. At 180 high they span -550 to -370, and the window
    // ends at -620, so 70 units stay free below them.
    const glm::vec2 claimPos{0, -460};
    popup->m_simpleClaimBtn = AddButton(Rect("ClaimBtn", window, {0.5f, 0.5f}, {0.5f, 0.5f}, claimPos, {600, 180}), kGreen, "CLAIM", 92);
    // Built without a caption of its own: the text is added below, shifted 30 to the right to make
    // room for the play arrow on the left.
    popup->m_claimRVBtn = AddButton(Rect("ClaimRVBtn", window, {0.5f, 0.5f}, {0.5f, 0.5f}, claimPos, {600, 180}), kGreen, "", 0);
    popup->m_claimRVBtn->m_adButton = true;
    AddCaption(popup->m_claimRVBtn.get(), "CLAIM", 92, {30, 0});
    AddImage(Rect("Play", popup->m_claimRVBtn->m_animationTransform.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-190, 0}, {80, 80}),
             "arrow", kWhite)
        ->SetRaycastTarget(false);
    popup->m_claimVIPBtn =
        AddButton(Rect("ClaimVIPBtn", window, {0.5f, 0.5f}, {0.5f, 0.5f}, claimPos, {600, 180}), kVipGold, "VIP CLAIM", 84);
    // A child of the root, not of the window: it hangs 150 units above the screen's bottom edge
    // and does not follow the window when that moves.
    popup->m_loseItBtn = AddNoThanks(root, {0.5f, 0.0f}, {0, 150});

    // Added last, so it is drawn over the rest of the popup.
    popup->m_blockClickGO = AddBlocker(root);
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Quillo::Content
