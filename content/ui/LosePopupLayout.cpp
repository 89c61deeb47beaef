/*
 * Builds the screen shown after a failed run as two blocks on a veil: a message window above and a
 * button container below, each with its own move component. ActionButton makes the nine variants
 * from a name, a label and a Dress, and BuildLosePopup stores each in its own field of the popup.
 * Every button is created inactive, because the variants overlap; nothing can be tapped until code
 * outside the layout activates one. The blocker goes in last so that it covers both blocks.
 */
#include "content/ui/LosePopupLayout.h"

#include <string>

#include "content/ui/UIBuild.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/LosePopup.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"

namespace Quillo::Content {

namespace {

using namespace UIBuild;
using engine::Color;
using engine::ui::RectTransform;
using engine::ui::Text;
using Scene::MainScene::UI::LosePopup;

const Color kWindow{0.07f, 0.09f, 0.18f, 0.94f};
const Color kVip{0.96f, 0.66f, 0.10f, 1.0f};
const Color kTag{0.05f, 0.07f, 0.12f, 0.85f};

// Selects the plate colour, the icon, the corner tag and the ad flag in ActionButton.
enum class Dress { RewardedVideo, Free, Vip };

// A small dark tag in the button's top-right corner ("AD", "FREE", "VIP").
void Tag(RectTransform* visual, const std::string& text, const Color& color) {
    // Pivot y 0.5 on the button's top edge centres the tag on that edge, so 32 of its 64 units
    // stick out above the button.
    RectTransform* tag = Rect("Tag", visual, {1, 1}, {1, 0.5f}, {-24, 0}, {150, 64});
    AddImage(tag, "rounded_rect", kTag, true)->SetRaycastTarget(false);
    AddText(FullScreen("Text", tag), text, 40, color);
}

// One dress of the action button. The free one is dressed like the rewarded-video one, with its own tag.
UI::PushButton* ActionButton(RectTransform* container, const std::string& name, const std::string& label, Dress dress) {
    // The rect is the same for every variant, so two active at once would cover each other.
    RectTransform* rt = Rect(name, container, {0.5f, 1}, {0.5f, 1}, {0, 0}, {720, 210});
    const Color plate = dress == Dress::Vip ? kVip : kGreen;
    UI::PushButton* button = AddButton(rt, plate, "", 0);
    RectTransform* visual = button->m_animationTransform.get();
    const char* icon = dress == Dress::Vip ? "star" : "arrow";
    button->m_icons.emplace_back(AddIcon(visual, "Icon", icon, {0, 0.5f}, {110, 0}, 104, kWhite));
    // The caption sits 50 right of the middle to balance the icon at the left edge.
    button->m_texts.emplace_back(AddText(Rect("Label", visual, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {520, 150}), label, 92, kWhite));
    // There is no default case: a new Dress value would get a green plate and an arrow but no tag,
    // so extend this switch along with the enum.
    switch (dress) {
        case Dress::RewardedVideo:
            Tag(visual, "AD", kWhite);
            button->m_adButton = true;  // interactable only while a video can be watched
            break;
        case Dress::Free:
            Tag(visual, "FREE", kGold);
            break;
        case Dress::Vip:
            Tag(visual, "VIP", kVip);
            break;
    }
    button->m_isBouncing = true;
    button->m_bouncePauseDuration = 1.0f;
    rt->gameObject()->SetActive(false);
    return button;
}

}  // namespace

// Leaves the root's active state as Veil made it; only the buttons are switched off here.
LosePopup* BuildLosePopup(RectTransform* parent) {
    RectTransform* root = Veil("LosePopup", parent);
    auto* popup = root->gameObject()->AddComponent<LosePopup>();
    // All three button families are built whatever these two flags say.
    popup->m_useReviveNotRetry = true;
    popup->m_showOnlyNextBtn = false;

    // Spans 640 to -120 around the screen centre (260 plus or minus 380). The button container
    // starts at -200, which leaves a gap of 80.
    RectTransform* window = Rect("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {900, 760});
    AddImage(window, "rounded_rect", kWindow, true)->SetRaycastTarget(false);
    AddIcon(window, "BadgeBack", "circle", {0.5f, 1}, {0, -170}, 230, kRed);
    AddIcon(window, "Badge", "cross", {0.5f, 1}, {0, -170}, 120, kWhite);
    AddText(Rect("Title", window, {0.5f, 1}, {0.5f, 1}, {0, -370}, {860, 130}), "LEVEL FAILED", 104, kWhite);
    Text* line = AddText(Rect("Message", window, {0.5f, 1}, {0.5f, 1}, {0, -500}, {820, 160}),
                         "Revive and run on\nfrom where you stopped!", 52, {0.80f, 0.84f, 0.95f, 1.0f}, false);
    // Wrapping keeps a longer message inside the 820-wide rect instead of letting it run out at
    // the sides.
    line->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    auto* windowMove = AddBlock(window, {0, 1400});
    // OutBack overshoots its target a little before it settles, which gives the window a bounce on
    // arrival.
    windowMove->m_easeType = engine::Ease::OutBack;
    popup->m_windowMove = windowMove;

    RectTransform* buttons = Rect("Buttons", root, {0.5f, 0.5f}, {0.5f, 1}, {0, -200}, {900, 520});
    popup->m_reviveRVBtn = ActionButton(buttons, "ReviveRV", "REVIVE", Dress::RewardedVideo);
    popup->m_reviveFakeRVBtn = ActionButton(buttons, "ReviveFree", "REVIVE", Dress::Free);
    popup->m_reviveVIPBtn = ActionButton(buttons, "ReviveVIP", "REVIVE", Dress::Vip);
    popup->m_retryRVBtn = ActionButton(buttons, "RetryRV", "RETRY", Dress::RewardedVideo);
    popup->m_retryFakeRVBtn = ActionButton(buttons, "RetryFree", "RETRY", Dress::Free);
    popup->m_retryVIPBtn = ActionButton(buttons, "RetryVIP", "RETRY", Dress::Vip);
    popup->m_skipRVBtn = ActionButton(buttons, "SkipRV", "SKIP", Dress::RewardedVideo);
    popup->m_skipFakeRVBtn = ActionButton(buttons, "SkipFree", "SKIP", Dress::Free);
    popup->m_skipVIPBtn = ActionButton(buttons, "SkipVIP", "SKIP", Dress::Vip);

    // The action buttons are 210 high from the container's top, so starting at -270 leaves 60
    // units between them and this link.
    RectTransform* noThanksRect = Rect("NoThanks", buttons, {0.5f, 1}, {0.5f, 1}, {0, -270}, {520, 120});
    // The clear plate makes it look like plain text, while the button still has its full 520 x 120
    // rect.
    UI::PushButton* noThanks = AddButton(noThanksRect, {0, 0, 0, 0}, "NO THANKS", 60);
    // Relies on AddButton having appended the caption to m_texts: back() on an empty list is
    // undefined, so the label must not be dropped.
    noThanks->m_texts.back()->SetColor({0.85f, 0.87f, 0.95f, 1.0f});
    noThanksRect->gameObject()->SetActive(false);
    popup->m_noThanksBtn = noThanks;

    RectTransform* nextRect = Rect("Next", buttons, {0.5f, 1}, {0.5f, 1}, {0, 0}, {620, 210});
    UI::PushButton* next = AddButton(nextRect, kGreen, "NEXT", 100);
    nextRect->gameObject()->SetActive(false);
    popup->m_nextBtn = next;

    // The container moves as a whole, so the buttons need no movement of their own. Its vector
    // points down where the window's points up.
    popup->m_btnContainerMove = AddBlock(buttons, {0, -1200});
    popup->m_blockClickGO = AddBlocker(root);
    return popup;
}

}  // namespace Quillo::Content
