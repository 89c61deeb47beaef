/*
 * Runs the game's shared feedback: curtain fades, camera shake, haptics and confetti. The end of a
 * level triggers a vibration, plus confetti on a win. Both fades share one tween and report
 * through one-shot callbacks, which are raised even without a curtain image. Repeated vibration
 * requests pass through a limiter made of an accumulator and a quiet-time countdown run by a
 * coroutine. When config or player data is absent, defaults apply and effects stay on.
 */
#include "game/presentation/FXManager.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDatas.h"
#include "game/core/GameManager.h"
#include "game/helpers/ScreenShakeHelper.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

void FXManager::Awake() {
    Singleton<FXManager>::Awake();
    // A duplicate stops before subscribing; otherwise the end of a level would be handled twice.
    if (isDuplicate()) return;
    m_subscriptions += GameManager::onLevelEnd.Subscribe([this](bool isWin) { OnLevelEnd(isWin); });
    if (m_fadeImg) {
        // Colour 0 is the open state and colour 1 the closed one: FadeIn moves towards 1, FadeOut
        // back to 0.
        m_fadeImg->SetColor(m_fadeColors[0]);
        m_fadeImg->gameObject()->SetActive(false);
    }
}

void FXManager::OnLevelEnd(bool isWin) {
    LaunchVibration(isWin ? engine::HapticTypes::Success : engine::HapticTypes::Failure);
    if (isWin) SpawnConffetiOnCameraPos();
}

void FXManager::OnDestroy() {
    // Callbacks waiting for this curtain would otherwise outlive the scene that set them.
    if (instance.get() != this) return;
    // Both actions belong to the class, not the instance, so a duplicate being destroyed must
    // leave them alone.
    onFadeInFinishedAction.Clear();
    onFadeOutFinishedAction.Clear();
}

void FXManager::ShakeScreen(Helpers::ShakePreset shakePreset) {
    if (!MotionEffectsAllowed()) return;
    // The scene wires the camera's helper in; one built without it finds it on first use.
    if (!m_screenShakeHelper) {
        // The first helper found under the scene's roots is kept, so the search is not repeated
        // while it exists. If there is none, the shake is dropped and the next call searches
        // again.
        const engine::Scene* scene = engine::World::Get().activeScene();
        for (engine::GameObject* root : scene ? scene->GetRootGameObjects() : std::vector<engine::GameObject*>{}) {
            if (auto* helper = root->GetComponentInChildren<Helpers::ScreenShakeHelper>()) {
                m_screenShakeHelper = helper;
                break;
            }
        }
    }
    if (Helpers::ScreenShakeHelper* helper = m_screenShakeHelper.get()) helper->Shake(shakePreset);
}

bool FXManager::MotionEffectsAllowed() {
    const GameDatas* datas = ApplicationManager::datas();
    return !(datas && datas->reducedMotion());
}

void FXManager::Shake(Helpers::ShakePreset preset) {
    if (FXManager* fx = Instance()) fx->ShakeScreen(preset);
}

float FXManager::FadeDuration() {
    const GameConfig* config = ApplicationManager::config();
    return config ? config->ui.fadeTransitionDuration : GameConfig::UISettings{}.fadeTransitionDuration;
}

bool FXManager::isFading() const { return m_fadeTween.IsActive(); }

void FXManager::FadeIn(float delay) {
    if (!m_fadeImg) {
        // With no curtain the callback runs before FadeIn returns and the delay is ignored, so
        // callers must set it beforehand.
        onFadeInFinishedAction.InvokeOnce();
        return;
    }
    // Stops a fade in either direction, so that two tweens never drive the image's colour at once.
    m_fadeTween.Kill();
    m_fadeImg->gameObject()->SetActive(true);
    m_fadeTween = UI::UITweens::DOColor(m_fadeImg.get(), m_fadeColors[1], FadeDuration())
                      .SetDelay(delay)
                      .OnComplete([] { onFadeInFinishedAction.InvokeOnce(); });
}

void FXManager::FadeOut() {
    if (!m_fadeImg) {
        onFadeOutFinishedAction.InvokeOnce();
        return;
    }
    m_fadeTween.Kill();
    engine::Ref<engine::ui::Image> img = m_fadeImg;
    m_fadeTween = UI::UITweens::DOColor(m_fadeImg.get(), m_fadeColors[0], FadeDuration())
                      .OnComplete([img] {
                          // Hidden before the callback runs: a callback that starts a new FadeIn
                          // would otherwise have its curtain switched off again. The captured
                          // reference is checked because the image may be gone by then.
                          if (img) img->gameObject()->SetActive(false);
                          onFadeOutFinishedAction.InvokeOnce();
                      });
}

namespace {
const GameConfig::ApplicationConfig& ApplicationSettings() {
    // Static, so the returned reference stays valid after the call.
    static const GameConfig::ApplicationConfig defaults;
    const GameConfig* config = ApplicationManager::config();
    return config ? config->application : defaults;
}
}  // namespace

void FXManager::LaunchVibration(engine::HapticTypes p_types) {
    const GameDatas* datas = ApplicationManager::datas();
    if (datas && !datas->isVibrationActive()) return;
    engine::Haptics::Get().Play(p_types);
}

// This and the fixed-step variant feed the same accumulator, so using both together makes the
// pulses come faster.
void FXManager::LaunchVibrationOnUpdate(engine::HapticTypes p_types) { RateLimitedVibration(p_types, engine::Time::deltaTime()); }

void FXManager::LaunchVibrationOnFixedUpdate(engine::HapticTypes p_types) {
    RateLimitedVibration(p_types, engine::Time::fixedDeltaTime());
}

// Adds up the time of the calls and pulses once per tick, keeping the remainder. With a tick of
// 0.1 and calls of 0.04, the third call reaches 0.12, pulses and leaves 0.02. One call gives at
// most one pulse, however long its step.
void FXManager::RateLimitedVibration(engine::HapticTypes type, float deltaTime) {
    // With vibration off the limiter stands still, so switching it on starts from where it was.
    const GameDatas* datas = ApplicationManager::datas();
    if (datas && !datas->isVibrationActive()) return;
    const GameConfig::ApplicationConfig& app = ApplicationSettings();
    const float tick = app.vibrationOnUpdateTick;
    const float reset = app.vibrationOnUpdateResetTimer;
    m_currentVibrationSpamTime += deltaTime;
    if (m_currentVibrationSpamTime >= tick) {
        m_currentVibrationSpamTime -= tick;
        LaunchVibration(type);
    }
    // A timer at zero means no countdown is running, so one is started; otherwise the request
    // merely refills the timer. This keeps routines from piling up. The timer is set before the
    // start because the routine's loop tests it.
    if (m_currentVibrationResetTimer <= 0) {
        m_currentVibrationResetTimer = reset;
        StartCoroutine(VibrationResetRoutine());
    } else {
        m_currentVibrationResetTimer = reset;
    }
}

engine::Routine FXManager::VibrationResetRoutine() {
    // Each request refills the timer, so the loop ends only once requests have stopped for the
    // whole reset time.
    while (m_currentVibrationResetTimer > 0) {
        m_currentVibrationResetTimer -= engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // Quiet long enough: the next request pulses at once.
    m_currentVibrationResetTimer = 0;
    m_currentVibrationSpamTime = ApplicationSettings().vibrationOnUpdateTick;
}

engine::GameObject* FXManager::SpawnConffetiOnCameraPos() {
    engine::Camera* camera = engine::Camera::main();
    // Returns null without a template or a main camera. The confetti is built as a child of the
    // camera, so it moves with the view.
    if (!m_confettiPSTemplate || !camera) return nullptr;
    return engine::Instantiate(m_confettiPSTemplate, camera->transform());
}

}  // namespace Quillo
