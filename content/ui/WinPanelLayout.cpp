// The win panel: a burst behind "LEVEL n" and "COMPLETE!", the coins earned, the item-unlock gauge,
// the multiplier gauge with its five labelled zones and the collect buttons.
#include <string>
#include <vector>

#include "content/ui/RewardLayouts.h"
#include "content/ui/RewardWidgets.h"
#include "content/ui/UIBuild.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/ItemUnlockGauge.h"
#include "game/screens/RewardGaugeMultiplier.h"
#include "game/screens/WinPanel.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using namespace RewardWidgets;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using Scene::MainScene::UI::WinPanel;

ItemUnlockGauge* BuildItemGauge(RectTransform* parent, WinPanel* panel) {
    RectTransform* block = Rect("ItemGauge", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {900, 270});
    AddImage(block, "rounded_rect", kPlate, true)->SetRaycastTarget(false);
    // Kept in a field of its own and not in m_containerMoveArray, so the panel can bring this
    // block in and out apart from the others.
    panel->m_itemUnlockGaugeMoveAndFade = AddBlock(block, {-1100, 0});
    auto* gauge = block->gameObject()->AddComponent<ItemUnlockGauge>();
    gauge->m_parentRectTfm = block;

    RectTransform* frame = Rect("PreviewFrame", block, {0, 0.5f}, {0.5f, 0.5f}, {150, 0}, {230, 230});
    AddImage(frame, "circle", {1, 1, 1, 0.14f})->SetRaycastTarget(false);
    gauge->m_perviewImg = AddImage(Rect("Preview", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220}), nullptr, kWhite);
    gauge->m_perviewImg->SetRaycastTarget(false);
    gauge->m_perviewImg->SetPreserveAspect(true);

    Text* caption = AddText(Rect("Caption", block, {0, 1}, {0, 1}, {300, -34}, {560, 70}), "NEW ITEM", 56, kGold);
    caption->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    RectTransform* bar = Rect("Bar", block, {0, 0.5f}, {0, 0.5f}, {300, -30}, {540, 86});
    AddImage(bar, "rounded_rect", {0, 0, 0, 0.45f}, true)->SetRaycastTarget(false);
    // The fill starts with no width and is pivoted on its left edge, so widening it makes it grow
    // to the right. The full width below has to equal the bar's 540; half full is then 270.
    RectTransform* fill = Rect("Fill", bar, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 86});
    AddImage(fill, "rounded_rect", kGreen, true)->SetRaycastTarget(false);
    gauge->m_gaugeRectTfm = fill;
    gauge->m_fullWidth = 540;
    RectTransform* glow = FullScreen("Glow", fill);
    // Stretched over the fill, so it follows the fill's width, and fully transparent until its
    // alpha is raised. The percentage hangs on the bar instead, so it stays centred while the fill
    // grows.
    gauge->m_innerGaugeRawImg = AddImage(glow, "rounded_rect", {0.72f, 1.0f, 0.78f, 0.0f}, true);
    gauge->m_innerGaugeRawImg->SetRaycastTarget(false);
    gauge->m_completionPercentTxt = AddText(FullScreen("Percent", bar), "0%", 58, kWhite);

    RectTransform* lockRect = Rect("Lock", frame, {1, 0}, {0.5f, 0.5f}, {-20, 24}, {72, 72});
    AddImage(lockRect, "lock", kWhite)->SetRaycastTarget(false);
    // The lock and the tick sit on the same corner and both start active. They go into opposite
    // lists, so that only one of them need be shown at a time.
    gauge->m_notCompleteGOArray.emplace_back(lockRect->gameObject());
    RectTransform* done = Rect("Unlocked", frame, {1, 0}, {0.5f, 0.5f}, {-20, 24}, {80, 80});
    AddImage(done, "tick", kGreen)->SetRaycastTarget(false);
    gauge->m_completedGOArray.emplace_back(done->gameObject());
    // The x of -300 is the preview's centre seen from the block's middle: 150 from the left edge
    // of a 900 wide block.
    gauge->m_completePS = AddParticles(block, "CompleteBurst", {-300, 0}, {"star", {kGold, kWhite}, 28, {400, 900}, {24, 46}, 900});
    return gauge;
}

RewardGaugeMultiplier* BuildMultiplier(RectTransform* parent, WinPanel* panel) {
    RectTransform* root = Rect("Multiplier", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {960, 300});
    auto* gauge = root->gameObject()->AddComponent<RewardGaugeMultiplier>();
    RectTransform* track = Rect("Track", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {940, 150});
    AddImage(track, "rounded_rect", {0, 0, 0, 0.5f}, true)->SetRaycastTarget(false);
    // Five zones along the sweep, the middle one best; index 0 is on the left (the sweep's end).
    const std::vector<int> multipliers{2, 3, 5, 3, 2};
    const std::vector<Color> colors{kSky, kGreen, kOrange, kGreen, kSky};
    for (std::size_t i = 0; i < multipliers.size(); ++i) {
        // Centres fall at -372, -186, 0, 186 and 372. Zones 176 wide leave gaps of 10, and the
        // outer ones end at 460, 10 short of the track's edge at 470. The y values of -6, 2 and 8
        // raise the middle into a shallow arch.
        const float x = -372.0f + 186.0f * static_cast<float>(i);
        const float y = i == 2 ? 8.0f : (i == 1 || i == 3 ? 2.0f : -6.0f);
        RectTransform* zone = Rect("Zone" + std::to_string(i), track, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {176, 124});
        AddImage(zone, "rounded_rect", colors[i], true)->SetRaycastTarget(false);
        AddText(FullScreen("Label", zone), "x" + std::to_string(multipliers[i]), i == 2 ? 76 : 64, kWhite);
        gauge->m_multiplierTextRectArray.emplace_back(zone);
    }
    // Four steps cut the sweep into five equal ranges, one for each multiplier, so a ratio of 0.5
    // falls in the third and gives x5. Adding a zone means adding a step as well.
    gauge->m_ratioStepValuesArray = {0.2f, 0.4f, 0.6f, 0.8f};
    gauge->m_multiplierValueArray = multipliers;
    // Starts at the first entries of m_xLocalPoses and m_yLocalPoses, so the cursor does not jump
    // when the sweep begins. The pivot at the bottom centre makes it tilt about its lower end.
    RectTransform* cursor = Rect("Cursor", root, {0.5f, 0.5f}, {0.5f, 0.0f}, {380, 58}, {90, 110});
    RectTransform* arrow = Rect("Arrow", cursor, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 50}, {110, 90});
    AddImage(arrow, "arrow", kWhite)->SetRaycastTarget(false);
    // The quarter turn swaps the sides of the 110 x 90 picture, so it stands 90 wide and 110 tall,
    // the size of the cursor.
    arrow->transform()->SetLocalEulerAngles({0, 0, -90});
    gauge->m_cursorRectTfm = cursor;
    gauge->m_startRot = {0, 0, 22};
    gauge->m_xLocalPoses = {380, -380};
    gauge->m_yLocalPoses = {58, 96};
    // Rises steeply at first and levels out at the end. Read as a cubic curve it gives 0.75 at the
    // halfway time, which between heights 58 and 96 is 58 + 38 * 0.75 = 86.5.
    gauge->m_yAnimationCurve = engine::AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // Has the track's position and size but hangs on the root, after the cursor, so it covers the
    // cursor as well. The inner veil is a child of the track and leaves the cursor clear.
    RectTransform* veil = Rect("Veil", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {940, 150});
    AddImage(veil, "rounded_rect", {0, 0, 0, 0.55f}, true)->SetRaycastTarget(false);
    veil->gameObject()->SetActive(false);
    gauge->m_blackVeilGO = veil->gameObject();
    // The inner veil dims the zones while only a video could use them.
    RectTransform* inner = Rect("InnerVeil", track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 150});
    AddImage(inner, "rounded_rect", {0, 0, 0, 0.35f}, true)->SetRaycastTarget(false);
    panel->m_RVMultiplierInnerBlackVeilArray.emplace_back(inner->gameObject()->AddComponent<engine::ui::CanvasGroup>());
    return gauge;
}

// Builds one variant of the collect button. All the variants get the same place and size and start
// active, so the panel has to leave just one of them showing. Only the amount is added to m_texts
// here, for the panel to fill in.
UI::PushButton* CollectButton(RectTransform* parent, const std::string& name, const Color& plate, const std::string& caption) {
    RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70}, {660, 190});
    UI::PushButton* button = AddButton(rt, plate, "", 0);
    AddCaption(button, caption, 50, {0, 44});
    RectTransform* row = Rect("Amount", button->m_animationTransform.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -26}, {500, 100});
    AddImage(Rect("Coin", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {-110, 0}, {80, 80}), "coin", kGold)->SetRaycastTarget(false);
    Text* amount = AddText(Rect("Value", row, {0.5f, 0.5f}, {0.0f, 0.5f}, {-56, 0}, {320, 100}), "0", 84, kWhite);
    amount->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    button->m_texts.emplace_back(amount);
    button->m_isBouncing = true;
    button->m_bouncePauseDuration = 1.0f;
    return button;
}

}  // namespace

WinPanel* BuildWinPanel(RectTransform* parent) {
    RectTransform* root = FullScreen("WinPanel", parent);
    auto* panel = root->gameObject()->AddComponent<WinPanel>();

    RectTransform* veil = FullScreen("Veil", root);
    AddImage(veil, nullptr, {0.04f, 0.05f, 0.12f, 0.72f});
    // The zero offset lets the veil fade in place while the title slides. Its image keeps taking
    // touches, unlike the decorations, so what lies behind the panel is not reached.
    panel->m_containerMoveArray.emplace_back(AddBlock(veil, {0, 0}));

    RectTransform* title = Rect("TitleBlock", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, -330}, {900, 360});
    RectTransform* rays = Rect("Rays", title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 900});
    AddImage(rays, "star", {1.0f, 0.85f, 0.3f, 0.10f})->SetRaycastTarget(false);
    panel->m_burstPS = AddParticles(title, "Burst", {0, 0}, {"star", {kGold, kWhite, kOrange}, 36, {700, 1500}, {30, 64}, 1600});
    panel->m_levelText = AddText(Rect("Level", title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {880, 120}), "LEVEL 1", 96, kGold);
    AddText(Rect("Complete", title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {900, 160}), "COMPLETE!", 132, kWhite);
    panel->m_containerMoveArray.emplace_back(AddBlock(title, {0, 600}));

    RectTransform* gain = Rect("Gain", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {700, 160});
    AddImage(Rect("Plate", gain, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 150}), "rounded_rect", kPlate, true)->SetRaycastTarget(false);
    panel->m_currencyGainCounterDisplay = AddCoinCounter(gain, 100, 110);

    panel->m_itemUnlockManager = BuildItemGauge(root, panel);

    RectTransform* buttons = Rect("Buttons", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 560}, {1000, 700});
    // The multiplier, the collect buttons and the refusal button are all children of this block,
    // so they move and fade as one.
    panel->m_btnContainerMove = AddBlock(buttons, {0, -900});
    RewardGaugeMultiplier* gauge = BuildMultiplier(buttons, panel);
    panel->m_RVMultiplierManager = gauge;
    panel->m_normalCollectBtn = CollectButton(buttons, "CollectBtn", kGreen, "COLLECT");
    panel->m_RVMultiplyCollectBtn = CollectButton(buttons, "RVMultiplyBtn", kGreen, "CLAIM MULTIPLIED");
    panel->m_RVMultiplyCollectBtn->m_adButton = true;
    panel->m_FakeRVMultiplyCollectBtn = CollectButton(buttons, "FreeMultiplyBtn", kGreen, "FREE MULTIPLIER");
    panel->m_VIPCollectBtn = CollectButton(buttons, "VIPCollectBtn", kVipGold, "VIP  x5");
    // Done here and not in BuildMultiplier because these buttons are created after the gauge. The
    // list holds only the two buttons that pay the multiplied reward; the normal and VIP buttons
    // do not depend on the cursor.
    gauge->m_rewardPushBtnArray = {panel->m_RVMultiplyCollectBtn, panel->m_FakeRVMultiplyCollectBtn};
    panel->m_noThanksBtn = AddNoThanks(buttons, {0.5f, 0.5f}, {0, -250});

    panel->m_blockClickGO = AddBlocker(root);
    return panel;
}

}  // namespace Quillo::Content
