/*
 * Builds the object trees of the menu popups and hands each popup component the buttons, texts and
 * layouts it works with. A builder makes a full-screen root, adds the component to it, fills a
 * centred window and stores the parts in the component's fields; apart from the consent popup, it
 * finishes with a click blocker on the root. The two plain yes-or-no popups share one template. No
 * click handlers are attached here: what a button does is up to the popup that receives it.
 */
#include "content/ui/MenuPopupsLayout.h"

#include <string>

#include "content/ui/UIBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/GDPRPopup.h"
#include "game/meta/LeaveGamePopup.h"
#include "game/meta/NetworkAlertPopup.h"
#include "game/meta/OfflineEarningNotificationPopup.h"
#include "game/meta/OfflineEarningPopup.h"
#include "game/meta/RatingPopup.h"
#include "game/ui/PushButton.h"
#include "game/ui/UIParticleEffect.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using engine::Color;
using engine::ui::RectTransform;
using engine::ui::Text;

const Color kWindow{0.07f, 0.09f, 0.18f, 0.95f};
const Color kSlate{0.30f, 0.36f, 0.50f, 1.0f};

// The privacy policy's address. The publisher's real one replaces this reserved, unreachable name.
const char* const kPrivacyPolicyLink = "https://quillo.invalid/privacy";

RectTransform* Window(RectTransform* root, glm::vec2 size) {
    RectTransform* window = Rect("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(window, "rounded_rect", kWindow, true);
    return window;
}

// `y` counts down from the window's top edge, so it is negative. The default leaves 50 above the
// title and ends it at 170; a window with something above its title passes a lower value.
Text* Title(RectTransform* window, const std::string& text, float y = -50) {
    return AddText(Rect("Title", window, {0.5f, 1}, {0.5f, 1}, {0, y}, {820, 120}), text, 76, kWhite);
}

// Wrapping folds a long sentence at 800 units, so `height` must leave room for the lines it may
// need. The usual y of -190 starts 20 below a title at its default place.
Text* Message(RectTransform* window, const std::string& text, float y, float height = 220) {
    Text* t = AddText(Rect("Message", window, {0.5f, 1}, {0.5f, 1}, {0, y}, {800, height}), text, 54, kWhite, false);
    t->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    return t;
}

// Two answers side by side at the window's foot: the main one on the right.
void Answers(RectTransform* window, const std::string& no, const std::string& yes, UI::PushButton*& noBtn,
             UI::PushButton*& yesBtn, float y = 60) {
    // The left button is held by its right edge and the right one by its left edge, each 20 from
    // the middle. That leaves a gap of 40 and makes the pair 780 wide, which fits the narrowest
    // window here, 860.
    noBtn = AddButton(Rect("DeclineButton", window, {0.5f, 0}, {1, 0}, {-20, y}, {370, 150}), kSlate, no, 50);
    yesBtn = AddButton(Rect("AcceptButton", window, {0.5f, 0}, {0, 0}, {20, y}, {370, 150}), kGreen, yes, 50);
}

// A yes-or-no question in a window: title, message and the two answers.
template <typename Popup>
Popup* Question(RectTransform* parent, const std::string& name, glm::vec2 size, const std::string& title,
                const std::string& message, float messageHeight, const std::string& no, const std::string& yes) {
    // Popup can be any component with m_declineButton, m_acceptButton and m_blockClickGO; a type
    // without them does not compile. The component is added before these fields are set, so
    // nothing it does on being added may count on them.
    RectTransform* root = Veil(name, parent);
    auto* popup = root->gameObject()->AddComponent<Popup>();
    RectTransform* window = Window(root, size);
    Title(window, title);
    Message(window, message, -190, messageHeight);
    UI::PushButton *noBtn = nullptr, *yesBtn = nullptr;
    Answers(window, no, yes, noBtn, yesBtn);
    popup->m_declineButton = noBtn;
    popup->m_acceptButton = yesBtn;
    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

}  // namespace

Scene::MainScene::UI::RatingPopup* BuildRatingPopup(RectTransform* parent) {
    RectTransform* root = Veil("RatingPopup", parent);
    auto* popup = root->gameObject()->AddComponent<Scene::MainScene::UI::RatingPopup>();
    RectTransform* window = Window(root, {900, 820});

    // The stars, above both steps; they pop in turn once the player says they like the game.
    RectTransform* top = Rect("Stars", window, {0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 150});
    // The stars sit 150 apart around the middle, at -300, -150, 0, 150 and 300. At 130 wide they
    // leave gaps of 20 and span 730 of the row's 800.
    for (int i = 0; i < 5; ++i) {
        AddIcon(top, "Star" + std::to_string(i), "star", {0.5f, 0.5f}, {static_cast<float>(i - 2) * 150.0f, 0}, 130, kGold);
    }
    // The popup gets the row and not the single stars, so their number and order are settled by
    // the loop above.
    popup->m_topLayout = top;

    // This layout and the rate layout fill the same window and place their texts alike, below the
    // stars. Their titles start at -230 because the star row ends at -200.
    RectTransform* like = FullScreen("LikeLayout", window);
    Title(like, "ENJOYING QUILLO?", -230);
    Message(like, "Tell us if you like the game.", -360, 120);
    UI::PushButton *no = nullptr, *yes = nullptr;
    Answers(like, "NOT REALLY", "YES!", no, yes);
    // Both steps share the `no` and `yes` variables, so this pair has to be stored before the
    // second call of Answers overwrites them.
    popup->m_noLikeButton = no;
    popup->m_yesLikeButton = yes;
    // A few gold sparks rising from the stars while the question waits.
    RectTransform* sparks = Rect("LikeParticles", like, {0.5f, 1}, {0.5f, 0.5f}, {0, -125}, {10, 10});
    // The emitter sits at -125, the middle of the star row (50 down plus half of 150). As a child
    // of the like layout it disappears with that step.
    auto* particles = sparks->gameObject()->AddComponent<UI::UIParticleEffect>();
    particles->m_sprite = "star";
    particles->m_looping = true;
    particles->m_count = 5;
    particles->m_speed = {120.0f, 260.0f};
    particles->m_size = {26.0f, 40.0f};
    particles->m_gravity = 60.0f;
    particles->m_spreadDegrees = 160.0f;
    particles->m_lifetime = {0.6f, 1.0f};
    popup->m_likeParticles = particles;
    popup->m_likeLayout = like->gameObject();

    RectTransform* rate = FullScreen("RateLayout", window);
    Title(rate, "THANK YOU!", -230);
    Message(rate, "Would you rate it? It takes a few seconds and helps a lot.", -360, 200);
    Answers(rate, "LATER", "RATE", no, yes);
    popup->m_noRateButton = no;
    popup->m_yesRateButton = yes;
    popup->m_rateLayout = rate->gameObject();
    // The two steps overlap, so just one may be active at a time. The popup is handed over with
    // the like step showing and has to turn this one on itself.
    rate->gameObject()->SetActive(false);

    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

Scene::MainScene::UI::LeaveGamePopup* BuildLeaveGamePopup(RectTransform* parent) {
    // The sizes belong together: the message ends 190 + 120 = 310 below the top, and the answers
    // begin 560 - 210 = 350 below it, leaving 40 free. A longer message needs both a greater
    // message height and a taller window.
    return Question<Scene::MainScene::UI::LeaveGamePopup>(parent, "LeaveGamePopup", {860, 560}, "LEAVE THE GAME?",
                                                          "Your progress is saved.", 120, "STAY", "LEAVE");
}

Scene::MainScene::UI::OfflineEarningPopup* BuildOfflineEarningPopup(RectTransform* parent) {
    RectTransform* root = Veil("OfflineEarningPopup", parent);
    auto* popup = root->gameObject()->AddComponent<Scene::MainScene::UI::OfflineEarningPopup>();
    RectTransform* window = Window(root, {900, 900});
    Title(window, "WELCOME BACK!");
    Message(window, "While you were away you earned", -190, 120);
    AddIcon(window, "Coin", "coin", {0.5f, 1}, {-230, -400}, 150, kGold);
    // Held by its left edge and aligned left, the amount grows to the right as it gains digits and
    // never runs into the coin, whose right edge is 25 away.
    Text* gain = AddText(Rect("Gain", window, {0.5f, 1}, {0, 0.5f}, {-130, -400}, {460, 150}), "$ 0", 110, kGold);
    gain->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    popup->m_coinGainText = gain;
    UI::PushButton* doubled = AddButton(Rect("CollectRewardedButton", window, {0.5f, 0}, {0.5f, 0}, {0, 250}, {640, 160}), kGreen, "", 0);
    // The button is made without a caption and gets its label here. The label hangs on the
    // animated transform, so it moves with the button's visual, and joins m_texts, so the button
    // treats it as its own.
    doubled->m_texts.emplace_back(AddText(FullScreen("Label", doubled->m_animationTransform.get()), "COLLECT x2", 76, kWhite));
    doubled->m_adButton = true;  // a rewarded video: usable only while one can be watched
    popup->m_collectCoinsRewardButton = doubled;
    popup->m_collectCoinsButton = AddButton(Rect("CollectButton", window, {0.5f, 0}, {0.5f, 0}, {0, 70}, {440, 130}), kSlate, "COLLECT", 64);
    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

Scene::MainScene::UI::OfflineEarningNotificationPopup* BuildOfflineEarningNotificationPopup(RectTransform* parent) {
    return Question<Scene::MainScene::UI::OfflineEarningNotificationPopup>(
        parent, "OfflineEarningNotificationPopup", {880, 640}, "NOTIFICATIONS", "Shall we tell you when your coins are waiting?",
        200, "NO", "YES");
}

Scene::MainScene::UI::NetworkAlertPopup* BuildNetworkAlertPopup(RectTransform* parent) {
    RectTransform* root = FullScreen("NetworkAlertPopup", parent);
    auto* popup = root->gameObject()->AddComponent<Scene::MainScene::UI::NetworkAlertPopup>();
    // In place of the shared veil this popup has a fully transparent image on its root. The image
    // and the window go into separate fields, so the popup can handle the background apart from
    // the panel.
    popup->m_background = AddImage(root, nullptr, {0, 0, 0, 0});
    RectTransform* window = Window(root, {860, 600});
    Title(window, "NO CONNECTION");
    Message(window, "Check your network and try again.", -190, 160);
    popup->m_closeAnimButton = AddButton(Rect("OkButton", window, {0.5f, 0}, {0.5f, 0}, {0, 60}, {400, 150}), kGreen, "OK", 72);
    popup->m_panel = window;
    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

UI::GDPRPopup* BuildGDPRPopup(RectTransform* parent) {
    RectTransform* root = Veil("GDPRPopup", parent);
    auto* popup = root->gameObject()->AddComponent<UI::GDPRPopup>();
    RectTransform* window = Window(root, {920, 940});
    Title(window, "YOUR PRIVACY");
    Message(window, "We would like to measure how the game is played to make it better. May we?", -190, 300);
    // The link fills the space between message and answers: the message ends at 490, the link runs
    // from 510 to 620 and the answers start at 940 - 210 = 730.
    UI::PushButton* link = AddButton(Rect("PrivacyPolicyButton", window, {0.5f, 1}, {0.5f, 1}, {0, -510}, {560, 110}), kPlate,
                                     "PRIVACY POLICY", 52);
    popup->m_privacyPolicyLinkButton = link;
    // The button carries no address itself; the popup holds both and has to connect them.
    popup->m_privacyPolicyLink = kPrivacyPolicyLink;
    UI::PushButton *no = nullptr, *yes = nullptr;
    Answers(window, "DECLINE", "ACCEPT", no, yes);
    popup->m_declineButton = no;
    popup->m_acceptButton = yes;
    // Turned off last, once the tree is complete and the fields are set. Whoever needs the
    // question must activate this object.
    root->gameObject()->SetActive(false);  // nothing asks yet
    return popup;
}

}  // namespace Quillo::Content
