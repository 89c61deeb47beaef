#pragma once
// The heads-up display of a run: level number, the chest keys held and picked up, the fever gauge,
// the versus display against a made-up opponent, the run's coin counter, the progress bar, the
// tower's height line, two "keep touching" hints, the level's lesson lines and the home button. It also routes the end of a
// level: the lose popup after a loss, the keys stored and the way home after a win.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/AUIPanel.h"

namespace Quillo {
class CircularFeverGauge;
class LessonHints;
class CurrencyCounter;
class HUDKey;
class LevelGaugeProgression;
class MoveAndFadeRectTransform;
class StackLineHUD;
class VsPlayerGauge;
class VsPlayerInfo;
}  // namespace Quillo
namespace Quillo::InputControllers {
class SlideArea;
}
namespace engine::ui {
class Text;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class GamePanel : public ::Quillo::UI::AUIPanel {
public:
    // Seconds between a won run and the start of the fade home.
    static constexpr float kReturnHomeDelay = 1.5f;
    // The made-up opponent: seconds before its first point, the bounds of its time per point, the
    // run's pace factor against the player's mean time per point, and the jitter of each point.
    static constexpr float kOpponentFirstInterval = 2.5f;
    static constexpr float kOpponentMinInterval = 0.6f;
    static constexpr float kOpponentMaxInterval = 6.0f;
    static constexpr float kOpponentPaceMin = 0.85f;
    static constexpr float kOpponentPaceMax = 1.2f;
    static constexpr float kJitterMin = 0.6f;
    static constexpr float kJitterMax = 1.4f;
    // Seconds until the opponent's next point, from the run time and the player's score so far.
    static float OpponentInterval(float runTime, int playerScore, float paceFactor, float jitter);

    // Authored.
    engine::Ref<MoveAndFadeRectTransform> m_tutorialFade;
    engine::Ref<InputControllers::SlideArea> m_slideArea;
    bool m_showTutorialOnShowPanel = false;
    float m_showTutorialDelay = 0;
    float m_timeWithoutInputToTutorial = 0;  // -1: no no-touch countdown
    engine::Ref<MoveAndFadeRectTransform> m_finisherTutorialFade;
    bool m_showFinisherTutorialOnFinisher = true;
    float m_showFinisherTutorialDelay = 0;
    float m_timeWithoutInputToTutorialFinisher = 0;  // -1: no no-touch countdown
    engine::Ref<engine::ui::Text> m_levelText;
    engine::Ref<LevelGaugeProgression> m_levelGaugeProgression;  // optional
    engine::Ref<VsPlayerInfo> m_vsPlayerInfo;                    // optional
    engine::Ref<VsPlayerGauge> m_vsPlayerGaugeInfo;              // optional
    engine::Ref<MoveAndFadeRectTransform> m_keyContainerMoveAndFade;
    std::vector<engine::Ref<HUDKey>> m_hudKeys;
    bool m_keyRemainsOnGet = true;
    float m_hideKeyInHudDelay = 2.5f;
    engine::Ref<MoveAndFadeRectTransform> m_feverGaugeMoveAndFade;
    engine::Ref<CircularFeverGauge> m_circularFeverGauge;
    engine::Ref<CurrencyCounter> m_currencyCounter;  // optional
    engine::Ref<::Quillo::UI::PushButton> m_homeBtn;
    engine::Ref<StackLineHUD> m_stackLineHUD;  // optional; it follows the tower by itself
    // The lesson block: the level's authored hint lines, each the first time its element comes up.
    engine::Ref<MoveAndFadeRectTransform> m_lessonHintFade;  // optional
    engine::Ref<engine::ui::Text> m_lessonHintText;
    float m_lessonHintSeconds = 3.0f;     // how long a line stays
    float m_lessonHintMinSeconds = 1.5f;  // before the next due line may take its place
    float m_lessonHintLead = 40.0f;       // track units before its element that a line shows (time to read it)

    // Run state, as shown.
    std::uint64_t currentCurrencyGained() const { return m_currentCurrencyGained; }
    const std::array<int, 2>& scores() const { return m_scores; }
    float tutorialTimer() const { return m_tutorialTimer; }
    float tutorialFinisherTimer() const { return m_tutorialFinisherTimer; }
    // The current level's keys picked up so far.
    int m_keyCollectedInLevel() const;
    // The lesson line shown now, empty when none.
    const std::string& lessonHintShown() const { return m_lessonHintShown; }

    GamePanel();
    ~GamePanel() override;

    void Init() {}
    // Continues the lost run (the lose popup's revive).
    void Revive();
    void UpdateFeverGauge();
    void OnCurrencyUpdate(int p_valueInc);
    void OnScoreChanged(bool p_isPlayer, int scoreInc);
    void OnLevelProgressionUpdate(float p_value);
    void OnReachFinisher();
    void OnInputDoneResetTutorialTimer();
    void OnKeyCollected();
    void OnLevelEnd(bool win);
    void OnClickHomeBtn();

    bool OnBackAction() override;
    void ResetToHiddenValue() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

protected:
    engine::Routine ShowPanelCR(float delay, bool instant) override;
    void OnShowFinished() override {}
    engine::Routine HidePanelCR(float delay, bool instant) override;

private:
    // Until the win panel exists: home behind the fade with the next level loaded.
    bool UsesTutorial() const;
    void StartTutorialCountdown(bool finisher);
    engine::Routine TutorialCountdownCR(bool finisher);
    engine::Routine KeyCollectedCR();
    void PrepareLessonHints();
    void UpdateLessonHint();
    void HideLessonHint(bool instant);

    std::uint64_t m_currentCurrencyGained = 0;
    std::array<int, 2> m_scores{0, 0};
    engine::RoutineHandle m_showTutorialRoutine;
    engine::RoutineHandle m_showFinisherTutorialRoutine;
    engine::RoutineHandle m_keyRoutine;
    float m_tutorialTimer = 0;
    float m_tutorialFinisherTimer = 0;
    engine::Subscription m_slideAreaSubscription;
    std::unique_ptr<LessonHints> m_lessonHints;
    std::string m_lessonHintShown;
    float m_lessonHintTimer = 0;  // seconds the shown line has left

    // The made-up opponent: seconds until its next point, its pace factor, the run's time so far.
    float m_opponentTimer = 0;
    float m_opponentPace = 1;
    float m_runTime = 0;
};

}  // namespace Quillo::Scene::MainScene::UI
