/*
 * Lays out the start menu over the live 3D scene, along with the camera that frames it.
 * BuildMainPanel reads the shared options, creates the root and its component, and passes both to
 * one helper per block: player card, keys, world strip and bottom buttons. Each helper stores its
 * widgets and its move component in the panel, so the panel can slide the blocks off separately.
 * Options must be set before the build, since they decide whether the slide hint exists; the slide
 * area itself is connected afterwards.
 */
#include "content/ui/MainPanelLayout.h"

#include <string>

#include "content/ui/MenuPictures.h"
#include "content/ui/UIBuild.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/SlideArea.h"
#include "game/screens/LevelProgressionContainer.h"
#include "game/screens/MainPanel.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"
#include "game/helpers/UITweens.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Scene::MainScene::UI::MainPanel;

// Only 22 percent opaque, so the runner and the world stay visible behind the menu.
const Color kBackdrop{0.03f, 0.04f, 0.10f, 0.22f};
const Color kCardPlate{0.06f, 0.08f, 0.16f, 0.72f};
// Faint white for an empty key slot; the gold key is drawn over it.
const Color kSlot{1.0f, 1.0f, 1.0f, 0.22f};
const Color kBlue{0.20f, 0.55f, 0.95f, 1.0f};
// The world strip's fills: done, current, the current one's blink, not played yet.
const Color kCellDone{0.30f, 0.85f, 0.42f, 1.0f};
const Color kCellCurrent{1.0f, 0.80f, 0.22f, 1.0f};
const Color kCellBlink{1.0f, 0.97f, 0.80f, 1.0f};
const Color kCellAhead{0.42f, 0.47f, 0.62f, 1.0f};

// The strip is authored in small units and scaled up as a whole.
constexpr float kStripScale = 2.45f;
// Used for the row, the cells and their preferred height alike, so they stay equal. After scaling,
// 30 becomes 73.5 canvas units.
constexpr float kCellHeight = 30.0f;
// A world is one theme's run of levels (the theme changes every five levels), so its pictures match
// the levels played; its last level is the bonus level.
constexpr int kCells = 5;
// Counted from zero, so the last of five cells is 4. Keep it at kCells - 1 if the number of cells
// changes.
constexpr int kBonusCell = 4;
constexpr int kKeySlots = 3;

void BuildPlayerCard(MainPanel& panel, RectTransform* root) {
    RectTransform* card = Rect("PlayerBlock", root, {0, 1}, {0, 1}, {40, -200}, {580, 190});
    AddImage(card, "rounded_rect", kCardPlate, true)->SetRaycastTarget(false);
    AddIcon(card, "AvatarBack", "circle", {0, 0.5f}, {110, 0}, 150, kBlue);
    AddIcon(card, "Avatar", "star", {0, 0.5f}, {110, 4}, 96, kGold);
    Text* name = AddText(Rect("Name", card, {0, 1}, {0, 1}, {200, -28}, {360, 80}), "PLAYER", 62, kWhite);
    // Name and rank share the same left edge at 200, clear of the avatar disc, which ends at 185.
    name->SetAlignment(TextAnchor::MiddleLeft);
    Text* rank = AddText(Rect("Rank", card, {0, 0}, {0, 0}, {200, 26}, {360, 70}), "RANK 0", 52, kGold);
    rank->SetAlignment(TextAnchor::MiddleLeft);
    panel.m_playerNameText = name;
    panel.m_playerRankText = rank;
    // The card's right edge lies 620 units from the screen's left side, so a shift of 760 takes it
    // fully out with 140 to spare.
    panel.m_playerContainerMoveAndFade = AddBlock(card, {-760, 0});
}

void BuildKeySlots(MainPanel& panel, RectTransform* root) {
    RectTransform* block = Rect("KeyBlock", root, {1, 1}, {1, 1}, {-40, -220}, {360, 150});
    AddImage(block, "rounded_rect", kCardPlate, true)->SetRaycastTarget(false);
    for (int i = 0; i < kKeySlots; ++i) {
        // Gives x = -112, 0 and 112 for the three slots. The start value centres exactly three;
        // another kKeySlots needs a different one.
        const glm::vec2 at{-112.0f + 112.0f * static_cast<float>(i), 0};
        AddIcon(block, "KeySlot" + std::to_string(i), "key", {0.5f, 0.5f}, at, 96, kSlot);
        // Only the gold key goes to the panel. The faint one under it at the same position is left
        // alone, so hiding a gold key reveals an empty slot.
        panel.m_keyImgArray.emplace_back(AddIcon(block, "Key" + std::to_string(i), "key", {0.5f, 0.5f}, at, 96, kGold));
    }
    // First of two blocks in this array; BuildButtons adds the bottom one. This one leaves to the
    // right: it reaches 400 units in from the edge, so 520 clears it.
    panel.m_containerMoveArray.emplace_back(AddBlock(block, {520, 0}));
}

void BuildWorldStrip(MainPanel& panel, RectTransform* root) {
    RectTransform* block = Rect("WorldStripBlock", root, {0.5f, 1}, {0.5f, 1}, {0, -430}, {1000, 240});
    AddImage(block, "rounded_rect", kCardPlate, true)->SetRaycastTarget(false);
    auto* strip = block->gameObject()->AddComponent<LevelProgressionContainer>();

    const auto& previews = MenuPictures::WorldPreviews();
    // Side 0 is the current world at the left end, side 1 the next one at the right end, and the
    // pictures enter the array in that order.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 130.0f : -130.0f;
        const glm::vec2 anchor{side == 0 ? 0.0f : 1.0f, 0.5f};
        RectTransform* frame = Rect(side == 0 ? "CurrentWorld" : "NextWorld", block, anchor, {0.5f, 0.5f}, {x, 0},
                                    {212, 162});
        AddImage(frame, "rounded_rect", kWhite, true)->SetRaycastTarget(false);
        Image* picture = AddImage(Rect("Picture", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {196, 146}), nullptr, kWhite);
        // The remainder keeps the index in range: with a single preview, side 1 becomes 1 % 1 = 0
        // and both frames show it. The list must not be empty, as the remainder by zero is
        // undefined.
        picture->SetSprite(previews[static_cast<std::size_t>(side) % previews.size()]);
        picture->SetRaycastTarget(false);
        strip->m_worldPreviewImgArray.emplace_back(picture);
    }
    // The way from this world to the next.
    AddIcon(block, "ToNext", "arrow", {1, 0.5f}, {-268, 0}, 56, kWhite);

    // The row is 186 x 2.45, about 456 units wide. Shifted 30 left it runs from 242 to 698 within
    // the 1000-wide block, which fits between the current world's frame, ending at 236, and the
    // arrow, starting at 704.
    RectTransform* cells = Rect("Cells", block, {0.5f, 0.5f}, {0.5f, 0.5f}, {-30, 0}, {186, kCellHeight});
    cells->transform()->SetLocalScale({kStripScale, kStripScale, 1.0f});
    // The group places the cells and sizes them from their LayoutElement, without stretching them
    // over spare room. A cell's width is therefore changed through its preferred width, not
    // through its rect.
    auto* row = cells->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    row->spacing = 4;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    const auto& strokes = MenuPictures::CellStrokes();
    for (int i = 0; i < kCells; ++i) {
        RectTransform* cell = Rect("Cell" + std::to_string(i), cells, {0, 1}, {0.5f, 0.5f}, {0, 0}, {30, kCellHeight});
        auto* layout = cell->gameObject()->AddComponent<engine::ui::LayoutElement>();
        layout->preferredWidthValue = LevelProgressionContainer::kCellWidth;
        layout->preferredHeightValue = kCellHeight;
        Image* fill = AddImage(Rect("Fill", cell, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "rounded_rect", kCellAhead, true);
        // The rect was made with zero size because Stretch ties it to the cell, so the fill
        // follows when the cell changes width. The stroke below works the same way.
        fill->rectTransform()->Stretch();
        // A higher multiplier draws the sprite's rounded corners smaller, which a cell only 30
        // units high needs.
        fill->SetPixelsPerUnitMultiplier(4.0f);
        fill->SetRaycastTarget(false);
        Image* stroke = AddImage(Rect("Stroke", cell, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}), nullptr, kWhite, true);
        stroke->rectTransform()->Stretch();
        // A starting outline only; the whole set goes to the strip below. The set needs at least
        // one entry.
        stroke->SetSprite(strokes[0]);
        stroke->SetPixelsPerUnitMultiplier(3.6f);
        stroke->SetRaycastTarget(false);
        Image* bonus = AddIcon(cell, "BonusIcon", "star", {0.5f, 0.5f}, {0, 0}, 22, kWhite);
        // The four arrays run in parallel: index i means the same cell in each, so every pass must
        // add exactly one entry to all of them.
        strip->m_levelLayoutElementArray.emplace_back(layout);
        strip->m_fillImgArray.emplace_back(fill);
        strip->m_strokeImgArray.emplace_back(stroke);
        strip->m_bonusIconGOArray.emplace_back(bonus->gameObject());
    }
    strip->m_levelCountPerWorld = kCells;
    strip->m_bonusLevelIndex = kBonusCell;
    // The position in this list carries the meaning: done, current, blink, ahead. Keep the order
    // when changing colours.
    strip->m_fillColors = {kCellDone, kCellCurrent, kCellBlink, kCellAhead};
    strip->m_worldPreviewSpriteArray = previews;
    strip->m_strokeSpriteArray = strokes;
    panel.m_levelProgressionContainer = strip;
    panel.m_levelProgressionContainerMoveAndFade = AddBlock(block, {0, 700});
}

// The slide hint: a finger swinging between two arrows over "SLIDE TO PLAY".
void BuildSlideHint(RectTransform* parent) {
    RectTransform* hint = Rect("SlideHint", parent, {0.5f, 1}, {0.5f, 1}, {0, -150}, {900, 260});
    AddText(Rect("Caption", hint, {0.5f, 0}, {0.5f, 0}, {0, 10}, {900, 100}), "SLIDE TO PLAY", 84, kWhite);
    // The arrow sprite points right, so the left one is mirrored with a negative x scale.
    AddIcon(hint, "Left", "arrow", {0.5f, 0.5f}, {-300, 50}, 90, kWhite)->rectTransform()->transform()->SetLocalScale({-1, 1, 1});
    AddIcon(hint, "Right", "arrow", {0.5f, 0.5f}, {300, 50}, 90, kWhite);
    RectTransform* finger = Rect("Finger", hint, {0.5f, 0.5f}, {0.5f, 0.5f}, {-170, 50}, {110, 110});
    AddImage(finger, "ring", kWhite)->SetRaycastTarget(false);
    AddIcon(finger, "Tip", "circle", {0.5f, 0.5f}, {0, 0}, 58, kWhite);
    // Runs from the finger's built position at -170 to 170 in 0.9 seconds and back, so a full
    // swing takes 1.8. The loop count -1 repeats it without end, and the sine ease slows it at
    // both turns.
    UI::UITweens::DOAnchorPosX(finger, 170, 0.9f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

// Shared by the shop and settings buttons. The icon is raised by 22 to leave the lower edge to the
// label, and both hang under the animated transform so that they move with the plate.
UI::PushButton* RoundButton(RectTransform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                            const char* icon, const std::string& label, const Color& plate) {
    RectTransform* rt = Rect(name, parent, anchor, {0.5f, 0.5f}, pos, {200, 200});
    UI::PushButton* button = AddButton(rt, plate, "", 0);
    RectTransform* visual = button->m_animationTransform.get();
    button->m_icons.emplace_back(AddIcon(visual, "Icon", icon, {0.5f, 0.5f}, {0, 22}, 112, kWhite));
    button->m_texts.emplace_back(AddText(Rect("Label", visual, {0.5f, 0}, {0.5f, 0}, {0, 14}, {200, 56}), label, 38, kWhite));
    return button;
}

void BuildButtons(MainPanel& panel, RectTransform* root, bool slideToStart) {
    RectTransform* bottom = Rect("BottomBlock", root, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 720});
    // The hint is built only when sliding starts the run; the play button below is built in either
    // case and lies over part of the same area.
    if (slideToStart) BuildSlideHint(bottom);
    RectTransform* playRect = Rect("StartButton", bottom, {0.5f, 1}, {0.5f, 1}, {0, -90}, {620, 220});
    UI::PushButton* play = AddButton(playRect, kGreen, "PLAY", 120);
    play->m_isBouncing = true;
    play->m_bouncePauseDuration = 1.2f;
    panel.m_startBtn = play;

    UI::PushButton* shop = RoundButton(bottom, "ShopButton", {0, 0}, {170, 190}, "chest", "SHOP", kBlue);
    shop->m_useNotification = true;
    // Hung on the animated transform, so the badge moves with the button. It is switched off below
    // until there is something to announce.
    RectTransform* badge = Rect("Badge", shop->m_animationTransform.get(), {1, 1}, {0.5f, 0.5f}, {-22, -22}, {76, 76});
    AddImage(badge, "circle", kRed)->SetRaycastTarget(false);
    shop->m_notificationText = AddText(FullScreen("Text", badge), "!", 54, kWhite);
    shop->m_notificationParent = badge->gameObject();
    badge->gameObject()->SetActive(false);
    panel.m_shopBtn = shop;
    panel.m_settingsBtn = RoundButton(bottom, "SettingsButton", {1, 0}, {-170, 190}, "gear", "SETTINGS", kCardPlate);
    // The hint and all the buttons leave together. The block is 720 high from the screen's bottom
    // edge, so 900 downwards clears it by 180.
    panel.m_containerMoveArray.emplace_back(AddBlock(bottom, {0, -900}));
}

// Looks at the idle runner from in front and to its right, a little above: the hero shot of the
// menu. Starting a run swings the view round behind the runner.
engine::VirtualCamera* BuildMenuCamera() {
    // Created in the scene and not under the canvas, since it is placed in world space.
    engine::GameObject* go = engine::GameObject::Create("MainMenuCamera");
    go->transform()->SetLocalPosition({1.8f, 4.4f, 10.0f});
    // Has to follow the position: the rotation is worked out from where the camera stands towards
    // the target.
    go->transform()->LookAt({0.0f, 1.6f, -1.0f});
    auto* cam = go->AddComponent<engine::VirtualCamera>();
    cam->priority = 0;
    return cam;
}

}  // namespace

// The options live in a function-local static, created on the first call and shared by all
// callers. The reference is mutable, so a caller can change them, but a panel that is already
// built does not pick the change up.
MainPanelLayoutOptions& MainPanelLayoutSettings() {
    static MainPanelLayoutOptions options;
    return options;
}

MainPanel* BuildMainPanel(RectTransform* parent) {
    const MainPanelLayoutOptions& options = MainPanelLayoutSettings();
    RectTransform* root = FullScreen("MainPanel", parent);
    auto* panel = root->gameObject()->AddComponent<MainPanel>();
    // The same option also decides in BuildButtons whether the hint exists, so the panel's
    // behaviour and its picture agree.
    panel->m_useSlideAreaToStart = options.useSlideAreaToStart;
    panel->m_modalImg = AddImage(FullScreen("Backdrop", root), nullptr, kBackdrop);
    BuildPlayerCard(*panel, root);
    BuildKeySlots(*panel, root);
    BuildWorldStrip(*panel, root);
    BuildButtons(*panel, root, options.useSlideAreaToStart);
    panel->m_mainMenuVCam = BuildMenuCamera();
    // Added after all the blocks, so that it lies over them.
    panel->m_blockClickGO = AddBlocker(root);
    return panel;
}

// A separate step because the slide area is not available to BuildMainPanel; until this call the
// builder has set nothing in m_slideArea.
void ConnectMainPanelSlideArea(MainPanel& panel, InputControllers::SlideArea* area) { panel.m_slideArea = area; }

}  // namespace Quillo::Content
