/*
 * Puts the whole main-scene UI together under one canvas object. BuildMainCanvas installs the
 * systems first, creates the canvas and its manager, then adds full-screen layers from back to
 * front. Panels, bars and popups come from builder functions that create their objects under a
 * given layer and return the component, which goes into one of the manager's lists. The local
 * builders supply the pieces that have no layout file of their own. The overlay, the launch cover
 * and the fade curtain follow, so that they lie over the screens, and the manager is returned as
 * the handle to it all.
 */
#include "content/ui/MainCanvas.h"

#include <string>
#include <vector>

#include "content/ui/GamePanelLayout.h"
#include "content/ui/LosePopupLayout.h"
#include "content/ui/MainPanelLayout.h"
#include "content/ui/MenuPopupsLayout.h"
#include "content/ui/SettingsPopupLayout.h"
#include "content/ui/RewardLayouts.h"
#include "content/ui/ShopPanelLayout.h"
#include "content/ui/UIBuild.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/meta/BonusCardsPanel.h"
#include "game/meta/ChestRoomPanel.h"
#include "game/meta/ItemUnlockPopup.h"
#include "game/meta/ShopPanel.h"
#include "game/meta/LeaveGamePopup.h"
#include "game/meta/NetworkAlertPopup.h"
#include "game/meta/OfflineEarningNotificationPopup.h"
#include "game/meta/OfflineEarningPopup.h"
#include "game/meta/RatingPopup.h"
#include "game/meta/SettingsPopup.h"
#include "game/meta/VibrateButton.h"
#include "game/presentation/FXManager.h"
#include "game/screens/GamePanel.h"
#include "game/screens/LosePopup.h"
#include "game/screens/MainPanel.h"
#include "game/screens/WinPanel.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/InformationPopup.h"
#include "game/ui/LaunchGameFade.h"
#include "game/scenes/MainSceneUIManager.h"
#include "game/ui/MenuNavigation.h"
#include "game/ui/MoneyTopCanvas.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/OptionsTopCanvas.h"
#include "game/ui/PausePopup.h"
#include "game/ui/ProcessingPopup.h"
#include "game/ui/PushButton.h"
#include "game/ui/RectTransformPositionsLerp.h"
#include "game/ui/UISounds.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using engine::Color;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// The counter component sits on the plate itself, and the same block is given to it as parent and
// as shake target, so the coin and the amount move together with the plate.
MoneyTopCanvas* BuildMoneyBar(RectTransform* parent) {
    RectTransform* root = FullScreen("MoneyTopCanvas", parent);
    auto* bar = root->gameObject()->AddComponent<MoneyTopCanvas>();

    RectTransform* block = Rect("SoftCounter", root, {1, 1}, {1, 1}, {-40, -48}, {400, 124});
    AddImage(block, "rounded_rect", kPlate, true)->SetRaycastTarget(false);
    auto* counter = block->gameObject()->AddComponent<CurrencyCounter>();
    RectTransform* icon = Rect("Coin", block, {0, 0.5f}, {0.5f, 0.5f}, {68, 0}, {96, 96});
    AddImage(icon, "coin", kGold)->SetRaycastTarget(false);
    // Pivot and alignment are both on the right, so the last digit stays in place and a longer
    // amount grows left towards the coin.
    Text* amount = AddText(Rect("Amount", block, {1, 0.5f}, {1, 0.5f}, {-32, 0}, {260, 100}), "0", 68, kWhite);
    amount->SetAlignment(TextAnchor::MiddleRight);
    counter->m_counterTextArray.emplace_back(amount);
    counter->m_iconRect = icon;
    counter->m_rectTransformParent = block;
    counter->m_shakeParent = block;
    // The plate reaches from 48 to 172 units below the top edge; a lift of 260 puts its lower edge
    // 88 units above the screen.
    counter->m_hiddenOffset = {0, 260};
    // A group gives the plate, the coin and the text one common alpha.
    counter->m_canvasGroup = block->gameObject()->AddComponent<CanvasGroup>();
    // A wiggle that ends where it started.
    counter->m_shakeCurveX = engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0.0f, 0.0f}, {0.1f, 1.0f}, {0.3f, -0.8f}, {0.5f, 0.5f}, {0.7f, -0.3f}, {0.85f, 0.1f}, {1.0f, 0.0f}});
    // The shake runs toward this x (the block rests at -40): 24 units of swing.
    counter->m_shakeForceX = -16;
    counter->m_shakeDuration = 0.6f;
    bar->m_softCounter = counter;
    return bar;
}

OptionsTopCanvas* BuildOptionsBar(RectTransform* parent) {
    RectTransform* root = FullScreen("OptionsTopCanvas", parent);
    auto* bar = root->gameObject()->AddComponent<OptionsTopCanvas>();
    // Starts hidden above the screen; [0] hidden, [1] shown.
    RectTransform* block = Rect("OptionsBar", root, {0, 1}, {0, 1}, {40, 260}, {136, 136});
    auto* lerp = block->gameObject()->AddComponent<RectTransformPositionsLerp>();
    lerp->m_rect = block;
    // The first pose repeats the position given to Rect above, so the bar starts at rest; change
    // both together. With the pivot at the top and a height of 136, y 260 leaves the lower edge
    // 124 units above the screen.
    lerp->m_poses = {{40, 260}, {40, -48}};
    lerp->m_damp = 12;
    lerp->m_minOffsetToValidate = 1;
    RectTransform* gearRect = FullScreen("SettingsButton", block);
    UI::PushButton* gear = AddButton(gearRect, kPlate, "", 0);
    RectTransform* icon = Rect("Gear", gear->m_animationTransform.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 92});
    gear->m_icons.emplace_back(AddImage(icon, "gear", kWhite));
    // back() is the gear image appended on the line before. It takes no touches itself, which
    // leaves them to the button under it.
    gear->m_icons.back()->SetRaycastTarget(false);
    bar->m_posLerp = lerp;
    return bar;
}

// Built inactive and with an empty message; the text and the activation come from the code that
// uses the overlay.
UI::ProcessingPopup* BuildProcessing(RectTransform* parent) {
    RectTransform* root = Veil("ProcessingPopup", parent, 0.65f);
    auto* processing = root->gameObject()->AddComponent<UI::ProcessingPopup>();
    RectTransform* spinner = Rect("Spinner", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {170, 170});
    AddImage(spinner, "ring", kWhite)->SetRaycastTarget(false);
    processing->m_processIndicator = spinner->gameObject();
    // Centred 90 below the middle, while the spinner sits 80 above it, so the two read as one
    // group.
    processing->m_message = AddText(Rect("Message", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {900, 100}), "", 56, kWhite, false);
    root->gameObject()->SetActive(false);
    return processing;
}

// A reusable window: title and message start empty and are handed to the component, which gives no
// fixed text to keep in step here.
UI::InformationPopup* BuildInformationPopup(RectTransform* parent) {
    RectTransform* root = Veil("InformationPopup", parent, 0.6f);
    auto* popup = root->gameObject()->AddComponent<UI::InformationPopup>();
    RectTransform* window = Rect("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 620});
    AddImage(window, "rounded_rect", kWhite, true);
    popup->m_title = AddText(Rect("Title", window, {0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 110}), "", 76, kInk);
    Text* message = AddText(Rect("Message", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {780, 380}), "", 52, kInk, false);
    // The text is not known here, so it wraps within 780 units, which leaves 50 on each side of
    // the 880-wide window.
    message->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    popup->m_message = message;
    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

// Resume over home, on a dark veil that also keeps touches off the paused run.
UI::PausePopup* BuildPausePopup(RectTransform* parent) {
    RectTransform* root = Veil("PausePopup", parent, 0.55f);
    auto* popup = root->gameObject()->AddComponent<UI::PausePopup>();
    popup->m_showDuration = 0.25f;
    popup->m_hideDuration = 0.15f;
    RectTransform* window = Rect("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 640});
    // Nearly opaque: the frozen run behind must not compete with the two choices.
    AddImage(window, "rounded_rect", {kPlate.r, kPlate.g, kPlate.b, 0.9f}, true);
    popup->m_window = window;
    AddText(Rect("Title", window, {0.5f, 1}, {0.5f, 1}, {0, -60}, {700, 130}), "PAUSED", 104, kWhite);
    UI::PushButton* resume = AddButton(Rect("ResumeButton", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 170}), kGreen, "RESUME", 84);
    // Resuming is simply closing this popup, so the button goes into the close slot instead of one
    // of its own.
    popup->m_closeButton = resume;
    const Color slate{0.30f, 0.36f, 0.50f, 1.0f};
    popup->m_homeButton = AddButton(Rect("HomeButton", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -190}, {400, 130}), slate, "HOME", 68);
    // Vibrations can be switched off mid-run without leaving it.
    UI::PushButton* vibrate = AddButton(Rect("VibrateButton", window, {1, 1}, {0.5f, 0.5f}, {-80, -80}, {110, 110}), slate, "", 0);
    // The toggle is a second component on the button's own object: PushButton is the control, and
    // this one holds the two state pictures.
    auto* vibrateToggle = vibrate->gameObject()->AddComponent<Scene::MainScene::UI::VibrateButton>();
    vibrateToggle->m_pushButton = vibrate;
    // The tick is only the starting picture; both sprites are handed over below so that it can be
    // swapped.
    vibrateToggle->m_image = AddIcon(vibrate->m_animationTransform.get(), "State", "tick", {0.5f, 0.5f}, {0, 0}, 64, kWhite);
    vibrateToggle->m_vibration = engine::ui::SpriteLibrary::Instance().Get("tick");
    vibrateToggle->m_noVibration = engine::ui::SpriteLibrary::Instance().Get("cross");
    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

// The keyboard and gamepad focus: a gold outline drawn over the screens, never in the way of a tap.
RectTransform* BuildFocusFrame(RectTransform* parent) {
    // Made without anchors, position or size, unlike the other rects here, because the frame has
    // to fit whichever control has the focus. It stays hidden until then.
    RectTransform* frame = RectTransform::Create("FocusFrame", parent);
    AddImage(frame, "rounded_frame", kGold, true)->SetRaycastTarget(false);
    frame->gameObject()->SetActive(false);
    return frame;
}

}  // namespace

// Call it once per scene: each call creates a new canvas, a new FXManager and, through the main
// panel, a new menu camera.
Scene::MainScene::UI::MainSceneUIManager* BuildMainCanvas() {
    // The systems the UI stands on, installed before the first frame walks them.
    engine::World::Get().GetOrAddSystem<engine::TweenSystem>();
    engine::ui::UISystem::Get();
    engine::ui::EventSystem::Get();

    engine::GameObject* go = engine::GameObject::Create("MainCanvas");
    go->AddComponent<engine::ui::Canvas>();
    go->AddComponent<engine::ui::CanvasScaler>();
    auto* manager = go->AddComponent<Scene::MainScene::UI::MainSceneUIManager>();
    // The click is looked up by name at this moment, so the clip has to be in the registry under
    // "UIClick" before the canvas is built.
    go->AddComponent<UI::UISounds>()->m_clicSound = Sfx{engine::AudioClipRegistry::Get().Find("UIClick"), 0.7f};
    RectTransform* root = RectTransform::Of(go);

    // Sibling order is draw order: panels, then the bars, popups, overlay, cover and curtain on top.
    RectTransform* panels = FullScreen("Panels", root);
    // Each of these calls adds a screen's objects under `panels` and a component to the list.
    // Moving a line therefore changes both the draw order and the index in m_panels.
    manager->m_panels.emplace_back(BuildMainPanel(panels));
    manager->m_panels.emplace_back(BuildGamePanel(panels));
    manager->m_panels.emplace_back(BuildWinPanel(panels));
    manager->m_panels.emplace_back(BuildChestRoomPanel(panels));
    manager->m_panels.emplace_back(BuildBonusCardsPanel(panels));
    manager->m_panels.emplace_back(BuildShopPanel(panels));

    RectTransform* tops = FullScreen("TopCanvases", root);
    // The bars have a layer of their own after the panels, so they stay visible over whichever
    // panel is shown, yet below the popups.
    manager->m_topCanvases.emplace_back(BuildMoneyBar(tops));
    manager->m_topCanvases.emplace_back(BuildOptionsBar(tops));

    RectTransform* popups = FullScreen("Popups", root);
    // The same double order holds here: a later popup is drawn over an earlier one, so the pause
    // popup, for instance, covers the lose popup.
    manager->m_popups.emplace_back(BuildInformationPopup(popups));
    manager->m_popups.emplace_back(BuildLosePopup(popups));
    manager->m_popups.emplace_back(BuildItemUnlockPopup(popups));
    manager->m_popups.emplace_back(BuildPausePopup(popups));
    manager->m_popups.emplace_back(BuildSettingsPopup(popups));
    manager->m_popups.emplace_back(BuildRatingPopup(popups));
    manager->m_popups.emplace_back(BuildLeaveGamePopup(popups));
    manager->m_popups.emplace_back(BuildOfflineEarningPopup(popups));
    manager->m_popups.emplace_back(BuildOfflineEarningNotificationPopup(popups));
    manager->m_popups.emplace_back(BuildNetworkAlertPopup(popups));
    // The result is not stored, so this popup is not in m_popups. As the last child of the layer
    // it is drawn over the other popups.
    BuildGDPRPopup(popups);

    // Shares the canvas object with the manager and gets it as a pointer, through which it can
    // reach the lists filled above.
    auto* navigation = go->AddComponent<UI::MenuNavigation>();
    navigation->m_UIManager = manager;
    // The frame has its own layer after the popups, so it can outline controls on any screen
    // below, while the processing overlay, the cover and the curtain still hide it.
    navigation->m_focusFrame = BuildFocusFrame(FullScreen("Focus", root));

    // A direct child of the root, added after the focus layer, so a running process covers every
    // screen and the focus frame.
    manager->m_processingPopup = BuildProcessing(root);

    RectTransform* cover = FullScreen("LaunchCover", root);
    // The component sits on the cover's own object and gets its image, a plain colour without a
    // sprite.
    auto* launch = cover->gameObject()->AddComponent<LaunchGameFade>();
    launch->m_img = AddImage(cover, nullptr, kCover);

    RectTransform* curtainRect = FullScreen("FadeCurtain", root);
    // Starts fully transparent, so the last and topmost layer hides nothing until a fade begins.
    Image* curtain = AddImage(curtainRect, nullptr, {0, 0, 0, 0});
    // FXManager lives on an object outside the canvas; the image pointer is the only link between
    // the two, so the curtain must exist first.
    auto* fx = engine::GameObject::Create("FXManager")->AddComponent<FXManager>();
    fx->m_fadeImg = curtain;
    // Both entries have the same red, green and blue and differ only in alpha, 0 and 1. Halfway
    // through a fade the curtain is that same colour at 0.5, with no shift in tint.
    fx->m_fadeColors = {Color(0.04f, 0.05f, 0.09f, 0.0f), Color(0.04f, 0.05f, 0.09f, 1.0f)};
    return manager;
}

}  // namespace Quillo::Content
