#pragma once
// "No network": the window waits on a dimmed background; its close button slides it out
// downwards and then closes the popup.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/AClosablePopup.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace Quillo::Scene::MainScene::UI {

class NetworkAlertPopup : public ::Quillo::UI::AClosablePopup {
public:
    // Authored.
    engine::Ref<::Quillo::UI::PushButton> m_closeAnimButton;
    engine::Ref<engine::ui::RectTransform> m_panel;
    engine::Ref<engine::ui::Image> m_background;

    float panelContainerScreenYDelta() const { return m_panelContainerScreenYDelta; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloseClick();

private:
    float m_panelContainerScreenYDelta = 0;
    float m_panelRestY = 0;
    engine::Tween m_panelTween;
    engine::Tween m_backgroundTween;
};

}  // namespace Quillo::Scene::MainScene::UI
