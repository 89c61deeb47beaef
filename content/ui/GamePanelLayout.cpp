/*
 * Builds the HUD shown during a run and wires it up. BuildGamePanel makes the root and its
 * GamePanel component, then passes both to one helper per block; each helper creates rects, adds
 * the gameplay component that drives them and stores the references in that component and in the
 * panel. Most blocks also get a slide-and-fade handle, kept in a shared array or in a field of
 * their own. Touch input is joined separately by ConnectGamePanelInput, because the slide area is
 * not known while the layout is built.
 */
#include "content/ui/GamePanelLayout.h"

#include <string>
#include <vector>

#include "content/ui/UIBuild.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/meta/HUDKey.h"
#include "game/player/SlideArea.h"
#include "game/player/StackLineHUD.h"
#include "game/screens/CircularFeverGauge.h"
#include "game/screens/GamePanel.h"
#include "game/screens/LevelGaugeProgression.h"
#include "game/screens/VsPlayerGauge.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/AUIManager.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using GamePanel = Scene::MainScene::UI::GamePanel;

const Color kPlayerBlue{0.22f, 0.60f, 1.0f, 1.0f};
const Color kRivalRed{1.0f, 0.33f, 0.33f, 1.0f};
const Color kFeverOrange{1.0f, 0.45f, 0.10f, 1.0f};
const Color kTrack{0.0f, 0.0f, 0.0f, 0.45f};

// Decoration never takes a touch: the run is steered through the HUD.
Image* Deco(RectTransform* rt, const char* sprite, const Color& color, bool sliced = false) {
    Image* img = AddImage(rt, sprite, color, sliced);
    img->SetRaycastTarget(false);
    return img;
}

// Makes a decoration that is revealed by its fill amount, starting empty. A horizontal fill starts
// at the left; any other method starts at the top, which suits the round fever ring, the one other
// use here.
Image* Filled(RectTransform* rt, const char* sprite, const Color& color, engine::ui::FillMethod method) {
    Image* img = Deco(rt, sprite, color);
    img->SetType(engine::ui::ImageType::Filled);
    img->SetFillMethod(method);
    img->SetFillOrigin(method == engine::ui::FillMethod::Horizontal ? engine::ui::FillOrigin::Left
                                                                   : engine::ui::FillOrigin::Top);
    img->SetFillAmount(0);
    return img;
}

// A raw image showing one sprite of the UI atlas.
engine::ui::RawImage* RawSprite(RectTransform* rt, const char* sprite, const Color& color) {
    auto* raw = rt->gameObject()->AddComponent<engine::ui::RawImage>();
    engine::ui::SpriteLibrary& library = engine::ui::SpriteLibrary::Instance();
    raw->SetTexture(library.atlas());
    // The texture is the whole atlas, so the UV rect is what narrows it to one sprite. An unknown
    // name skips this step and leaves the default rect in place.
    if (engine::ui::SpritePtr s = library.Get(sprite)) raw->SetUvRect(s->uv);
    raw->SetColor(color);
    raw->SetRaycastTarget(false);
    return raw;
}

void BuildVersus(GamePanel* panel, RectTransform* root) {
    RectTransform* plate = Rect("Versus", root, {0.5f, 1}, {0.5f, 1}, {0, -36}, {1020, 220});
    Deco(plate, "rounded_rect", kPlate, true);
    auto* vs = plate->gameObject()->AddComponent<VsPlayerGauge>();
    const Color colors[2] = {kPlayerBlue, kRivalRed};
    for (int i = 0; i < 2; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Mirrors the two sides: -s * 36 is +36 from the left edge for the player and -36 from the
        // right edge for the rival. The pivot follows the anchor, so both text boxes extend
        // inwards.
        const float s = i == 0 ? -1.0f : 1.0f;
        const TextAnchor align = i == 0 ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight;
        const glm::vec2 anchor{i == 0 ? 0.0f : 1.0f, 1.0f};
        const std::string who = i == 0 ? "Player" : "Rival";
        Text* name = AddText(Rect(who + "Name", plate, anchor, {anchor.x, 1}, {-s * 36, -20}, {420, 64}), "", 46, kWhite);
        name->SetAlignment(align);
        Text* rank = AddText(Rect(who + "Rank", plate, anchor, {anchor.x, 1}, {-s * 36, -82}, {420, 46}), "", 36, colors[i]);
        rank->SetAlignment(align);
        // The score sits at its own end of the bar.
        RectTransform* scoreRect = Rect(who + "Score", plate, {anchor.x, 0}, {0.5f, 0}, {-s * 84, 14}, {130, 84});
        vs->m_playerNameTextArray[at] = name;
        vs->m_playerRankTextArray[at] = rank;
        vs->m_scoreTextArray[at] = AddText(scoreRect, "0", 76, colors[i]);
    }
    AddText(Rect("Vs", plate, {0.5f, 1}, {0.5f, 1}, {0, -30}, {120, 70}), "VS", 52, kGold);

    // The bar is measured in hundredths of its track: the track is 100 units wide, scaled to the plate.
    RectTransform* track = Rect("Track", plate, {0.5f, 0}, {0.5f, 0}, {0, 36}, {100, 40});
    // Makes the track 740 wide on a plate of 1020, leaving 140 at each end for the scores. Without
    // a sprite there are no corners for the stretch to distort.
    track->transform()->SetLocalScale({7.4f, 1, 1});
    Deco(track, nullptr, kRivalRed);
    // Pinned to the left end, so its width is the player's share in percent: 50 covers 370 of the
    // 740 units, 65 would cover 481. The rival has no bar of its own; the red is the track showing
    // through.
    RectTransform* bar = Rect("PlayerShare", track, {0, 0.5f}, {0, 0.5f}, {0, 0}, {50, 40});
    Deco(bar, nullptr, kPlayerBlue);
    vs->m_playerGaugeRctTfm = bar;
    panel->m_vsPlayerGaugeInfo = vs;
    // The plate ends 256 below the top edge, so a shift of 400 clears the screen. The offsets of
    // the other blocks follow the same rule: keep them larger than the distance to the block's far
    // side.
    panel->m_containerMoveArray.emplace_back(AddBlock(plate, {0, 400}));
}

void BuildLevelBlock(GamePanel* panel, RectTransform* root) {
    RectTransform* block = Rect("LevelBlock", root, {0.5f, 1}, {0.5f, 1}, {0, -290}, {400, 180});
    Deco(block, "rounded_rect", kPlate, true);
    Text* level = AddText(Rect("Level", block, {0.5f, 1}, {0.5f, 1}, {0, -8}, {400, 90}), "LEVEL 1", 72, kWhite);
    panel->m_levelText = level;

    RectTransform* gaugeRect = Rect("Progress", block, {0.5f, 0}, {0.5f, 0}, {0, 20}, {380, 64});
    auto* gauge = gaugeRect->gameObject()->AddComponent<LevelGaugeProgression>();
    RectTransform* track = Rect("Track", gaugeRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {248, 30});
    Deco(track, "rounded_rect", kTrack, true);
    // Leaves a dark rim of 4 units on every side of the track, 248 x 30 against 240 x 22.
    RectTransform* fill = Rect("Fill", track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 22});
    gauge->m_gaugeImg = Filled(fill, nullptr, kGold, engine::ui::FillMethod::Horizontal);
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        // Discs of radius 30 at 158 from the centre begin 4 units past the track's ends, at 128
        // against 124. Index 0 is the left disc, and the gauge's text array uses the same order.
        RectTransform* disc = Rect(i == 0 ? "From" : "To", gaugeRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {x * 158, 0}, {60, 60});
        Deco(disc, "circle", i == 0 ? kGold : kPlate);
        gauge->m_levelTextArray[static_cast<std::size_t>(i)] = AddText(FullScreen("Number", disc), "", 36, kWhite);
    }
    panel->m_levelGaugeProgression = gauge;
    panel->m_containerMoveArray.emplace_back(AddBlock(block, {0, 500}));
}

void BuildHome(GamePanel* panel, RectTransform* root) {
    RectTransform* rect = Rect("HomeButton", root, {0, 1}, {0, 1}, {36, -290}, {132, 132});
    UI::PushButton* home = AddButton(rect, kPlate, "", 0);
    // Goes on the button's animation transform, so the press effect moves the icon while the slide
    // moves the outer rect. It takes no touches, so a tap on it still reaches the button.
    RectTransform* icon = Rect("Icon", home->m_animationTransform.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {84, 84});
    home->m_icons.emplace_back(Deco(icon, "home", kWhite));
    panel->m_homeBtn = home;
    panel->m_containerMoveArray.emplace_back(AddBlock(rect, {-400, 0}));
}

void BuildCoins(GamePanel* panel, RectTransform* root) {
    RectTransform* block = Rect("RunCoins", root, {1, 1}, {1, 1}, {-36, -290}, {300, 120});
    // The plate shakes inside the block that slides, so neither undoes the other's move.
    RectTransform* plate = FullScreen("Plate", block);
    Deco(plate, "rounded_rect", kPlate, true);
    auto* counter = block->gameObject()->AddComponent<CurrencyCounter>();
    RectTransform* icon = Rect("Coin", plate, {0, 0.5f}, {0.5f, 0.5f}, {64, 0}, {88, 88});
    Deco(icon, "coin", kGold);
    Text* amount = AddText(Rect("Amount", plate, {1, 0.5f}, {1, 0.5f}, {-28, 0}, {180, 100}), "0", 68, kWhite);
    // The right edge is fixed, so added digits extend towards the coin and the number never leaves
    // the plate on the right.
    amount->SetAlignment(TextAnchor::MiddleRight);
    counter->m_counterTextArray.emplace_back(amount);
    counter->m_iconRect = icon;
    counter->m_shakeParent = plate;
    panel->m_currencyCounter = counter;
    panel->m_containerMoveArray.emplace_back(AddBlock(block, {400, 0}));
}

void BuildKeys(GamePanel* panel, RectTransform* root) {
    RectTransform* block = Rect("Keys", root, {1, 1}, {1, 1}, {-36, -430}, {300, 110});
    Deco(block, "rounded_rect", kPlate, true);
    for (int i = 0; i < 3; ++i) {
        // Slots sit at x 60, 150 and 240: keys of 80 with gaps of 10 and a margin of 20 at both
        // ends of the 300 plate.
        RectTransform* slot = Rect("Slot" + std::to_string(i), block, {0, 0.5f}, {0.5f, 0.5f},
                                   {60.0f + 90.0f * static_cast<float>(i), 0}, {80, 80});
        Deco(slot, "key", {1, 1, 1, 0.18f});
        RectTransform* keyRect = Rect("Key", slot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        Deco(keyRect, "key", kGold);
        auto* key = slot->gameObject()->AddComponent<HUDKey>();
        key->m_keyImg = keyRect;
        // Zero scale hides the gold key over its faint slot and matches the curve's first value;
        // the curve ends at 1, the key's full size.
        keyRect->transform()->SetLocalScale(glm::vec3(0.0f));
        // Overshoots a little and settles.
        key->m_keyCurve = engine::AnimationCurve(std::vector<engine::Keyframe>{
            {0.0f, 0.0f}, {0.35f, 1.2f}, {0.6f, 0.95f}, {1.0f, 1.0f}});
        panel->m_hudKeys.emplace_back(key);
    }
    // Kept out of the shared array, as the fever gauge is, so the panel can slide the keys apart
    // from the other blocks.
    panel->m_keyContainerMoveAndFade = AddBlock(block, {400, 0});
    panel->m_keyRemainsOnGet = true;
}

// Builds the fever gauge as a stack of concentric layers around a centred pivot, so scaling keeps
// it in place. Draw order follows creation order: ring, lit ring, fill, glow, then the icon
// layers. The layers for effects start with zero alpha.
void BuildFever(GamePanel* panel, RectTransform* root) {
    RectTransform* block = Rect("Fever", root, {1, 1}, {0.5f, 0.5f}, {-150, -680}, {230, 230});
    auto* gauge = block->gameObject()->AddComponent<CircularFeverGauge>();
    Deco(FullScreen("Back", block), "circle", kPlate);
    RectTransform* ring = Rect("Ring", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220});
    gauge->m_fillBackColorImg = Deco(ring, "ring", {1, 1, 1, 0.22f});
    // Under the fill: during a fever the draining fill runs over the lit ring.
    RectTransform* feverFill = Rect("FeverFill", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220});
    gauge->m_feverfillImg = Deco(feverFill, "ring", {1.0f, 0.85f, 0.2f, 0.0f});
    RectTransform* fill = Rect("Fill", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220});
    gauge->m_fillMaskImg = Filled(fill, "ring", kFeverOrange, engine::ui::FillMethod::Radial360);
    RectTransform* glow = Rect("Glow", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 250});
    gauge->m_fillFXImg = Deco(glow, "star", {1, 1, 1, 0});
    // The image itself is built with zero alpha, so the visible colour is kept here for the gauge.
    // The fever ring and the pop text are set up the same way.
    gauge->m_fillFXColor = {1.0f, 0.9f, 0.5f, 0.7f};

    RectTransform* iconBack = Rect("IconBack", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
    gauge->m_iconBackImg = Deco(iconBack, "circle", kFeverOrange);
    // The same colour as the disc above, stored as a value; change both together.
    gauge->m_iconBackColor = kFeverOrange;
    RectTransform* icon = Rect("Icon", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 92});
    Deco(icon, "star", kWhite);
    RectTransform* add = Rect("IconFlash", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
    gauge->m_iconAddImg = Deco(add, "circle", {1, 1, 1, 0});
    RectTransform* feverIcon = Rect("FeverIcon", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {124, 124});
    gauge->m_feverIconRawImg = RawSprite(feverIcon, "star", {1.0f, 0.85f, 0.2f, 0.0f});
    RectTransform* burst = Rect("FeverRing", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 230});
    gauge->m_feverIconAddRectTfm = burst;
    gauge->m_feverIconAddRawImg = RawSprite(burst, "ring", {1, 0.8f, 0.3f, 0});
    gauge->m_feverIconAddColor = {1.0f, 0.8f, 0.3f, 0.9f};
    Text* label = AddText(Rect("FeverLabel", block, {0.5f, 0}, {0.5f, 1}, {0, -6}, {300, 70}), "FEVER!", 60,
                          {1, 1, 1, 0});
    gauge->m_feverLabel = label;
    Text* pop = AddText(Rect("FeverPop", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}), "x2", 56, {1, 1, 1, 0});
    gauge->m_feverAddTxt = pop;
    gauge->m_feverAddTxtColor = {1.0f, 0.9f, 0.3f, 1.0f};

    gauge->m_colorizeIcon = true;
    // Runs from yellow at 0 through orange at 0.6 to red at 1. The second list holds a single
    // alpha key, so the colour is opaque throughout.
    gauge->m_fillColorGradient = engine::Gradient(
        {{{1.0f, 0.80f, 0.25f}, 0.0f}, {{1.0f, 0.50f, 0.12f}, 0.6f}, {{1.0f, 0.22f, 0.18f}, 1.0f}}, {{1.0f, 0.0f}});
    gauge->m_badColor = {0.9f, 0.1f, 0.1f, 1.0f};
    gauge->m_fillTweenDuration = 0.35f;
    gauge->m_fillTweenEase = engine::Ease::OutQuad;
    panel->m_circularFeverGauge = gauge;
    panel->m_feverGaugeMoveAndFade = AddBlock(block, {400, 0});
}

void BuildStackLine(GamePanel* panel, RectTransform* root) {
    RectTransform* holder = Rect("TowerLine", root, {0, 0}, {0, 0}, {44, 200}, {90, 1300});
    auto* hud = holder->gameObject()->AddComponent<StackLineHUD>();
    // Starts with no height and is pinned at the bottom, so setting its height makes it grow
    // upwards from the holder's base.
    RectTransform* line = Rect("Line", holder, {0.5f, 0}, {0.5f, 0}, {0, 0}, {16, 0});
    Deco(line, "rounded_rect", {1, 1, 1, 0.85f}, true);
    // Anchored to the top of the line, so it rides up as the line grows with no code to move it.
    // The offset of -8 lines its left side up with the 16-wide line.
    RectTransform* tag = Rect("Tag", line, {0.5f, 1}, {0, 0}, {-8, 12}, {190, 72});
    Deco(tag, "rounded_rect", kPlate, true);
    Text* label = AddText(FullScreen("Feet", tag), "0 ft", 46, kWhite);
    hud->m_lineRectTransform = line;
    hud->m_heightText = label;
    panel->m_stackLineHUD = hud;
    panel->m_containerMoveArray.emplace_back(AddBlock(holder, {-400, 0}));
}

// Builds a hint plate with an arrow at each end and returns its slide handle for the caller to
// store. The steering and finish hints use the same spot, so they would cover each other if shown
// together.
MoveAndFadeRectTransform* BuildHint(RectTransform* root, const std::string& name, const std::string& text) {
    RectTransform* block = Rect(name, root, {0.5f, 0}, {0.5f, 0}, {0, 360}, {820, 190});
    Deco(block, "rounded_rect", kPlate, true);
    RectTransform* left = Rect("Left", block, {0, 0.5f}, {0.5f, 0.5f}, {84, 0}, {90, 90});
    // The sprite points right, so a negative x scale turns it round.
    Deco(left, "arrow", kGold)->transform()->SetLocalScale({-1, 1, 1});
    RectTransform* right = Rect("Right", block, {1, 0.5f}, {0.5f, 0.5f}, {-84, 0}, {90, 90});
    Deco(right, "arrow", kGold);
    AddText(Rect("Text", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {580, 150}), text, 60, kWhite);
    return AddBlock(block, {0, -600});
}

// The level's lesson lines, above the steering hint so both can show at once. A long line wraps
// onto a second one rather than running off the screen. The block keeps right of the tower line,
// whose height tag climbs the left edge as the tower grows.
void BuildLessonHint(GamePanel* panel, RectTransform* root) {
    // On a screen 1080 wide the left edge falls at 540 + 130 - 385 = 285, while the height tag
    // ends at 271. The bottom at 620 leaves 70 above the steering hint, which ends at 550.
    RectTransform* block = Rect("LessonHint", root, {0.5f, 0}, {0.5f, 0}, {130, 620}, {770, 170});
    Deco(block, "rounded_rect", kPlate, true);
    panel->m_lessonHintText = AddText(Rect("Text", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {730, 150}), "", 44, kGold);
    panel->m_lessonHintText->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    panel->m_lessonHintFade = AddBlock(block, {0, -800});
}

}  // namespace

// The panel component must exist before the helpers run, since they write straight into its
// fields. The call order sets the layering: the tower line lies lowest and the hints cover the
// gauges.
GamePanel* BuildGamePanel(RectTransform* parent) {
    RectTransform* root = FullScreen("GamePanel", parent);
    auto* panel = root->gameObject()->AddComponent<GamePanel>();
    BuildStackLine(panel, root);
    BuildVersus(panel, root);
    BuildLevelBlock(panel, root);
    BuildHome(panel, root);
    BuildCoins(panel, root);
    BuildKeys(panel, root);
    BuildFever(panel, root);

    panel->m_tutorialFade = BuildHint(root, "SteerHint", "HOLD AND SLIDE\nTO STEER");
    panel->m_showTutorialOnShowPanel = false;
    panel->m_timeWithoutInputToTutorial = 2.0f;
    panel->m_finisherTutorialFade = BuildHint(root, "FinishHint", "KEEP SLIDING\nTO THE LINE");
    panel->m_showFinisherTutorialOnFinisher = true;
    panel->m_showFinisherTutorialDelay = 0.5f;
    panel->m_timeWithoutInputToTutorialFinisher = 1.5f;

    BuildLessonHint(panel, root);

    // Must stay the last child, so that it lies over every button and hint when it is active.
    panel->m_blockClickGO = AddBlocker(root);
    return panel;
}

// Gives the slide area to each game panel in the manager's list. Call it once the panels are in
// that list: one added later gets no slide area from this call, and with no game panel present
// nothing happens.
void ConnectGamePanelInput(::Quillo::UI::AUIManager& ui, InputControllers::SlideArea* area) {
    for (const engine::Ref<::Quillo::UI::AUIPanel>& p : ui.m_panels) {
        // The cast gives null for other panel types and for an empty reference, so both are
        // skipped.
        if (auto* panel = dynamic_cast<GamePanel*>(p.get())) panel->m_slideArea = area;
    }
}

}  // namespace Quillo::Content
