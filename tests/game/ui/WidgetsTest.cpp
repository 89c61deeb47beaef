// The smaller pieces: blocks, damped moves, the counting label, the fades and the splash screen.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/FXManager.h"
#include "game/ui/BlackScreen.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/OptionsTopCanvas.h"
#include "game/ui/RectTransformPositionsLerp.h"
#include "game/ui/UICurrencyUpdater.h"
#include "tests/game/ui/UiSceneFixture.h"

namespace Quillo::test::widgets {

using engine::ui::RectTransform;

using WidgetsTest = UiSceneFixture;

// The hidden place is the authored one plus the offset: (10, 300) + (0, -500) = (10, -200). The
// authored place has to be set before the component wakes, and both ends are then compared
// exactly.
TEST_F(WidgetsTest, ABlockSlidesAndFadesBetweenItsAuthoredAndHiddenPlaces) {
    MoveAndFadeRectTransform* block = nullptr;
    BuildCanvas([&](RectTransform* root) {
        RectTransform* rt = RectTransform::Create("Block", root);
        rt->SetAnchoredPosition({10, 300});
        block = rt->gameObject()->AddComponent<MoveAndFadeRectTransform>();
        block->m_canvasGroup = rt->gameObject()->AddComponent<engine::ui::CanvasGroup>();
        block->m_HideOffset = {0, -500};
    });
    auto* rt = block->gameObject()->GetComponent<RectTransform>();
    int fades = 0;
    // Counts finished animations only: the instant hide leaves it at 0 and the animated show
    // brings it to 1.
    block->onTweenFinishAction += [&] { ++fades; };
    block->SetVisible(false, true);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, -200));
    EXPECT_FLOAT_EQ(block->m_canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(fades, 0) << "an instant change is no fade";
    block->SetVisible(1, false);
    EXPECT_TRUE(block->IsVisible());
    // At 15 frames the block must be strictly between the two places, and by 33 it has arrived.
    Seconds(0.25);
    EXPECT_GT(rt->anchoredPosition().y, -200.0f);
    EXPECT_LT(rt->anchoredPosition().y, 300.0f);
    Seconds(0.3);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 300));
    EXPECT_FLOAT_EQ(block->m_canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(fades, 1);
}

TEST_F(WidgetsTest, TheOptionsBarEasesToItsPositionAndSnaps) {
    OptionsTopCanvas* bar = nullptr;
    RectTransform* rt = nullptr;
    BuildCanvas([&](RectTransform* root) {
        rt = RectTransform::Create("Bar", root);
        rt->SetAnchoredPosition({0, 400});
        auto* lerp = rt->gameObject()->AddComponent<RectTransformPositionsLerp>();
        // Index 0 is the place off to the side and index 1 the shown one, so SetVisible(true)
        // heads for (0, 0).
        lerp->m_poses = {{0, 400}, {0, 0}};
        lerp->m_damp = 10;
        // Damping covers a fraction of what remains each frame and would not land exactly on the
        // target by itself. Within this distance the bar is put on it, which makes the exact
        // comparison below possible.
        lerp->m_minOffsetToValidate = 1;
        bar = rt->gameObject()->AddComponent<OptionsTopCanvas>();
        bar->m_posLerp = lerp;
    });
    bar->SetVisible(true);
    EXPECT_TRUE(bar->Visible());
    Frames(1);
    const float first = rt->anchoredPosition().y;
    // One frame covers 10/60 of the 400 units, leaving about 333.3. At that rate the remainder
    // falls below 1 after some 33 frames, well inside the following second.
    EXPECT_NEAR(first, 400.0f * (1 - 10.0f / 60.0f), 1.0f) << "a tenth-second damping per frame";
    Seconds(1);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 0)) << "snapped once close enough";
    EXPECT_FALSE(bar->m_posLerp->inMove());
    // The instant form moves the bar within the call, so no frame is stepped before the check.
    bar->m_posLerp->SetPos(0, true);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 400));
}

TEST_F(WidgetsTest, TheCountingLabelRunsToItsTargetAndSaysSo) {
    UI::UICurrencyUpdater* updater = nullptr;
    BuildCanvas([&](RectTransform* root) {
        RectTransform* rt = RectTransform::Create("Count", root);
        rt->gameObject()->AddComponent<engine::ui::Text>();
        updater = rt->gameObject()->AddComponent<UI::UICurrencyUpdater>();
    });
    int ended = 0;
    auto sub = updater->onAnimationEndEvent.Subscribe([&] { ++ended; });
    updater->SetAmount(1000);
    EXPECT_EQ(updater->field->text(), "1,000");
    // Values and the animate flag are handed over here, and TriggerUpdate then starts the run with
    // its duration.
    updater->UpdateValue(1000, 3000, true);
    updater->TriggerUpdate(1.0f);
    Seconds(0.5);
    EXPECT_TRUE(updater->isCounting());
    // Halfway through one second the label should show 1000 + 2000 / 2 = 2000. It moves about 33
    // per frame, so the tolerance of 60 allows for just under two frames.
    EXPECT_NEAR(static_cast<double>(updater->currentDisplayed), 2000.0, 60.0);
    Seconds(0.6);
    EXPECT_EQ(updater->field->text(), "3,000");
    EXPECT_EQ(ended, 1);
    updater->UpdateValue(3000, 12, false);
    updater->TriggerUpdate(1.0f);
    EXPECT_EQ(updater->field->text(), "12") << "without animation it is written at once";
}

// The finish actions are static and drop their handlers once they have fired, so code that wants
// every fade must subscribe again each time.
TEST_F(WidgetsTest, FadesAnnounceTheirEndOnceAndASecondServiceRemovesItself) {
    FXManager* fx = nullptr;
    engine::ui::Image* curtain = nullptr;
    UI::BlackScreen* black = nullptr;
    BuildCanvas([&](RectTransform* root) {
        curtain = RectTransform::Create("Curtain", root)->gameObject()->AddComponent<engine::ui::Image>();
        fx = RectTransform::Create("FX", root)->gameObject()->AddComponent<FXManager>();
        fx->m_fadeImg = curtain;
        black = RectTransform::Create("Black", root)->gameObject()->AddComponent<engine::ui::Image>()->gameObject()->AddComponent<UI::BlackScreen>();
    });
    // Held through a Ref, which turns false when its object is destroyed, where a plain pointer
    // would dangle. The frame after it gives the destruction time to happen.
    engine::Ref<engine::GameObject> second(
        BuildCanvas([](RectTransform* root) { root->gameObject()->AddComponent<FXManager>(); }));
    Frames(1);
    EXPECT_FALSE(second) << "the second service destroyed its object";
    EXPECT_EQ(FXManager::Instance(), fx);
    EXPECT_FALSE(curtain->gameObject()->activeSelf());

    int in = 0;
    int out = 0;
    FXManager::onFadeInFinishedAction += [&] { ++in; };
    FXManager::onFadeOutFinishedAction += [&] { ++out; };
    // The 0.2 s delay and the 0.5 s fade end together at 0.7 s, between the checks at 0.6 s and
    // 0.8 s.
    fx->FadeIn(0.2f);
    Seconds(0.6);
    EXPECT_EQ(in, 0) << "the fade waits its delay";
    Seconds(0.2);
    EXPECT_EQ(in, 1);
    fx->FadeOut();
    Seconds(0.6);
    // A second fade in runs to its end here purely to show that the spent handler is not called
    // again.
    fx->FadeIn();
    Seconds(0.6);
    EXPECT_EQ(in, 1) << "one-shot";
    EXPECT_EQ(out, 1);

    int shown = 0;
    auto sub = black->onShowComplete.Subscribe([&] { ++shown; });
    // The black screen is inactive until Show and is switched off again when Hide has finished, so
    // it covers nothing in between.
    EXPECT_FALSE(black->gameObject()->activeSelf());
    black->Show(0.3f);
    Seconds(0.4);
    EXPECT_EQ(shown, 1);
    black->Hide(0.3f);
    Seconds(0.4);
    EXPECT_FALSE(black->gameObject()->activeSelf());
}

// The static calls act on the screen built here, so it must exist first. While the splash is up,
// Hide has no effect and only HideSplashScreen ends it; afterwards Show and Hide take effect
// immediately.
TEST_F(WidgetsTest, TheSplashStaysItsDurationThenGivesWayToTheLoader) {
    UI::LoadingScreen* screen = nullptr;
    engine::GameObject* loader = nullptr;
    engine::Build("LoadingScreen", [&](engine::GameObject& go) {
        go.AddComponent<engine::ui::Canvas>();
        screen = go.AddComponent<UI::LoadingScreen>();
        auto* root = RectTransform::Of(&go);
        screen->m_frontImg = RectTransform::Create("Front", root)->gameObject()->AddComponent<engine::ui::Image>();
        screen->m_backImg = RectTransform::Create("Back", root)->gameObject()->AddComponent<engine::ui::Image>();
        loader = RectTransform::Create("Loader", root)->gameObject();
        // Starts inactive, so finding it active later proves that ending the splash switched it
        // on.
        loader->SetActive(false);
        screen->m_loader = loader;
    });
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    UI::LoadingScreen::ShowSplashScreen();
    EXPECT_TRUE(UI::LoadingScreen::splashShown());
    UI::LoadingScreen::Hide();
    EXPECT_TRUE(screen->gameObject()->activeSelf()) << "Hide leaves the splash alone";
    UI::LoadingScreen::HideSplashScreen();
    Seconds(0.3);
    EXPECT_FALSE(UI::LoadingScreen::splashShown());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(loader->activeSelf());
    UI::LoadingScreen::Show("Loading");
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    UI::LoadingScreen::Hide();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

}  // namespace Quillo::test::widgets
