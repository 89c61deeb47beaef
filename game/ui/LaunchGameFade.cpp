#include "game/ui/LaunchGameFade.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/helpers/UITweens.h"

namespace Quillo {

void LaunchGameFade::Awake() {
    if (m_img) {
        engine::Color c = m_img->color();
        c.a = 1.0f;
        m_img->SetColor(c);
        // A look, not a wall: presses reach the menu beneath while the cover fades.
        m_img->SetRaycastTarget(false);
    }
    // Kept while inactive: later loads repeat the (by then invisible) fade.
    subscriptions += GameManager::onLevelLoaded.Subscribe([this] { OnLevelLoaded(); });
}

void LaunchGameFade::OnLevelLoaded() {
    if (!m_img) return;
    m_fade.Kill();
    engine::Ref<LaunchGameFade> self(this);
    m_fade = UI::UITweens::DOFade(m_img.get(), 0.0f, m_duration)
                 .SetEase(engine::Ease::Linear)
                 .SetDelay(m_delay)
                 .OnComplete([self] {
                     if (self) self->gameObject()->SetActive(false);
                 });
}

}  // namespace Quillo
