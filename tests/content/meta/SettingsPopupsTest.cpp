// The settings and the smaller menu popups in the booted game, driven by taps, typed text and the
// back key: what each choice saves, the rating request's two steps and answers, leaving the game
// through the saving quit, the offline earnings paid once, and the network alert's slide-out.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/scene/World.h"
#include "engine/services/Haptics.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"
#include "game/meta/GDPRPopup.h"
#include "game/meta/LeaveGamePopup.h"
#include "game/meta/NetworkAlertPopup.h"
#include "game/meta/OfflineEarningNotificationPopup.h"
#include "game/meta/OfflineEarningPopup.h"
#include "game/meta/RatingPopup.h"
#include "game/meta/SettingsPopup.h"
#include "game/presentation/FXManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/core/ThemeProfile.h"
#include "game/helpers/MathHelper.h"
#include "game/ui/MenuNavigation.h"
#include "game/ui/PushButton.h"
#include "tests/content/screens/ScreensFixture.h"
#include "tests/game/ui/KeyPress.h"

namespace Quillo::test::settings {

using Scene::MainScene::UI::LeaveGamePopup;
using Scene::MainScene::UI::NetworkAlertPopup;
using Scene::MainScene::UI::OfflineEarningNotificationPopup;
using Scene::MainScene::UI::OfflineEarningPopup;
using Scene::MainScene::UI::RatingPopup;
using Scene::MainScene::UI::SettingsPopup;
using Saved = GameDatas::SavedDatas;
using Prefs = GameDatas::PlayerPrefDatas;

struct PopupsFixture : ScreensFixture {
    template <typename T>
    T* Active() const {
        return dynamic_cast<T*>(ui()->activePopup());
    }
    SettingsPopup* OpenSettings() {
        Tap(panel()->m_settingsBtn.get());
        h.Seconds(0.5);  // shown: its buttons take taps
        return Active<SettingsPopup>();
    }
    // A new name typed into the field, ended with Enter.
    void TypeName(SettingsPopup& s, const std::string& typed) {
        Tap(s.m_inputNameBtn.get());
        if (!typed.empty()) engine::ui::EventSystem::Get().InjectTextInput(typed);
        engine::ui::EventSystem::Get().InjectKey(engine::ui::UIKey::Enter);
        h.Frames(2);
    }
};

TEST(SettingsPopup, EveryChoiceTakesEffectAndComesBackFromTheSavedPreferences) {
    PopupsFixture f;
    SettingsPopup* s = f.OpenSettings();
    ASSERT_NE(s, nullptr) << "the home screen's settings button opens the settings";
    EXPECT_EQ(s->m_vibrationText->text(), "VIBRATIONS: ON");

    f.Tap(s->m_vibrationBtn.get());
    EXPECT_EQ(s->m_vibrationText->text(), "VIBRATIONS: OFF");
    EXPECT_FALSE(engine::Haptics::Get().hapticsActive()) << "the service is switched off with the setting";

    // Typed text shows in upper case while typing, and is stored so.
    f.Tap(s->m_inputNameBtn.get());
    engine::ui::EventSystem::Get().InjectTextInput("zoé");
    EXPECT_EQ(s->m_inputNameField->text(), "ZOÉ");
    engine::ui::EventSystem::Get().InjectKey(engine::ui::UIKey::Enter);
    f.h.Frames(2);
    EXPECT_EQ(f.h.datas().playerName(), "ZOÉ");
    EXPECT_EQ(f.panel()->m_playerNameText->text(), "ZOÉ") << "the home screen shows the new name";

    for (int i = 0; i < 3; ++i) f.Tap(s->m_musicDownBtn.get());
    for (int i = 0; i < 12; ++i) f.Tap(s->m_sfxDownBtn.get());
    f.Tap(s->m_sfxUpBtn.get());
    EXPECT_EQ(s->m_musicText->text(), "MUSIC 70%");
    EXPECT_EQ(s->m_sfxText->text(), "EFFECTS 10%") << "stops at 0, then one step up";
    f.Tap(s->m_soundBtn.get());
    f.Tap(s->m_reducedMotionBtn.get());
    f.Tap(s->m_paletteBtn.get());
    EXPECT_EQ(s->m_soundText->text(), "SOUND: OFF");
    EXPECT_EQ(s->m_reducedMotionText->text(), "REDUCED MOTION: ON");
    EXPECT_EQ(s->m_paletteText->text(), "COLOURS: COLOUR-BLIND");
    const ThemeProfile* theme = f.h.content.assets->theme();
    ASSERT_NE(theme, nullptr);
    ASSERT_EQ(theme->colorBlindColorTheme.colorPresets.size(), s->m_paletteSwatches.size());
    for (std::size_t slot = 0; slot < s->m_paletteSwatches.size(); ++slot) {
        EXPECT_EQ(s->m_paletteSwatches[slot]->color(), theme->colorBlindColorTheme.colorPresets[slot].mainColor);
        EXPECT_EQ(ThemeManager::CurrentPreset(static_cast<int>(slot)), &theme->colorBlindColorTheme.colorPresets[slot])
            << "portals and the mount take the colour-blind presets";
    }

    ASSERT_TRUE(f.h.datas().SaveDatas());
    engine::Preferences::ResetShared();  // as the next launch reads them
    const Prefs prefs = Prefs::LoadDatas();
    EXPECT_FALSE(prefs.vibrationActive);
    EXPECT_FALSE(prefs.soundActive);
    EXPECT_FLOAT_EQ(prefs.musicVolume, 0.7f);
    EXPECT_FLOAT_EQ(prefs.sfxVolume, 0.1f);
    EXPECT_TRUE(prefs.reducedMotion);
    EXPECT_TRUE(prefs.colorBlindPalette);
    EXPECT_EQ(Saved::LoadDatas().playerName, "ZOÉ");
}

// What the name field makes of what is typed: an empty, blank or unreadable entry keeps the name.
TEST(SettingsPopup, TheNameIsUpperCaseBoundedAndKeptForAnEmptyOrBrokenEntry) {
    PopupsFixture f;
    SettingsPopup* s = f.OpenSettings();
    ASSERT_NE(s, nullptr);
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"ada lovelace", "ADA LOVELACE"},
        {"", "ADA LOVELACE"},
        {"   ", "ADA LOVELACE"},
        {"\xC3\x28", "ADA LOVELACE"},      // a cut two-byte sequence
        {"\xED\xA0\x80", "ADA LOVELACE"},  // a lone surrogate
        {"\xC0\xAF", "ADA LOVELACE"},      // an overlong slash
        {"abcdefghijklmnop", "ABCDEFGHIJKL"},
        {"  max  ", "MAX"},  // spaces around a name are no part of it
        {"œuf ÿ", "ŒUF Ÿ"},
    };
    for (const Case& c : cases) {
        f.TypeName(*s, c.typed);
        EXPECT_EQ(f.h.datas().playerName(), c.stored) << '"' << c.typed << '"';
        EXPECT_EQ(s->m_inputNameField->text(), c.stored) << "the field shows the stored name again";
    }
}

TEST(SettingsPopup, ReducedMotionStillsShakesAndPunchesButKeepsTheirTiming) {
    PopupsFixture f;
    f.h.datas().SetReducedMotion(true);
    EXPECT_FALSE(FXManager::MotionEffectsAllowed());
    engine::Transform* t = f.panel()->m_settingsBtn->transform();
    const glm::vec3 scale = t->localScale();
    bool completed = false;
    engine::Tweens::DOPunchScale(t, glm::vec3(0.5f), 0.3f, 10, 1.0f).OnComplete([&completed] { completed = true; });
    for (int i = 0; i < 10; ++i) {
        f.h.Frames(1);
        EXPECT_EQ(t->localScale(), scale);
    }
    f.h.Seconds(0.2);
    EXPECT_TRUE(completed);
    f.h.datas().SetReducedMotion(false);
    EXPECT_TRUE(FXManager::MotionEffectsAllowed());
    engine::Tweens::DOPunchScale(t, glm::vec3(0.5f), 0.3f, 10, 1.0f);
    f.h.Frames(3);
    EXPECT_NE(t->localScale(), scale) << "with motion allowed the punch moves again";
}

// The rating request is the prompt's presenter: "yes" leads to the rate step, and each way out
// reports its answer (rate, later, never); back answers for the step it is on.
TEST(RatingPopup, TwoStepsAndTheAnswersOfItsButtonsAndOfBack) {
    PopupsFixture f;
    auto& prompt = engine::RatingPrompt::Get();
    auto* popup = f.ui()->GetPopup<RatingPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(prompt.alertPresenter(), popup) << "installed by the main scene manager";
    const int asked = f.h.datas().rateboxShown();
    const auto answers = [&prompt] {
        return std::array<int, 3>{prompt.answerCount(engine::RatingAnswer::Positive), prompt.answerCount(engine::RatingAnswer::Neutral),
                                  prompt.answerCount(engine::RatingAnswer::Negative)};
    };
    const auto before = answers();
    auto show = [&] {
        EXPECT_TRUE(prompt.ShowAlert());
        f.h.Seconds(0.6);
        ASSERT_EQ(f.Active<RatingPopup>(), popup);
        EXPECT_TRUE(popup->m_likeLayout->activeSelf());
        EXPECT_FALSE(popup->rateLayoutShown());
    };

    show();
    f.Tap(popup->m_yesLikeButton.get());
    EXPECT_TRUE(popup->rateLayoutShown());
    EXPECT_FALSE(popup->m_likeLayout->activeSelf());
    EXPECT_EQ(popup->stars().size(), 5u);
    f.Tap(popup->m_yesRateButton.get());
    EXPECT_EQ(f.h.datas().rateboxShown(), asked + 1);
    f.h.Seconds(0.6);
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    show();
    f.Tap(popup->m_yesLikeButton.get());
    f.ui()->Back();
    f.h.Seconds(0.6);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "back on the rate step: later";

    show();
    f.ui()->Back();
    f.h.Seconds(0.6);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "back on the first step: never";
    const auto after = answers();
    EXPECT_EQ(after[0] - before[0], 1);
    EXPECT_EQ(after[1] - before[1], 1);
    EXPECT_EQ(after[2] - before[2], 1);
    EXPECT_FALSE(prompt.ShowAlert()) << "after never, it does not ask again";
    EXPECT_EQ(f.h.datas().rateboxShown(), asked + 1);
    prompt.Reset();
}

// Back on the home screen does nothing; back at a root whose panel lets it go asks first, and
// leaving quits through the normal path, which saves.
TEST(LeaveGamePopup, BackAtTheRootAsksAndLeavingQuitsThroughTheSave) {
    PopupsFixture f;
    f.ui()->Back();
    f.h.Frames(2);
    EXPECT_EQ(f.ui()->activePopup(), nullptr) << "the home screen keeps back to itself";

    f.ui()->Back(true);
    f.h.Seconds(0.5);
    auto* popup = f.Active<LeaveGamePopup>();
    ASSERT_NE(popup, nullptr);
    f.Tap(popup->declineButton());
    f.h.Seconds(0.6);
    EXPECT_EQ(f.ui()->activePopup(), nullptr);
    EXPECT_FALSE(f.h.world.quitRequested());

    ASSERT_TRUE(f.h.datas().SetPlayerName("LEAVER"));
    f.ui()->Back(true);
    f.h.Seconds(0.5);
    ASSERT_EQ(f.Active<LeaveGamePopup>(), popup);
    f.Tap(popup->confirmButton());
    EXPECT_TRUE(f.h.world.quitRequested());
    f.h.world.Quit();  // what the frame loop does on the request
    EXPECT_EQ(Saved::LoadDatas().playerName, "LEAVER");
}

TEST(OfflineEarningPopup, PaysOnceWhateverIsPressedAndCannotBeDismissed) {
    PopupsFixture f;
    auto* popup = f.ui()->OpenPopup<OfflineEarningPopup>();
    ASSERT_NE(popup, nullptr);
    popup->SetValue(1500);
    EXPECT_EQ(popup->m_coinGainText->text(), "$ " + Helpers::MathHelper::ConvertToEngineeringNotation(1500, 3, 3));
    f.h.Seconds(0.6);
    const std::uint64_t balance = f.h.datas().softCurrency();
    f.ui()->Back();
    f.h.Frames(2);
    EXPECT_EQ(f.ui()->activePopup(), popup) << "back does not dismiss it";

    f.Tap(popup->m_collectCoinsButton.get());
    f.Tap(popup->m_collectCoinsButton.get());
    popup->OnCollectCoins();
    popup->OnCollectVideoEnd(RewardedVideoEvent::Rewarded);  // a late video result pays nothing more
    f.h.Seconds(0.6);
    EXPECT_EQ(f.h.datas().softCurrency(), balance + 1500);
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    // The doubled collect, from an ad provider's result; a failure first gives the buttons back.
    f.ui()->OpenPopup<OfflineEarningPopup>();
    popup->SetValue(1000);
    f.h.Seconds(0.6);
    popup->OnCollectVideoEnd(RewardedVideoEvent::Failed);
    EXPECT_TRUE(popup->m_collectCoinsButton->isInteractable());
    popup->OnCollectVideoEnd(RewardedVideoEvent::Rewarded);
    popup->OnCollectVideoEnd(RewardedVideoEvent::Closed);
    f.h.Seconds(0.6);
    EXPECT_EQ(f.h.datas().softCurrency(), balance + 1500 + 2000);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST(OfflineEarningNotificationPopup, AcceptingSavesTheChoiceAndCloses) {
    PopupsFixture f;
    auto* popup = f.ui()->OpenPopup<OfflineEarningNotificationPopup>();
    ASSERT_NE(popup, nullptr);
    f.h.Seconds(0.6);
    f.Tap(popup->confirmButton());
    f.h.Seconds(0.6);
    EXPECT_TRUE(f.h.datas().enableOENotifications());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST(NetworkAlertPopup, DimsTheScreenThenSlidesOutAndCloses) {
    PopupsFixture f;
    auto* popup = f.ui()->OpenPopup<NetworkAlertPopup>();
    ASSERT_NE(popup, nullptr);
    f.h.Seconds(0.8);
    EXPECT_NEAR(popup->m_background->color().a, 0.45f, 1e-3f);
    const float restY = popup->m_panel->anchoredPosition().y;
    f.Tap(popup->m_closeAnimButton.get());
    f.h.Seconds(0.6);
    EXPECT_EQ(popup->m_panel->anchoredPosition().y, restY) << "it waits 0.7 s before going";
    f.h.Seconds(0.8);
    EXPECT_NEAR(popup->m_panel->anchoredPosition().y, restY + popup->panelContainerScreenYDelta(), 1.0f);
    EXPECT_LT(popup->panelContainerScreenYDelta(), -1000.0f) << "out by the popup's full height";
    f.h.Seconds(0.6);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// The consent question answers once; its link opens only a web address.
TEST(GDPRPopup, AnswersOnceAndOpensOnlyAWebAddress) {
    PopupsFixture f;
    auto* popup = f.ui()->GetComponentInChildren<UI::GDPRPopup>(true);
    ASSERT_NE(popup, nullptr);
    popup->gameObject()->SetActive(true);
    f.h.Frames(2);
    int yes = 0, no = 0;
    popup->onGDPRAnswered = [&](bool accepted) { ++(accepted ? yes : no); };
    f.Tap(popup->m_acceptButton.get());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    popup->OnDecline();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0) << "the callback is used up by the first answer";

    auto& opener = engine::UrlOpener::Get();
    opener.Reset();
    popup->gameObject()->SetActive(true);
    f.Tap(popup->m_privacyPolicyLinkButton.get());
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0], popup->m_privacyPolicyLink);
    popup->m_privacyPolicyLink = "file:///etc/passwd";
    EXPECT_FALSE(popup->OpenPrivacyPolicy());
    EXPECT_EQ(opener.opened().size(), 1u);
    opener.Reset();
}

}  // namespace Quillo::test::settings

namespace Quillo::test::settings {

// Letters typed into the name are text: W, A, S, D, Space and Enter do not drive the keyboard
// focus meanwhile, nor press a button as the Enter that ends the edit comes up.
TEST(SettingsPopup, KeysTypedIntoTheNameDoNotDriveTheMenuFocus) {
    PopupsFixture f;
    SettingsPopup* s = f.OpenSettings();
    ASSERT_NE(s, nullptr);
    auto* nav = f.ui()->GetComponent<UI::MenuNavigation>();
    ASSERT_NE(nav, nullptr);
    PressKey(f.h.world, engine::KeyCode::DownArrow);  // the keys take over: a button has the frame
    engine::ui::Selectable* framed = nav->focused();
    ASSERT_NE(framed, nullptr);
    s->OnClickInput();  // what EDIT does: the field takes the keys
    for (engine::KeyCode key : {engine::KeyCode::S, engine::KeyCode::D, engine::KeyCode::Space}) {
        PressKey(f.h.world, key);
        EXPECT_EQ(nav->focused(), framed);
    }
    engine::ui::EventSystem::Get().InjectTextInput("sd ");
    engine::Input::SetKeyState(engine::KeyCode::Return, true);
    engine::ui::EventSystem::Get().InjectKey(engine::ui::UIKey::Enter);
    f.h.Frames(1);
    engine::Input::BeginFrame();
    engine::Input::SetKeyState(engine::KeyCode::Return, false);
    f.h.Frames(2);
    EXPECT_EQ(f.h.datas().playerName(), "SD");
    EXPECT_EQ(nav->focused(), framed);
    EXPECT_EQ(f.ui()->activePopup(), s) << "Enter ended the edit and pressed nothing";
}

}  // namespace Quillo::test::settings
