/*
 * Drives one shared object in two roles: a splash that stays up for a minimum time and then fades,
 * and a loading screen with a text. The static calls look up the instance and do nothing without
 * one. The splash flag ties the roles together: it is set when the splash appears and cleared
 * after its fade, and until then Hide leaves the object active.
 */
#include "game/ui/LoadingScreen.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameConfig.h"
#include "game/helpers/UITweens.h"

namespace Quillo::UI {

void LoadingScreen::Awake() {
    Singleton<LoadingScreen>::Awake();
    if (isDuplicate()) return;
    if (!gameObject()->transform()->parent()) gameObject()->DontDestroyOnLoad();
    gameObject()->SetActive(false);
}

bool LoadingScreen::splashShown() {
    const LoadingScreen* s = Instance();
    return s && s->m_splashShown;
}

void LoadingScreen::SetImagesActive(bool active) {
    for (auto* img : {m_frontImg.get(), m_backImg.get()}) {
        if (img) img->gameObject()->SetActive(active);
    }
}

void LoadingScreen::ShowSplashScreen() {
    LoadingScreen* s = Instance();
    if (!s) return;
    s->m_frontFade.Kill();
    s->m_backFade.Kill();
    if (s->m_frontImg) s->m_frontImg->SetSprite(s->m_splashSprite);
    // A previous hide left the images transparent.
    for (auto* img : {s->m_frontImg.get(), s->m_backImg.get()}) {
        if (img) img->SetColor({img->color().r, img->color().g, img->color().b, 1.0f});
    }
    // Start of the minimum time that the hide routine measures against.
    s->m_splashTime = engine::Time::realtimeSinceStartup();
    s->SetImagesActive(true);
    s->gameObject()->SetActive(true);
    s->m_splashShown = true;
}

void LoadingScreen::HideSplashScreen() {
    LoadingScreen* s = Instance();
    if (!s || !s->gameObject()->activeInHierarchy()) return;
    s->StartCoroutine(s->HideSplashRoutine());
}

engine::Routine LoadingScreen::HideSplashRoutine() {
    const GameConfig* config = ApplicationManager::config();
    // No config means no minimum. With 2 seconds, a splash shown at 10.0 and told to hide at 11.5
    // stays until 12.0, then fades for 0.2.
    const double duration = config ? config->application.splashScreenDuration : 0;
    while (engine::Time::realtimeSinceStartup() - m_splashTime < duration) co_await engine::NextFrame();
    m_frontFade = UITweens::DOFade(m_frontImg.get(), 0.0f, 0.2f).SetEase(engine::Ease::OutQuad);
    m_backFade = UITweens::DOFade(m_backImg.get(), 0.0f, 0.2f).SetEase(engine::Ease::OutQuad);
    // As long as the two fades above, so the images go inactive only once transparent.
    co_await engine::WaitForSeconds(0.2f);
    SetImagesActive(false);
    if (m_loader) m_loader->SetActive(true);
    // From here Hide works again.
    m_splashShown = false;
    gameObject()->SetActive(false);
}

void LoadingScreen::Show(std::string_view text) {
    LoadingScreen* s = Instance();
    if (!s) return;
    if (s->m_loadingText) s->m_loadingText->SetText(text);
    s->gameObject()->SetActive(true);
}

void LoadingScreen::Hide() {
    LoadingScreen* s = Instance();
    if (s && !s->m_splashShown) s->gameObject()->SetActive(false);
}

}  // namespace Quillo::UI
