#include "game/presentation/FXManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/helpers/ScreenShakeHelper.h"
#include "game/ui/UITweens.h"

namespace Quillo {

void FXManager::Awake() {
    Singleton<FXManager>::Awake();
    if (isDuplicate()) return;
    if (m_fadeImg) {
        m_fadeImg->SetColor(m_fadeColors[0]);
        m_fadeImg->gameObject()->SetActive(false);
    }
}

void FXManager::OnDestroy() {
    // Callbacks waiting for this curtain would otherwise outlive the scene that set them.
    if (instance.get() != this) return;
    onFadeInFinishedAction.Clear();
    onFadeOutFinishedAction.Clear();
}

void FXManager::ShakeScreen(Helpers::ShakePreset preset) {
    if (!m_screenShake) {
        const engine::Scene* scene = engine::World::Get().activeScene();
        for (engine::GameObject* root : scene ? scene->GetRootGameObjects() : std::vector<engine::GameObject*>{}) {
            if (auto* helper = root->GetComponentInChildren<Helpers::ScreenShakeHelper>()) {
                m_screenShake = helper;
                break;
            }
        }
    }
    if (Helpers::ScreenShakeHelper* helper = m_screenShake.get()) helper->Shake(preset);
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
        onFadeInFinishedAction.InvokeOnce();
        return;
    }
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
                          if (img) img->gameObject()->SetActive(false);
                          onFadeOutFinishedAction.InvokeOnce();
                      });
}

}  // namespace Quillo
