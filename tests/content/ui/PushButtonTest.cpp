/*
 * Drives PushButton through real pointer input and checks when it clicks, what feedback a click
 * gives and when the button is available. The PushButtonTest cases build a canvas in the
 * UiSceneFixture, subscribe a counter to the button's onClick, then inject presses and let time
 * run before reading the counter. Expected counts therefore depend on the order of injected events
 * and elapsed seconds. The ad case boots a whole GameHarness instead, because availability comes
 * from the running application and reaches the button some frames after the network state changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Template.h"
#include "engine/services/Device.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/presentation/SoundManager.h"
#include "game/ui/PushButton.h"
#include "game/ui/UISounds.h"
#include "tests/game/ui/UiSceneFixture.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test::pushbutton {

using engine::ui::RectTransform;
using UI::PushButton;

class PushButtonTest : public UiSceneFixture {
protected:
    // Counts the game clicks of a button.
    int* Count(PushButton* b) {
        // Each counter has its own heap allocation, so the pointer handed to the handler and to
        // the test stays valid when a later Count call makes the vector grow.
        counts.push_back(std::make_unique<int>(0));
        int* n = counts.back().get();
        subs.push_back(b->onClick.Subscribe([n] { ++*n; }));
        return n;
    }
    std::vector<std::unique_ptr<int>> counts;
    // Declared after counts and so destroyed before it: the subscriptions go first, then the
    // integers their handlers write to.
    std::vector<engine::Subscription> subs;
};

TEST_F(PushButtonTest, AHeldRepeatButtonClicksAboutTenTimesASecondAfterItsDelay) {
    PushButton* button = nullptr;
    BuildCanvas([&](RectTransform* root) {
        button = MakeButton("Plus", root);
        button->m_repeatOnHold = true;
        // Both values are in seconds: half a second before the first repeat, then a tenth of a
        // second between repeats.
        button->m_holdDelay = 0.5f;
        button->m_holdFrequency = 0.1f;
    });
    int* clicks = Count(button);
    const glm::vec2 at = Screen({0, 0});

    Tap(at);
    EXPECT_EQ(*clicks, 1) << "a short tap clicks once";
    // One second is longer than the 0.5 s hold delay, so an unchanged count shows that the release
    // ended the hold and no repeat was left pending.
    Seconds(1);
    EXPECT_EQ(*clicks, 1);

    auto& events = engine::ui::EventSystem::Get();
    events.InjectPointerDown(0, at);
    // The press itself does not count as a click. After 0.45 s the counter still holds the 1 from
    // the earlier tap. The next 0.1 s brings the hold to 0.55 s, past the first repeat at 0.5 s
    // but short of a second one at 0.6 s, hence exactly 2.
    Seconds(0.45);
    EXPECT_EQ(*clicks, 1) << "nothing repeats before the hold delay";
    EXPECT_TRUE(button->isHolding());
    Seconds(0.1);
    const int first = *clicks;
    EXPECT_EQ(first, 2) << "the first repeat comes right after the delay";
    Seconds(1);
    // One second at 0.1 s intervals is ideally 10 repeats. The band of 8 to 11 leaves room for
    // repeats that can only land on whole frames.
    EXPECT_GE(*clicks - first, 8);
    EXPECT_LE(*clicks - first, 11);
    const int held = *clicks;
    events.InjectPointerUp(0, at);
    // No frame runs between the injected release and this check, so the click must be raised while
    // the event is being handled.
    EXPECT_EQ(*clicks, held + 1) << "the release over the button is a click too";
    EXPECT_FALSE(button->isHolding());
    Seconds(0.5);
    EXPECT_EQ(*clicks, held + 1);
}

TEST_F(PushButtonTest, ARealClickReachesAButtonOnlyWhenItsGroupBlocksRaycasts) {
    struct Case {
        bool blocks;
        int front;
        int back;
    };
    // Both buttons cover the tapped point, with Front later in the hierarchy and so on top. If its
    // group blocks raycasts, Front takes the tap; otherwise the tap falls through to Back. Exactly
    // one of them clicks in either case.
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        PushButton* front = nullptr;
        PushButton* back = nullptr;
        engine::GameObject* canvas = BuildCanvas([&](RectTransform* root) {
            back = MakeButton("Back", root, {0, 0}, {800, 800});
            RectTransform* groupRect = FullScreen("Group", root);
            groupRect->gameObject()->AddComponent<engine::ui::CanvasGroup>()->SetBlocksRaycasts(c.blocks);
            front = MakeButton("Front", groupRect, {0, 0}, {300, 300});
        });
        int* frontClicks = Count(front);
        int* backClicks = Count(back);
        Tap(Screen({0, 0}));
        EXPECT_EQ(*frontClicks, c.front) << "blocksRaycasts " << c.blocks;
        EXPECT_EQ(*backClicks, c.back) << "blocksRaycasts " << c.blocks;
        // Without this the first pass's buttons would still lie under the same screen point during
        // the second pass and could take its tap.
        engine::Object::DestroyImmediate(canvas);
    }
}

TEST_F(PushButtonTest, ClicksNeedInteractabilityAndGiveFeedback) {
    PushButton* button = nullptr;
    engine::GameObject* veil = nullptr;
    SoundManager* sounds = nullptr;
    // The click sound needs a registered clip to refer to; 100 samples at 44100 Hz last about 2.3
    // ms.
    engine::AudioClipRegistry::Get().Register("test.click", engine::AudioBuffer{std::vector<float>(100, 0.5f), 44100});
    BuildCanvas([&](RectTransform* root) {
        root->gameObject()->AddComponent<UI::UISounds>()->m_clicSound.clip = engine::AudioClipRegistry::Get().Find("test.click");
        sounds = root->gameObject()->AddComponent<SoundManager>();
        button = MakeButton("Buy", root);
        button->m_bounceOnClick = true;
        veil = FullScreen("Veil", button->gameObject()->GetComponent<RectTransform>())->gameObject();
        button->m_blackVeilObject = veil;
    });
    int* clicks = Count(button);
    std::vector<bool> changes;
    button->onInteractableChangeAction += [&](bool v) { changes.push_back(v); };
    EXPECT_FALSE(veil->activeSelf());

    button->SetIsInteractable(false);
    EXPECT_FALSE(button->isInteractable());
    EXPECT_TRUE(veil->activeSelf());
    // The haptics object is shared by the whole process, so its count is compared with a baseline.
    // Reading it before the tap on the disabled button means the later check for one more also
    // proves that the disabled tap gave no haptic.
    const int selections = engine::Haptics::Get().playedCount(engine::HapticTypes::Selection);
    Tap(Screen({0, 0}));
    EXPECT_EQ(*clicks, 0);
    EXPECT_EQ(UI::UISounds::Instance()->playedCount(), 0);
    EXPECT_EQ(sounds->playedCount(), 0);

    button->SetIsInteractable(true);
    EXPECT_FALSE(veil->activeSelf());
    Tap(Screen({0, 0}));
    EXPECT_EQ(*clicks, 1);
    EXPECT_EQ(UI::UISounds::Instance()->playedCount(), 1);
    // The click sound goes out through the sound manager, with a selection haptic.
    EXPECT_EQ(sounds->playedCount(), 1);
    EXPECT_EQ(engine::Haptics::Get().playedCount(engine::HapticTypes::Selection), selections + 1);
    // One notification per change, in order; the clicks in between add none.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    Frames(3);
    EXPECT_GT(button->transform()->localScale().x, 1.0f) << "the click bounces the button";
    Seconds(0.3);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
}

// An ad button follows rewarded-video availability, which the application manager polls each second.
TEST(PushButtonAds, AnAdButtonFollowsAvailabilityWithinASecond) {
    GameHarness h;
    h.content.config->application.enableAds = true;
    h.BootAndSettle();
    h.Frames(4);
    PushButton* ad = nullptr;
    engine::Build("AdButton", [&](engine::GameObject& go) {
        ad = go.AddComponent<PushButton>();
        ad->m_adButton = true;
    });
    ASSERT_TRUE(ad->gameObject()->activeSelf());
    EXPECT_TRUE(ad->isInteractable());

    // Returns the number of the first frame on which the button has the wanted state, counting
    // from 1. If 120 frames pass without it, 999 is returned, which fails the comparison with 61.
    auto framesUntil = [&](bool wanted) {
        for (int i = 1; i <= 120; ++i) {
            h.Frames(1);
            if (ad->isInteractable() == wanted) return i;
        }
        return 999;
    };
    engine::Device::Get().SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The change may come just after a poll, so the wait can be a whole interval: 60 frames for
    // the second and one more for the rounding.
    EXPECT_LE(framesUntil(false), 61) << "offline: not interactable within a second";
    engine::Device::Get().SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_LE(framesUntil(true), 61) << "back online within a second";

    // With ads off a rewarded-video button does not exist.
    h.content.config->application.enableAds = false;
    PushButton* hidden = nullptr;
    engine::Build("AdButtonOff", [&](engine::GameObject& go) {
        hidden = go.AddComponent<PushButton>();
        hidden->m_adButton = true;
    });
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    // A change in reachability followed by 2.5 s spans at least two polls, and neither may bring
    // the hidden button back.
    engine::Device::Get().SetInternetReachability(engine::NetworkReachability::NotReachable);
    h.Seconds(2.5);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

}  // namespace Quillo::test::pushbutton
