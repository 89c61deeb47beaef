// The chest room: the best-reward banner on top, nine chests in a 3 x 3 grid that unfolds after
// the three intro keys, the keys left below, and the more-keys / no-thanks buttons.
#include <string>

#include "content/ui/RewardLayouts.h"
#include "content/ui/RewardWidgets.h"
#include "content/ui/UIBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/ChestBehaviour.h"
#include "game/meta/ChestIntroKey.h"
#include "game/meta/ChestRoomPanel.h"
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
using Scene::MainScene::UI::ChestRoomPanel;

const Color kWood{0.62f, 0.36f, 0.16f, 1.0f};
const Color kWoodDark{0.44f, 0.24f, 0.10f, 1.0f};
const Color kBrass{1.0f, 0.78f, 0.25f, 1.0f};

// Builds one chest as a see-through button with the art hung inside it. The button comes first
// because its animation transform is the parent of the body, lid, reward and burst, which then
// layer in that order.
UI::ChestBehaviour* BuildChest(RectTransform* grid, int index) {
    // Indices run row by row from the top left. Index 5 gives column 2, row 1 and the anchor
    // (0.833, 0.5). In the full 900 grid a cell is 300 wide, so chests of 270 stand 30 apart.
    const int col = index % 3;
    const int row = index / 3;
    // Anchored by fractions of the grid, so the rows spread out as the grid grows open.
    const glm::vec2 anchor{(static_cast<float>(col) + 0.5f) / 3.0f, 1.0f - (static_cast<float>(row) + 0.5f) / 3.0f};
    RectTransform* rt = Rect("Chest" + std::to_string(index), grid, anchor, {0.5f, 0.5f}, {0, 0}, {270, 270});
    UI::PushButton* button = AddButton(rt, {0, 0, 0, 0}, "", 0);
    auto* chest = rt->gameObject()->AddComponent<UI::ChestBehaviour>();
    chest->m_button = button;
    // Hanging the art here instead of on rt lets the button's animation carry the whole chest
    // while rt keeps its place in the grid.
    RectTransform* visual = button->m_animationTransform.get();

    RectTransform* body = Rect("Body", visual, {0.5f, 0.5f}, {0.5f, 0.0f}, {0, -110}, {230, 150});
    AddImage(body, "rounded_rect", kWood, true)->SetRaycastTarget(false);
    AddImage(Rect("Band", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {230, 26}), "white", kWoodDark)->SetRaycastTarget(false);
    AddImage(Rect("Lock", body, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -34}, {52, 60}), "rounded_rect", kBrass, true)->SetRaycastTarget(false);
    chest->m_bodyRect = body;

    // The pivot is on the bottom edge, so a turn or stretch of the lid works from its seam. The
    // body reaches up to y 40 and the lid starts at 34, an overlap of 6 that hides the joint.
    RectTransform* lid = Rect("Lid", visual, {0.5f, 0.5f}, {0.5f, 0.0f}, {0, 34}, {250, 86});
    AddImage(lid, "rounded_rect", kWoodDark, true)->SetRaycastTarget(false);
    AddImage(Rect("Trim", lid, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {250, 20}), "white", kBrass)->SetRaycastTarget(false);
    chest->m_lidRect = lid;
    // Drawn over the open lid: what the chest held.
    RectTransform* reward = Rect("Reward", visual, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {220, 220});
    AddImage(Rect("Plate", reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {210, 210}), "circle", {0.08f, 0.05f, 0.16f, 0.78f})
        ->SetRaycastTarget(false);
    chest->m_coinsText = AddText(Rect("Coins", reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 100}), "0", 84, kBrass);
    // Shares its centre with the coin text, and both are built for every chest, since the reward
    // is not known here. The sprite stays empty until then.
    chest->m_skinImage = AddImage(Rect("Skin", reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}), nullptr, kWhite);
    chest->m_skinImage->SetRaycastTarget(false);
    chest->m_skinImage->SetPreserveAspect(true);
    chest->m_rewardRect = reward;

    chest->m_openPS = AddParticles(visual, "OpenBurst", {0, 20}, {"star", {kBrass, kWhite}, 22, {400, 900}, {20, 40}, 1500, 150});
    return chest;
}

// Builds one intro key centred at x. The disc and the key are siblings, not parent and child, so
// either can be scaled or turned without dragging the other along.
UI::ChestIntroKey* BuildIntroKey(RectTransform* parent, float x) {
    RectTransform* rt = Rect("IntroKey", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {240, 240});
    auto* key = rt->gameObject()->AddComponent<UI::ChestIntroKey>();
    RectTransform* back = Rect("Back", rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    AddImage(back, "circle", {1.0f, 0.85f, 0.35f, 0.35f})->SetRaycastTarget(false);
    RectTransform* img = Rect("Key", rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {190, 190});
    AddImage(img, "key", kBrass)->SetRaycastTarget(false);
    key->m_backKeyImg = back;
    key->m_keyImg = img;
    key->m_showPS = AddParticles(rt, "Sparkle", {0, 0}, {"star", {kBrass, kWhite}, 16, {300, 700}, {18, 34}, 600});
    return key;
}

}  // namespace

// Builds the room from back to front and hands each piece to the panel as it goes. Nothing is
// hidden or folded here: the grid has its full size and both bottom groups are in place, so the
// starting state is left to the panel.
ChestRoomPanel* BuildChestRoomPanel(RectTransform* parent) {
    RectTransform* root = FullScreen("ChestRoomPanel", parent);
    auto* panel = root->gameObject()->AddComponent<ChestRoomPanel>();
    AddBackdrop(root, {0.10f, 0.07f, 0.20f, 1.0f}, {0.45f, 0.30f, 0.75f, 0.35f}, 40);

    RectTransform* best = Rect("BestReward", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -350}, {820, 300});
    panel->m_bestRewardRectTfm = best;
    panel->m_bestRewardCanvasGroup = best->gameObject()->AddComponent<CanvasGroup>();
    AddImage(best, "rounded_rect", kViolet, true)->SetRaycastTarget(false);
    AddText(Rect("Caption", best, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -22}, {780, 70}), "BEST REWARD", 56, kGold);
    // The coin and skin versions of the best reward fill the same spot; each has its own holder,
    // so one can be switched off whole.
    RectTransform* coins = Rect("Coins", best, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -36}, {600, 150});
    AddImage(Rect("Coin", coins, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {120, 120}), "coin", kGold)->SetRaycastTarget(false);
    // The left pivot and left alignment pin the first digit at x -80, 10 units right of the coin's
    // edge, so a longer amount grows away from the coin and not over it.
    panel->m_coinsRewardText = AddText(Rect("Amount", coins, {0.5f, 0.5f}, {0.0f, 0.5f}, {-80, 0}, {360, 130}), "0", 100, kWhite);
    panel->m_coinsRewardText->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    panel->m_coinsRewardHolder = coins->gameObject();
    RectTransform* skin = Rect("Skin", best, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -36}, {200, 200});
    AddImage(Rect("Glow", skin, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220}), "circle", {1, 1, 1, 0.18f})->SetRaycastTarget(false);
    panel->m_skinRewardImage = AddImage(FullScreen("Icon", skin), nullptr, kWhite);
    panel->m_skinRewardImage->SetPreserveAspect(true);
    panel->m_skinRewardImage->SetRaycastTarget(false);
    panel->m_skinRewardHolder = skin->gameObject();
    // Centred 30 inside the corner with a radius of 60, so the badge sticks out 30 past the top
    // and right edges. As a child of the banner it fades with the banner's canvas group.
    RectTransform* check = Rect("Check", best, {1.0f, 1.0f}, {0.5f, 0.5f}, {-30, -30}, {120, 120});
    panel->m_bestRewardCheck = AddImage(check, "circle", kGreen);
    panel->m_bestRewardCheck->SetRaycastTarget(false);
    AddImage(Rect("Tick", check, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 92}), "tick", kWhite)->SetRaycastTarget(false);

    RectTransform* grid = Rect("Chests", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {900, 900});
    panel->m_chestBannerRctTfm = grid;
    for (int i = 0; i < 9; ++i) panel->m_chestBehaviours.emplace_back(BuildChest(grid, i));

    RectTransform* keys = Rect("Keys", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 330}, {560, 150});
    panel->m_keyContainerRectTfm = keys;
    panel->m_keyContainerCanvasGroup = keys->gameObject()->AddComponent<CanvasGroup>();
    AddImage(keys, "rounded_rect", kPlate, true)->SetRaycastTarget(false);
    for (int i = 0; i < 3; ++i) {
        RectTransform* key = Rect("Key" + std::to_string(i), keys, {0.5f, 0.5f}, {0.5f, 0.5f}, {-160.0f + 160.0f * static_cast<float>(i), 0},
                                  {120, 120});
        AddImage(key, "key", kBrass)->SetRaycastTarget(false);
        panel->m_keyRectTfmArray.emplace_back(key);
    }

    // Covers heights 120 to 480 from the bottom edge, over the key plate at 255 to 405. The two
    // groups would clash if shown together, which is why each has its own canvas group to fade by.
    RectTransform* buttons = Rect("Buttons", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 300}, {900, 360});
    panel->m_btnContainerRectTfm = buttons;
    panel->m_btnContainerCanvasGroup = buttons->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* more = Rect("MoreKeysBtn", buttons, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {660, 180});
    panel->m_rewardedKeysButton = AddButton(more, kGreen, "", 0);
    panel->m_rewardedKeysButton->m_adButton = true;
    // The button is made without a caption so that this one can sit 40 to the right, making room
    // for the key icon at x -200.
    AddCaption(panel->m_rewardedKeysButton.get(), "+3 KEYS", 80, {40, 0});
    AddImage(Rect("Key", panel->m_rewardedKeysButton->m_animationTransform.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {110, 110}),
             "key", kBrass)
        ->SetRaycastTarget(false);
    panel->m_noThanksBtn = AddNoThanks(buttons, {0.5f, 0.5f}, {0, -110});

    // The intro covers the folded grid while the three keys appear.
    RectTransform* intro = FullScreen("Intro", root);
    panel->m_introKeyCanvasGroup = intro->gameObject()->AddComponent<CanvasGroup>();
    // Repeats the first backdrop colour at full alpha, so the shade passes for empty room and not
    // for a plate. Change both together.
    AddImage(Rect("Shade", intro, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {1080, 640}), nullptr, {0.10f, 0.07f, 0.20f, 1.0f})
        ->SetRaycastTarget(false);
    AddText(Rect("Title", intro, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {1000, 130}), "3 KEYS!", 110, kGold);
    for (int i = 0; i < 3; ++i) panel->m_introKeyArray.emplace_back(BuildIntroKey(intro, -280.0f + 280.0f * static_cast<float>(i)));
    // The intro lies over the grid, and a faded group can still catch touches; switching that off
    // for the whole group also covers the title text.
    panel->m_introKeyCanvasGroup->SetBlocksRaycasts(false);

    // Added last so that it lies above everything else, the intro included.
    panel->m_blockClickGO = AddBlocker(root);
    return panel;
}

}  // namespace Quillo::Content
