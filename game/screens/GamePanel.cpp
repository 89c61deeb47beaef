/*
 * Drives the in-run display. Showing the panel clears the run's counters, draws the opponent's
 * pace and starts the first hint countdown; hiding it stops the hint countdowns and fades the
 * blocks out. In between, events subscribed in Awake bring in coins, fever steps, points, keys,
 * the finisher and the level end, while Update moves the progress bar, the lesson lines and the
 * simulated opponent, but only in the InGame state. Blocks that are missing or switched off are
 * mostly skipped, so a layout may leave them out. Each hint has one countdown routine, which
 * shares its timer member with the touch handler.
 */
#include "game/screens/GamePanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/screens/ScreenRandom.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/RunFeed.h"
#include "game/level/RunnerLevel.h"
#include "game/elements/CollectibleKey.h"
#include "game/level/LevelGenerationManager.h"
#include "game/player/PlayerController.h"
#include "game/screens/LessonHints.h"
#include "game/meta/HUDKey.h"
#include "game/player/InputManager.h"
#include "game/player/SlideArea.h"
#include "game/screens/CircularFeverGauge.h"
#include "game/screens/LevelGaugeProgression.h"
#include "game/screens/LosePopup.h"
#include "game/screens/MainPanel.h"
#include "game/screens/WinPanel.h"
#include "game/screens/VsPlayerGauge.h"
#include "game/screens/VsPlayerInfo.h"
#include "game/ui/AUIManager.h"
#include "game/ui/HomeTransition.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/MoneyTopCanvas.h"
#include "game/ui/MoveAndFadeRectTransform.h"
#include "game/ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

namespace {

using State = GameManager::GameState;

constexpr int kMaxKeys = 3;

// Looks at the object's own active flag, not at its parents, so a block still counts as present
// while the whole panel is inactive.
bool ObjectActive(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

// Without a GameManager the state reads as InMenu, so Update does nothing and the hint countdowns
// do not run down.
State CurrentState() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->gameState() : State::InMenu;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// LessonHints, and unique_ptr needs the complete type to delete it.
GamePanel::GamePanel() : m_lessonHints(std::make_unique<LessonHints>()) {}
GamePanel::~GamePanel() = default;

float GamePanel::OpponentInterval(float runTime, int playerScore, float paceFactor, float jitter) {
    // The player's mean time per point so far; before the first point, a calm default.
    const float playerInterval = playerScore > 0 ? runTime / static_cast<float>(playerScore) : kOpponentFirstInterval;
    // A pace factor below 1 makes the opponent quicker than the player. With 10 s and 5 points the
    // mean is 2 s; pace 0.85 and jitter 0.6 give 1.02 s. With 60 s and a single point the product
    // goes far over the upper bound and is cut to 6 s.
    return std::clamp(playerInterval * paceFactor * jitter, kOpponentMinInterval, kOpponentMaxInterval);
}

int GamePanel::m_keyCollectedInLevel() const {
    const GameManager* gm = GameManager::Instance();
    const Level* level = gm ? gm->currentLevel() : nullptr;
    return level ? level->keyCollected() : 0;
}

// True when at least one hint block is active and has a no-touch countdown. Awake asks this once,
// to decide whether touches on the slide area matter.
bool GamePanel::UsesTutorial() const {
    return (ObjectActive(m_tutorialFade.get()) && m_timeWithoutInputToTutorial != -1) ||
           (ObjectActive(m_finisherTutorialFade.get()) && m_timeWithoutInputToTutorialFinisher != -1);
}

void GamePanel::Awake() {
    AUIPanel::Awake();
    ResetToHiddenValue();
    if (m_homeBtn) subscriptions += m_homeBtn->onClick.Subscribe([this] { OnClickHomeBtn(); });
    // Held while hidden too: a level end always opens the next screen.
    subscriptions += GameManager::onLevelEnd.Subscribe([this](bool win) { OnLevelEnd(win); });
    subscriptions += CollectibleKey::onKeyCollected.Subscribe([this] { OnKeyCollected(); });
    subscriptions += RunnerLevel::onReachFinisher.Subscribe([this] { OnReachFinisher(); });
    subscriptions += RunFeed::onCurrencyGain.Subscribe([this](int gain) { OnCurrencyUpdate(gain); });
    subscriptions += RunFeed::onFeverGain.Subscribe([this] { UpdateFeverGauge(); });
    subscriptions += RunFeed::onPlayerScore.Subscribe([this] { OnScoreChanged(true, 1); });
    if (m_slideArea && UsesTutorial()) {
        m_slideAreaSubscription = m_slideArea->onPointerDownAction.Subscribe([this] { OnInputDoneResetTutorialTimer(); });
    }
}

// The touch callback captures this panel, so it is dropped before the panel goes away.
void GamePanel::OnDestroy() { m_slideAreaSubscription.Reset(); }

void GamePanel::OnEnable() {
    // OnClickHomeBtn turns clicks off and nothing else in this class turns them on again, so each
    // enable has to.
    SetCanClick(true);
    if (m_circularFeverGauge) m_circularFeverGauge->ResetAll();
}

void GamePanel::ResetToHiddenValue() {
    SetContainerVisible(false, true);
    for (MoveAndFadeRectTransform* block : {m_tutorialFade.get(), m_finisherTutorialFade.get(), m_lessonHintFade.get(),
                                            m_keyContainerMoveAndFade.get(), m_feverGaugeMoveAndFade.get()}) {
        if (ObjectActive(block)) block->SetVisible(false, true);
    }
}

engine::Routine GamePanel::ShowPanelCR(float delay, bool instant) {
    if (auto* manager = UIManager()) manager->HideTopCanvas<MoneyTopCanvas>();
    if (delay != 0) co_await engine::WaitForSeconds(delay);

    const GameDatas* data = gameData();
    // The number shown is the level being played: with 4 levels done the text reads LEVEL 5 and
    // the bar runs from 5 to 6.
    const int levelNumber = GameManager::LevelsDoneShown(data) + 1;
    if (m_levelText) m_levelText->SetText("LEVEL " + std::to_string(levelNumber));
    // The bar runs from this level to the next.
    if (ObjectActive(m_levelGaugeProgression.get())) {
        m_levelGaugeProgression->SetTexts(std::to_string(levelNumber), std::to_string(levelNumber + 1));
    }
    if (ObjectActive(m_keyContainerMoveAndFade.get())) {
        const int held = data ? data->keyCount() : 0;
        for (std::size_t i = 0; i < m_hudKeys.size(); ++i) {
            // Icon i is lit from i + 1 stored keys on, so 2 stored keys light icons 0 and 1 and
            // put out the rest. Keys picked up during the run are lit later by KeyCollectedCR.
            if (HUDKey* key = m_hudKeys[i].get()) key->SetVisible(held >= static_cast<int>(i) + 1, true);
        }
    }
    if (ObjectActive(m_feverGaugeMoveAndFade.get())) m_feverGaugeMoveAndFade->SetVisible(true, instant);

    m_scores = {0, 0};
    m_currentCurrencyGained = 0;
    if (m_currencyCounter) m_currencyCounter->SetCurrencyInstant(0, "", true, "0");
    OnLevelProgressionUpdate(0);
    m_runTime = 0;
    m_opponentPace = ScreenRandom().Range(kOpponentPaceMin, kOpponentPaceMax);
    // With no time and no points yet the base is the 2.5 s default, so the first point comes after
    // 1.275 s (pace 0.85, jitter 0.6) to 4.2 s (1.2 and 1.4).
    m_opponentTimer = OpponentInterval(0, 0, m_opponentPace, ScreenRandom().Range(kJitterMin, kJitterMax));

    SetContainerVisible(true, instant);
    PrepareLessonHints();

    if (ObjectActive(m_tutorialFade.get())) {
        // The opening hint has its own delay when it is asked for; otherwise it waits for the
        // no-touch time. With neither, no countdown starts.
        if (m_showTutorialOnShowPanel) {
            m_tutorialTimer = m_showTutorialDelay;
            StartTutorialCountdown(false);
        } else if (m_timeWithoutInputToTutorial != -1) {
            m_tutorialTimer = m_timeWithoutInputToTutorial;
            StartTutorialCountdown(false);
        }
    }

    const std::string playerName = data ? data->playerName() : std::string("PLAYER");
    if (ObjectActive(m_vsPlayerGaugeInfo.get())) m_vsPlayerGaugeInfo->Init(playerName);
    if (ObjectActive(m_vsPlayerInfo.get())) m_vsPlayerInfo->Init(playerName);

    if (!instant) co_await m_showDurationWFS;
    OnShowFinished();
}

engine::Routine GamePanel::HidePanelCR(float delay, bool instant) {
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (auto* manager = UIManager()) manager->HideTopCanvas<MoneyTopCanvas>();
    SetContainerVisible(false, instant);
    if (ObjectActive(m_tutorialFade.get())) {
        // The countdown is stopped before the block is hidden, or it could run out later and show
        // the hint on a hidden panel.
        StopCoroutine(m_showTutorialRoutine);
        if (m_tutorialFade->IsVisible()) m_tutorialFade->SetVisible(false, instant);
    }
    if (ObjectActive(m_finisherTutorialFade.get())) {
        StopCoroutine(m_showFinisherTutorialRoutine);
        if (m_finisherTutorialFade->IsVisible()) m_finisherTutorialFade->SetVisible(false, instant);
    }
    HideLessonHint(instant);
    if (ObjectActive(m_keyContainerMoveAndFade.get()) && m_keyContainerMoveAndFade->IsVisible()) {
        m_keyContainerMoveAndFade->SetVisible(false, instant);
    }
    if (ObjectActive(m_feverGaugeMoveAndFade.get())) m_feverGaugeMoveAndFade->SetVisible(false, instant);
    // Unlike the show routine, this waits the full hide time even when instant.
    co_await m_hideDurationWFS;
    OnHideFinished();
}

// ---- hints ----------------------------------------------------------------------------------

void GamePanel::StartTutorialCountdown(bool finisher) {
    // The reference picks which stored handle is replaced, so stopping the old routine first keeps
    // one countdown per hint. While the object is inactive in the hierarchy the old one is stopped
    // and no new one starts.
    engine::RoutineHandle& handle = finisher ? m_showFinisherTutorialRoutine : m_showTutorialRoutine;
    StopCoroutine(handle);
    if (gameObject()->activeInHierarchy()) handle = StartCoroutine(TutorialCountdownCR(finisher));
}

engine::Routine GamePanel::TutorialCountdownCR(bool finisher) {
    MoveAndFadeRectTransform* block = finisher ? m_finisherTutorialFade.get() : m_tutorialFade.get();
    // A reference to the member, not a copy: OnInputDoneResetTutorialTimer refills the timer while
    // this routine is waiting between frames.
    float& timer = finisher ? m_tutorialFinisherTimer : m_tutorialTimer;
    const float noTouchDelay = finisher ? m_timeWithoutInputToTutorialFinisher : m_timeWithoutInputToTutorial;
    const State state = finisher ? State::InFinisher : State::InGame;
    if (!block) co_return;
    while (block->IsVisible()) co_await engine::NextFrame();
    while (true) {
        // Tested before any time is taken off, so a delay of 0 shows the hint on the first pass,
        // whatever the game state.
        if (timer <= 0) {
            block->SetVisible(true, false);
            co_return;
        }
        // Time counts only in the hint's own state, so the countdown holds its value while the
        // game is in another one.
        if (CurrentState() == state) timer -= engine::Time::deltaTime();
        if (InputControllers::InputManager::isMoving()) {
            // Movement ends the countdown for good when there is no no-touch time. Otherwise it
            // starts over: with a time of 3 s, a move after 2.5 s of rest puts the timer back to
            // 3.
            if (noTouchDelay == -1) co_return;
            timer = noTouchDelay;
        }
        co_await engine::NextFrame();
    }
}

void GamePanel::OnInputDoneResetTutorialTimer() {
    // Where the no-touch time is -1 this stores -1, which the countdown would read as run out and
    // show the hint. The matching routine therefore has to be stopped in this same call, as done
    // below.
    m_tutorialTimer = m_timeWithoutInputToTutorial;
    m_tutorialFinisherTimer = m_timeWithoutInputToTutorialFinisher;
    // Without a no-touch countdown, a touch means the player needs no hint.
    if (m_timeWithoutInputToTutorial == -1) StopCoroutine(m_showTutorialRoutine);
    if (m_timeWithoutInputToTutorialFinisher == -1) StopCoroutine(m_showFinisherTutorialRoutine);
    // Takes down a hint that is showing and, in the matching state, counts towards it again. It
    // relies on the timers refilled above; the new routine waits until the block is no longer
    // visible before it counts.
    auto rearm = [this](MoveAndFadeRectTransform* block, bool finisher, float noTouchDelay, State state) {
        if (!ObjectActive(block) || !block->IsVisible()) return;
        block->SetVisible(false, false);
        if (CurrentState() == state && noTouchDelay != -1) StartTutorialCountdown(finisher);
    };
    rearm(m_tutorialFade.get(), false, m_timeWithoutInputToTutorial, State::InGame);
    rearm(m_finisherTutorialFade.get(), true, m_timeWithoutInputToTutorialFinisher, State::InFinisher);
}

// ---- lesson lines ---------------------------------------------------------------------------

void GamePanel::PrepareLessonHints() {
    // Cleared before the early returns, so a level without hints or without a lesson block does
    // not keep the lines of the one before.
    m_lessonHints->Clear();
    HideLessonHint(true);
    if (!ObjectActive(m_lessonHintFade.get())) return;
    const GameManager* gm = GameManager::Instance();
    const RunnerLevel* level = gm ? RunnerLevel::Of(*gm) : nullptr;
    if (!level || !level->currentLevelInfo) return;
    const LevelGenerationManager* track = level->levelGenerationManager.get();
    m_lessonHints->Prepare(
        level->currentLevelInfo->hints,
        [track](const std::string& classType) { return track ? track->FirstElementDistance(classType) : -1.0f; },
        m_lessonHintLead, level->currentLevelInfo->name);
}

void GamePanel::UpdateLessonHint() {
    if (!ObjectActive(m_lessonHintFade.get())) return;
    // Runs the shown line's time down and hides it at zero, which also resets the timer, so the
    // code below can bring up another line in the same frame.
    if (m_lessonHintTimer > 0) {
        m_lessonHintTimer -= engine::Time::deltaTime();
        if (m_lessonHintTimer <= 0) HideLessonHint(false);
    }
    // Keeps a line up for its minimum time. With 3.0 s and 1.5 s, the timer starts at 3.0 and
    // blocks new lines until it has fallen to 1.5; with no line shown it is 0 and blocks nothing.
    if (m_lessonHintTimer > m_lessonHintSeconds - m_lessonHintMinSeconds) return;
    const GameManager* gm = GameManager::Instance();
    const RunnerLevel* level = gm ? RunnerLevel::Of(*gm) : nullptr;
    const PlayerController* runner = level ? level->player() : nullptr;
    if (!runner) return;
    // Lines come due by the runner's distance along the spline; null means none is due now.
    const std::string* line = m_lessonHints->Next(runner->splineDist());
    if (!line) return;
    m_lessonHintShown = *line;
    if (m_lessonHintText) m_lessonHintText->SetText(*line);
    // A line that replaces another only changes the text; the block fades in only if it was
    // hidden.
    if (!m_lessonHintFade->IsVisible()) m_lessonHintFade->SetVisible(true, false);
    m_lessonHintTimer = m_lessonHintSeconds;
}

void GamePanel::HideLessonHint(bool instant) {
    // Timer and text are cleared even without a lesson block, so lessonHintShown reports empty
    // after any call.
    m_lessonHintTimer = 0;
    m_lessonHintShown.clear();
    if (ObjectActive(m_lessonHintFade.get()) && m_lessonHintFade->IsVisible()) m_lessonHintFade->SetVisible(false, instant);
}

void GamePanel::OnReachFinisher() {
    HideLessonHint(false);
    if (ObjectActive(m_tutorialFade.get())) {
        // The run's hint gives way to the finisher's, so its countdown must not go on and show it
        // there.
        StopCoroutine(m_showTutorialRoutine);
        if (m_tutorialFade->IsVisible()) m_tutorialFade->SetVisible(false, false);
    }
    if (!ObjectActive(m_finisherTutorialFade.get())) return;
    if (m_showFinisherTutorialOnFinisher) {
        // The timer has to be set before the countdown starts, since the routine reads it on its
        // first pass. A hint not asked for on arrival falls back to the no-touch time, and -1
        // there means no finisher hint.
        m_tutorialFinisherTimer = m_showFinisherTutorialDelay;
    } else {
        if (m_timeWithoutInputToTutorialFinisher == -1) return;
        m_tutorialFinisherTimer = m_timeWithoutInputToTutorialFinisher;
    }
    StartTutorialCountdown(true);
}

// ---- keys -----------------------------------------------------------------------------------

void GamePanel::OnKeyCollected() {
    if (!ObjectActive(m_keyContainerMoveAndFade.get()) || !gameObject()->activeInHierarchy()) return;
    // A further key restarts the routine, so the delay before the block hides is counted from the
    // latest key.
    StopCoroutine(m_keyRoutine);
    m_keyRoutine = StartCoroutine(KeyCollectedCR());
}

engine::Routine GamePanel::KeyCollectedCR() {
    MoveAndFadeRectTransform* block = m_keyContainerMoveAndFade.get();
    // A hidden block gets a longer wait, so that it is in view before the icon changes.
    if (!block->IsVisible()) {
        block->SetVisible(true, false);
        co_await engine::WaitForSeconds(0.5f);
    } else {
        co_await engine::WaitForSeconds(0.15f);
    }
    const GameDatas* data = gameData();
    // Stored keys and this level's keys are summed because OnLevelEnd adds the level's keys to the
    // store only on a win. With 1 stored and the first key just picked up, the index is 1 + 1 - 1
    // = 1, the second icon. An index past the last icon lights nothing.
    const int i = (data ? data->keyCount() : 0) + m_keyCollectedInLevel() - 1;
    if (i >= 0 && i < static_cast<int>(m_hudKeys.size())) {
        if (HUDKey* key = m_hudKeys[static_cast<std::size_t>(i)].get()) key->SetVisible(true, false);
    }
    if (m_keyRemainsOnGet) co_return;
    co_await engine::WaitForSeconds(m_hideKeyInHudDelay);
    block->SetVisible(false, false);
}

// ---- run displays ---------------------------------------------------------------------------

void GamePanel::UpdateFeverGauge() {
    if (m_circularFeverGauge) m_circularFeverGauge->UpdateGaugeFill(-1, false, true);
}

// The change is widened to 64 bits before it is negated, so even the lowest int does not overflow.
// With 5 gained, a change of -8 gives 0 and one of -3 gives 2.
void GamePanel::OnCurrencyUpdate(int inc) {
    // A negative change never takes the run's gain below zero.
    if (inc < 0 && static_cast<std::uint64_t>(-static_cast<std::int64_t>(inc)) > m_currentCurrencyGained) {
        m_currentCurrencyGained = 0;
    } else {
        m_currentCurrencyGained = static_cast<std::uint64_t>(static_cast<std::int64_t>(m_currentCurrencyGained) + inc);
    }
    if (m_currencyCounter) m_currencyCounter->UpdateDisplay(m_currentCurrencyGained, "", -1, true, "0");
}

void GamePanel::OnScoreChanged(bool isPlayer, int inc) {
    const int side = isPlayer ? 0 : 1;
    m_scores[static_cast<std::size_t>(side)] += inc;
    const int score = m_scores[static_cast<std::size_t>(side)];
    // The bar shows the player's share of the match, even at 0 : 0.
    if (ObjectActive(m_vsPlayerGaugeInfo.get())) {
        // The last two values are the player's points plus one and both sides' points plus two,
        // whichever side scored. At 3 : 1 that is 4 of 6, and at 0 : 0 it is 1 of 2, so the start
        // shows an even bar and no zero total.
        m_vsPlayerGaugeInfo->UpdateValues(side, score, static_cast<float>(m_scores[0] + 1),
                                          static_cast<float>(m_scores[0] + m_scores[1] + 2));
    }
    if (ObjectActive(m_vsPlayerInfo.get())) m_vsPlayerInfo->UpdateValues(side, score);
}

void GamePanel::OnLevelProgressionUpdate(float value) {
    if (ObjectActive(m_levelGaugeProgression.get())) m_levelGaugeProgression->UpdateGauge(value);
}

void GamePanel::Update() {
    // Outside InGame, the finisher included, progress, lesson lines, run time and the opponent all
    // stand still.
    if (CurrentState() != State::InGame) return;
    const GameManager* gm = GameManager::Instance();
    if (const RunnerLevel* level = gm ? RunnerLevel::Of(*gm) : nullptr) OnLevelProgressionUpdate(level->Progression());
    UpdateLessonHint();
    m_runTime += engine::Time::deltaTime();
    m_opponentTimer -= engine::Time::deltaTime();
    if (m_opponentTimer <= 0) {
        OnScoreChanged(false, 1);
        // Drawn anew after each point from the player's current mean, so the opponent speeds up
        // and slows down with the player. At 30 s and 20 points the mean is 1.5 s, before pace and
        // jitter. The timer is set, not added to, so a long frame yields one point at most.
        m_opponentTimer = OpponentInterval(m_runTime, m_scores[0], m_opponentPace,
                                           ScreenRandom().Range(kJitterMin, kJitterMax));
    }
}

// ---- level end, home, back ------------------------------------------------------------------

void GamePanel::Revive() {
    if (GameManager* gm = GameManager::Instance()) gm->Revive();
}

void GamePanel::OnLevelEnd(bool win) {
    HideLessonHint(false);  // the end screens take over; a revive carries on without the old line
    ::Quillo::UI::AUIManager* manager = UIManager();
    // A loss returns before the keys are stored, so a run that is revived still has them counted
    // in its level and not twice.
    if (!win) {
        if (auto* popup = manager ? manager->OpenPopup<LosePopup>(0, false) : nullptr) popup->Init(false);
        return;
    }
    if (GameDatas* data = gameData()) {
        // The store is capped: 2 held and 2 picked up are saved as 3.
        data->SetKeyCount(std::min(kMaxKeys, data->keyCount() + m_keyCollectedInLevel()));
    }
    if (auto* panel = manager ? manager->OpenPanel<WinPanel>(0, false, true, false, false, true) : nullptr) panel->Init();
}

void GamePanel::OnClickHomeBtn() {
    // Clicks go off first, so a second press or the back action cannot start the way home again.
    SetCanClick(false);
    // The same way home as the pause popup's: the run stops at once, so nothing can end it under the fade.
    LeaveRunForHome(UIManager());
}

bool GamePanel::OnBackAction() {
    // Back acts as a press of the home button, under the same conditions as a real one: present,
    // active, interactable and clicks allowed. The result is false whether or not it did anything.
    if (ObjectActive(m_homeBtn.get()) && CanClick() && m_homeBtn->isInteractable()) OnClickHomeBtn();
    return false;
}

}  // namespace Quillo::Scene::MainScene::UI
