/*
 * Fades a dim background in on each showing and, on the close button, slides the window down while
 * the background fades out. Awake measures the resting place and the slide distance that the later
 * steps rely on. Close is called when the slide completes, so the popup stays active until the
 * window has left.
 */
#include "game/meta/NetworkAlertPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PushButton.h"
#include "game/helpers/UITweens.h"

namespace Quillo::Scene::MainScene::UI {

namespace {
void SetAlpha(engine::ui::Image* img, float alpha) {
    engine::Color c = img->color();
    c.a = alpha;
    img->SetColor(c);
}
}  // namespace

void NetworkAlertPopup::Awake() {
    AClosablePopup::Awake();
    if (m_closeAnimButton) subscriptions += m_closeAnimButton->onClick.Subscribe([this] { OnCloseClick(); });
    if (engine::ui::RectTransform* own = engine::ui::RectTransform::Of(gameObject())) {
        // Negative because the slide goes down: with a height of 1920 and a rest at 100, the
        // window ends at -1820.
        m_panelContainerScreenYDelta = -own->rect().height;
    }
    if (m_panel) m_panelRestY = m_panel->anchoredPosition().y;
}

void NetworkAlertPopup::OnEnable() {
    AClosablePopup::OnEnable();
    // Each showing starts from the window in place on a clear background.
    m_panelTween.Kill();
    // A fade left from an earlier showing would write the same alpha as the new one.
    m_backgroundTween.Kill();
    if (engine::ui::RectTransform* panel = m_panel.get()) panel->SetAnchoredPosition({panel->anchoredPosition().x, m_panelRestY});
    if (engine::ui::Image* bg = m_background.get()) {
        SetAlpha(bg, 0.0f);
        m_backgroundTween = ::Quillo::UI::UITweens::DOFade(bg, 0.45f, 0.5f).SetEase(engine::Ease::OutQuint);
    }
}

void NetworkAlertPopup::OnDisable() {
    // Ending the slide here also keeps its completion from calling Close on a popup that is
    // already disabled.
    m_panelTween.Kill();
    m_backgroundTween.Kill();
    AClosablePopup::OnDisable();
}

void NetworkAlertPopup::OnCloseClick() {
    if (m_panelTween.IsActive()) return;  // already on its way out
    if (engine::ui::RectTransform* panel = m_panel.get()) {
        // Down by the popup's own height: out of sight from wherever the window rests.
        m_panelTween = ::Quillo::UI::UITweens::DOAnchorPosY(panel, m_panelRestY + m_panelContainerScreenYDelta, 0.5f)
                           .SetEase(engine::Ease::InBack)
                           .SetDelay(0.7f)
                           .OnComplete([this] { Close(0, false); });
    } else {
        // Without a window there is no slide to wait for, so the popup closes at once.
        Close(0, false);
    }
    if (engine::ui::Image* bg = m_background.get()) {
        m_backgroundTween.Kill();
        // Same delay and length as the slide, so both end together 1.2 seconds after the click.
        m_backgroundTween = ::Quillo::UI::UITweens::DOFade(bg, 0.0f, 0.5f).SetEase(engine::Ease::InQuint).SetDelay(0.7f);
    }
}

}  // namespace Quillo::Scene::MainScene::UI
