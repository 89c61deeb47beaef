#pragma once
// Stand-in for the main menu until the real main panel lands: the level number and a PLAY button.
// It is the root of the panel history, and after a run it comes back behind the fade while the
// next level loads, so the game can be played run after run.
#include "engine/core/Object.h"
#include "game/ui/AUIPanel.h"

namespace engine::ui {
class Text;
}
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class PlaceholderMainPanel : public ::Quillo::UI::AUIPanel {
public:
    // Seconds between the end of a run and the start of the fade back to this panel.
    static constexpr float kReturnDelay = 1.5f;

    engine::Ref<engine::ui::Text> m_levelText;
    engine::Ref<::Quillo::UI::PushButton> m_startBtn;

    // The back key does nothing on the home screen.
    bool OnBackAction() override { return false; }
    void OnClickStartBtn();

    void Awake() override;
    void OnEnable() override;

protected:
    engine::Routine ShowPanelCR(float delay, bool instant) override;
    engine::Routine HidePanelCR(float delay, bool instant) override;

private:
    void UpdateLevelText();
    void OnLevelEnd(bool isWin);
};

}  // namespace Quillo::Scene::MainScene::UI
