// The bonus cards: a banner, three face-down cards in a row, the veil and the spot a picked card
// zooms to, the get button with its equip toggle under it, and continue at the bottom.
#include <string>

#include "content/ui/RewardLayouts.h"
#include "content/ui/RewardWidgets.h"
#include "content/ui/UIBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/BonusCard.h"
#include "game/meta/BonusCardsPanel.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using namespace RewardWidgets;
using engine::Color;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using Scene::MainScene::UI::BonusCardsPanel;

// Used for the row slot, the moving card and the zoom spot, so a card fits all three without
// resizing.
constexpr glm::vec2 kCardSize{300, 440};

// Builds one front face, switched off so that the card starts on its back. The plate ignores
// touches and leaves them to the pick button laid over the card.
RectTransform* Face(RectTransform* card, const std::string& name, const Color& plate) {
    RectTransform* face = FullScreen(name, card);
    AddImage(face, "rounded_rect", plate, true)->SetRaycastTarget(false);
    face->gameObject()->SetActive(false);
    return face;
}

// Builds one card as two nested rects: a fixed home in the row, and a moving part of the same size
// at offset zero that carries the back, the faces and the pick button. Siblings draw in the order
// they are made, so the order below is also the layering.
BonusCard* BuildCard(RectTransform* row, int index) {
    // Indices 0, 1 and 2 land at x -340, 0 and 340; cards 300 wide leave gaps of 40 and span 980
    // of the row's 1040.
    RectTransform* home = Rect("Card" + std::to_string(index), row, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {-340.0f + 340.0f * static_cast<float>(index), 0}, kCardSize);
    auto* card = home->gameObject()->AddComponent<BonusCard>();
    card->m_btnIndex = index;
    card->m_cardParentRect = home;
    RectTransform* moving = Rect("Face", home, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize);
    card->m_cardTfm = moving;

    RectTransform* back = FullScreen("Back", moving);
    AddImage(back, "rounded_rect", kViolet, true)->SetRaycastTarget(false);
    AddImage(Rect("Inner", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 390}), "rounded_rect", {1, 1, 1, 0.12f}, true)
        ->SetRaycastTarget(false);
    AddImage(Rect("Star", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {170, 170}), "star", kGold)->SetRaycastTarget(false);
    AddText(Rect("Mark", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {260, 110}), "?", 100, kWhite);
    card->m_backFaceGO = back->gameObject();

    // Faces by reward type: item, small amount, big amount.
    RectTransform* item = Face(moving, "ItemFace", {0.96f, 0.95f, 1.0f, 1});
    AddText(Rect("Title", item, {0.5f, 1}, {0.5f, 1}, {0, -20}, {280, 70}), "NEW ITEM", 48, kViolet);
    card->m_itemImg = AddImage(Rect("Icon", item, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {260, 260}), nullptr, kWhite);
    card->m_itemImg->SetRaycastTarget(false);
    card->m_itemImg->SetPreserveAspect(true);
    // The position in this array carries the meaning: 0 item, 1 small, 2 big, the same order in
    // which the panel lists its reveal bursts.
    card->m_frontFaceGOArray.emplace_back(item->gameObject());
    for (int big = 0; big < 2; ++big) {
        RectTransform* face = Face(moving, big ? "BigFace" : "SmallFace", big ? kOrange : kSky);
        AddText(Rect("Title", face, {0.5f, 1}, {0.5f, 1}, {0, -20}, {280, 70}), big ? "JACKPOT" : "COINS", 52, kWhite);
        if (big) {
            AddImage(Rect("Shine", face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {250, 250}), "star", {1, 1, 1, 0.35f})->SetRaycastTarget(false);
        }
        const float coin = big ? 190.0f : 150.0f;
        AddImage(Rect("Coin", face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {coin, coin}), "coin", kGold)->SetRaycastTarget(false);
        Text* value = AddText(Rect("Value", face, {0.5f, 0}, {0.5f, 0}, {0, 40}, {280, 100}), "+0", 84, kWhite);
        // The item face has no amount, so this array runs one behind the faces: small is value 0
        // but face 1, big is value 1 but face 2.
        card->m_gemValueTxtArray.emplace_back(value);
        card->m_frontFaceGOArray.emplace_back(face->gameObject());
    }

    // Made after the faces so that it lies on top, with zero alpha and no caption: the whole card
    // is the touch target and the art still shows.
    RectTransform* pick = FullScreen("PickBtn", moving);
    card->m_mainCardPushBtn = AddButton(pick, {0, 0, 0, 0}, "", 0);

    // A child of home, not of the moving part, so it stays in the row when the card leaves. Its
    // top edge hangs 30 below the card.
    RectTransform* rv = Rect("FreeCardBtn", home, {0.5f, 0.0f}, {0.5f, 1.0f}, {0, -30}, {280, 120});
    card->m_AnotherCardFreeRVBtn = AddButton(rv, kGreen, "GET IT", 56);
    card->m_AnotherCardFreeRVBtn->m_adButton = true;
    card->m_AnotherCardFreeRVBtnRect = rv;
    return card;
}

}  // namespace

// Adds the panel component first, then fills its fields as each piece is made. The layers go from
// the backdrop up to the touch blocker, so moving a block of code here also changes what covers
// what.
BonusCardsPanel* BuildBonusCardsPanel(RectTransform* parent) {
    RectTransform* root = FullScreen("BonusCardsPanel", parent);
    auto* panel = root->gameObject()->AddComponent<BonusCardsPanel>();
    AddBackdrop(root, {0.06f, 0.10f, 0.22f, 1.0f}, {0.25f, 0.45f, 0.85f, 0.3f}, 80);

    RectTransform* banner = Rect("Banner", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -210}, {860, 240});
    AddImage(banner, "rounded_rect", kViolet, true)->SetRaycastTarget(false);
    panel->m_bannerMaskRectTfm = banner;
    AddText(Rect("Title", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -290}, {860, 110}), "BONUS!", 100, kGold);
    AddText(Rect("Hint", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -390}, {860, 70}), "Pick a card", 58, kWhite);

    RectTransform* row = Rect("Cards", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1040, 460});
    for (int i = 0; i < 3; ++i) panel->m_bonusCardArray.emplace_back(BuildCard(row, i));

    // The veil comes after the row and so dims all three cards; the zoom spot comes after the
    // veil, so a card placed under it is drawn undimmed.
    RectTransform* veil = FullScreen("ZoomVeil", root);
    panel->m_zoomModal = AddImage(veil, nullptr, {0.02f, 0.03f, 0.08f, 0.82f});
    panel->m_zoomedCardParent = Rect("ZoomSpot", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, kCardSize);

    // Type-coloured bursts behind the zoomed card, and the claim burst.
    panel->m_revealPSArray.emplace_back(AddParticles(root, "RevealItem", {0, 180}, {"star", {kGold, kWhite, kViolet}, 40, {600, 1400}, {30, 60}, 900}));
    panel->m_revealPSArray.emplace_back(AddParticles(root, "RevealSmall", {0, 180}, {"coin", {kGold}, 20, {500, 1100}, {36, 60}, 1400}));
    panel->m_revealPSArray.emplace_back(AddParticles(root, "RevealBig", {0, 180}, {"coin", {kGold, kOrange}, 40, {700, 1500}, {40, 70}, 1400}));
    panel->m_claimPS = AddParticles(root, "Claim", {0, 180}, {"star", {kGold, kWhite}, 30, {500, 1200}, {26, 50}, 1200});

    RectTransform* zoomButtons = Rect("ZoomButtons", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {900, 360});
    panel->m_zoomBtnContainerRect = zoomButtons;
    panel->m_zoomBtnCanvasGroup = zoomButtons->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* equip = Rect("AutoEquip", zoomButtons, {0.5f, 0.5f}, {0.5f, 0.5f}, {-160, 110}, {560, 110});
    // AddTickBox hands back the tick object through this pointer, so the panel's field can only be
    // set after the call.
    engine::GameObject* tick = nullptr;
    panel->m_autoEquipBtn = AddTickBox(equip, "EQUIP NOW", &tick);
    panel->m_autoEquipTickGO = tick;
    RectTransform* get = Rect("GetBtn", zoomButtons, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {560, 180});
    panel->m_getBtn = AddButton(get, kGreen, "GET", 96);
    panel->m_getBtn->m_isBouncing = true;

    RectTransform* cont = Rect("ContinueBtn", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 200}, {560, 120});
    panel->m_continueBtn = AddButton(cont, {0, 0, 0, 0}, "CONTINUE", 64);
    // front() needs a non-empty list, so this button must keep a caption; the panel holds on to
    // that text separately from the button.
    panel->m_continueBtnText = panel->m_continueBtn->m_texts.front();

    panel->m_blockClickGO = AddBlocker(root);
    return panel;
}

}  // namespace Quillo::Content
