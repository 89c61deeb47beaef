#pragma once
// The home screen and the root of the panel history: the player's name and rank, the keys held,
// the strip of the current world, and the buttons for a run (a button, or a sideways slide on the
// gameplay area), the shop and the settings. When it has finished showing it offers the daily gift.
// Showing it puts the game in the menu state and raises the menu camera above the level's cameras.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "game/ui/AUIPanel.h"

class LevelProgressionContainer;

namespace engine {
class VirtualCamera;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace Quillo {
class MoveAndFadeRectTransform;
}
namespace Quillo::InputControllers {
class SlideArea;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class MainPanel : public ::Quillo::UI::AUIPanel {
public:
    // Camera priority of the menu view while the panel shows (the level's cameras use 0 and 10).
    static constexpr int kMenuCameraPriority = 100;

    // Authored.
    engine::Ref<engine::ui::Image> m_modalImg;
    engine::Ref<engine::VirtualCamera> m_mainMenuVCam;
    engine::Ref<engine::ui::CanvasGroup> m_containerFadeCanvasGroup;  // optional
    engine::Ref<MoveAndFadeRectTransform> m_playerContainerMoveAndFade;
    engine::Ref<engine::ui::Text> m_playerNameText;
    engine::Ref<engine::ui::Text> m_playerRankText;
    engine::Ref<MoveAndFadeRectTransform> m_levelProgressionContainerMoveAndFade;
    engine::Ref<LevelProgressionContainer> m_levelProgressionContainer;
    std::vector<engine::Ref<engine::ui::Image>> m_keyImgArray;
    bool m_useSlideAreaToStart = false;
    engine::Ref<InputControllers::SlideArea> m_slideArea;
    engine::Ref<::Quillo::UI::PushButton> m_startBtn;
    engine::Ref<::Quillo::UI::PushButton> m_shopBtn;
    engine::Ref<::Quillo::UI::PushButton> m_settingsBtn;

    const engine::Color& modalColor() const { return m_modalColor; }
    // The slide area holds this panel's start subscription (from the end of a show to the start).
    bool slideToStartSubscribed() const { return m_slideSubscription.connected(); }

    void Init() {}
    // The device's back key does nothing on the home screen.
    bool OnBackAction() override { return false; }
    void UpdatePlayerInfos();
    void UpdateMainMenuBtns();
    void UpdateCurrentKeys();
    void UpdateNotifications();
    void LaunchOneTimeOffer();
    void OnClickStartBtn();
    void OnClickShopBtn();
    void OnClickSettingsBtn();

    void ResetToHiddenValue() override;

    void Awake() override;
    void OnEnable() override;

protected:
    engine::Routine ShowPanelCR(float delay, bool instant) override;
    void OnShowFinished() override;
    engine::Routine HidePanelCR(float delay, bool instant) override;

private:
    // True when the block is there and active. A missing one is a layout fault, reported once.
    bool Present(const engine::Component* block, const char* what);
    bool Active(const engine::Component* block, const char* what);
    void FadeModal(float alpha, float duration);
    void FadeContainer(float alpha, float duration);

    engine::Tween m_fadeContainerTween;
    engine::Tween m_modalTween;
    engine::Color m_modalColor{0.0f};
    engine::Subscription m_slideSubscription;
    std::set<std::string> m_reportedFaults;
};

}  // namespace Quillo::Scene::MainScene::UI
