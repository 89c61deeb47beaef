/*
 * Fades the image's alpha to 1 or back to 0 and deactivates the object once it is clear. Show and
 * Hide share one tween, so a new request replaces the fade in progress.
 */
#include "game/ui/BlackScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/helpers/UITweens.h"

namespace Quillo::UI {

void BlackScreen::Awake() {
    Singleton<BlackScreen>::Awake();
    // A duplicate leaves before it touches the image or its object.
    if (isDuplicate()) return;
    if (!m_image) m_image = GetComponent<engine::ui::Image>();
    if (m_image) m_image->SetColor({m_image->color().r, m_image->color().g, m_image->color().b, 0.0f});
    gameObject()->SetActive(false);
}

void BlackScreen::Show(float fadeTime) {
    // Active before the fade starts, since Awake and Hide leave the object inactive.
    gameObject()->SetActive(true);
    m_fade.Kill();
    engine::Ref<BlackScreen> self(this);
    m_fade = UITweens::DOFade(m_image.get(), 1.0f, fadeTime).OnComplete([self] {
        if (self) self->onShowComplete.Raise();
    });
}

void BlackScreen::Hide(float fadeTime) {
    m_fade.Kill();
    engine::Ref<BlackScreen> self(this);
    m_fade = UITweens::DOFade(m_image.get(), 0.0f, fadeTime).OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

}  // namespace Quillo::UI
